// Finding out which optional files a library has.
#include "storage/library/set/feature_probes.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "platform/path.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/set/first_key.h"

namespace radida {
namespace {

using enum FileKind;

// Works out the features of a library from its folder's name and from the indexes that can be
// opened through the set. Most features follow one rule, kept in tables of index and feature: the
// index opens, the data file that belongs to it is there, and its first key is valid.
// `probe_features` starts with the folder's name, applies the common table, and adds the features
// that have rules of their own. User libraries then get a second table, the form of their PeakPm0
// index and the compound features.
struct Probe {
  FileKind index;
  Feature feature;
};

constexpr Probe kProbesOfAllLibraries[] = {
    {PeakEmIndex, Feature::PeakEm},
    {PeakEm0Index, Feature::PeakEm0},
    {PeakEm1Index, Feature::PeakEm1},
    {PeakEm2Index, Feature::PeakEm2},
    {LossAm0Index, Feature::LossAm0},
    {LossEm0Index, Feature::LossEm0},
    {LossEm1Index, Feature::LossEm1},
    {RiIndex, Feature::RetentionIndexes},
    {RiTextIndex, Feature::RiTexts},
    {EvaluationIndex, Feature::EvaluationTexts},
    {CatalogueNumberIndex, Feature::CatalogueNumbers},
    {InchikeyIndex, Feature::Inchikeys},
};

// Probed for user libraries alone. PeakPm0 is not among them because its feature depends on the
// form found in the index, which `user_library_features` asks for.
constexpr Probe kProbesOfUserLibraries[] = {
    {MzbinIndex, Feature::Mzbin},
    {MzbinPrecursorIndex, Feature::MzbinPrecursors},
    {PeakTextIndex, Feature::PeakTexts},
    {PrecursorIndex, Feature::Precursors},
};

/// An index counts only together with the file that it points into.
std::optional<isam::Index> open_pair(LibrarySet& libraries, int library, FileKind index) {
  // An index for which `data_kind_of` names no file is opened by itself.
  const std::optional<FileKind> data = data_kind_of(index);
  if (data && !libraries.data_file(library, *data)) return std::nullopt;
  return libraries.index(library, index);
}

// An index that cannot be opened, or whose data file is missing, counts as unreadable and not as
// empty. `compound_features` relies on the difference.
FirstKey first_key_of(LibrarySet& libraries, int library, FileKind kind) {
  std::optional<isam::Index> index = open_pair(libraries, library, kind);
  return index ? check_index_first_key(*index, kind) : FirstKey::Unreadable;
}

Features probe_all(LibrarySet& libraries, int library, std::span<const Probe> probes) {
  Features found;
  for (const Probe& probe : probes) {
    found.set(probe.feature, first_key_of(libraries, library, probe.index) == FirstKey::Valid);
  }
  return found;
}

Features folder_features(std::string_view folder) {
  // The last character is taken to be the closing separator; left in place, it would hide the
  // folder's own name from `file_name_of`.
  std::string_view name = platform::file_name_of(folder.substr(0, folder.size() - 1));
  Features found;
  found.set(Feature::EvaluationFolder, ends_with_ignoring_case(name, ".eval"));
  // Leading underscores do not count, so "__lr_x" is recognised just as "LR_x" is.
  take_while(name, [](char c) { return c == '_'; });
  found.set(Feature::LowResolution, starts_with_ignoring_case(name, "LR_"));
  return found;
}

// The two indexes and the suffix file serve together, so one missing or invalid part turns the
// feature off.
bool has_long_name_sort(LibrarySet& libraries, int library) {
  return first_key_of(libraries, library, LongAlphabeticNameIndex) == FirstKey::Valid &&
         first_key_of(libraries, library, LongAlphanumericNameIndex) == FirstKey::Valid &&
         libraries.data_file(library, NameSuffixData);
}

Features compound_features(LibrarySet& libraries, int library) {
  Features found;
  // The hashes come first because the test of the ID index below depends on what they give.
  if (std::optional<isam::Index> hashes = libraries.index(library, CompoundHashIndex)) {
    found = compound_hash_features(*hashes);
  }
  const FirstKey ids = first_key_of(libraries, library, CompoundIdIndex);
  // An ID index that exists but is empty counts beside compound hashes. One that is missing is
  // unreadable here, and does not count.
  found.set(Feature::CompoundIds, ids == FirstKey::Valid || (ids == FirstKey::Empty &&
                                                             found.has(Feature::CompoundHashes)));
  return found;
}

Features user_library_features(LibrarySet& libraries, int library) {
  Features found = probe_all(libraries, library, kProbesOfUserLibraries);
  if (std::optional<isam::Index> index = open_pair(libraries, library, PeakPm0Index)) {
    found.set(peak_pm0_form(*index));
  }
  return found | compound_features(libraries, library);
}

}  // namespace

Features probe_features(LibrarySet& libraries, const Library& library) {
  const int number = library.number;
  Features found = folder_features(library.folder);
  found.set(probe_all(libraries, number, kProbesOfAllLibraries));
  // For this index it is enough that it opens; its first key is not checked.
  found.set(Feature::SecondCas, libraries.index(number, SecondCasIndex).has_value());
  // The kind is tested first, so a CAS-linked library never has its exact-mass index opened here.
  found.set(Feature::ExactMasses,
            library.kind != LibraryKind::CasLinked &&
                first_key_of(libraries, number, ExactMassIndex) == FirstKey::Valid);
  found.set(Feature::LongNameSort, has_long_name_sort(libraries, number));
  if (is_user_library(library.kind)) found.set(user_library_features(libraries, number));
  return found;
}

}  // namespace radida
