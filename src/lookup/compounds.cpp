// From a spectrum to the entry of its compound in the compound evaluation library.
#include "lookup/compounds.h"

#include "platform/path.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/records/data_record.h"

namespace radida::lookup {
namespace {

/// The compound ID in a user library's record, or 0.
std::uint32_t decode_user_id_record(LibrarySet& libraries, Locator locator) {
  const Library* library = libraries.find(locator.library);
  Bytes record;
  // The tests run from left to right: the null check guards the two after it, and no record is
  // read unless the library can hold compound IDs.
  if (library == nullptr || !is_user_library(library->kind) ||
      !library->has(Feature::CompoundIds) ||
      libraries.read_record(locator, record, libraries.settings().sizes.record) != Status::Ok) {
    return 0;
  }
  ByteReader reader(record);
  const std::uint32_t id = read_record_head(reader).links.compound_id.value_or(0);
  // The reader is asked after parsing, so an ID from a record that failed to parse is dropped. So
  // is one above INT32_MAX: 2147483648 gives 0.
  return reader.ok() && id <= INT32_MAX ? id : 0;
}

}  // namespace

CompoundSearch find_by_compound_id(LibrarySet& libraries, Locator& locator) {
  const std::uint32_t id = decode_user_id_record(libraries, locator);
  // A stored ID of 0 counts as none, and the locator is still untouched here.
  if (id == 0) return CompoundSearch::NoCompoundId;
  const Library* compounds = libraries.compound_evaluation_library();
  // Without a compound library the result is NotEvaluated, just as for a key that is not found.
  const std::optional<Locator> entry =
      compounds == nullptr
          ? std::nullopt
          : exact_key_search(libraries, FileKind::CompoundIdIndex,
                             number_key(FileKind::CompoundIdIndex, id), compounds->number);
  // Not found, the locator keeps only its library.
  locator = entry.value_or(Locator{.position = 0, .file_kind = 0, .library = locator.library});
  return entry ? CompoundSearch::Found : CompoundSearch::NotEvaluated;
}

bool leads_to_compounds(const LibrarySet& libraries, int library) {
  // This compares pointers, so the compound library does not lead to itself.
  return libraries.find(library) != libraries.compound_evaluation_library() &&
         libraries.features_of(library).has({Feature::EvaluationFolder, Feature::CompoundIds});
}

bool keeps_spectra_without_compound(const Settings& settings) {
  const std::string path =
      platform::join_path(settings.user_folder, "#_zirkno_search_no_compound.setting");
  // Only the file's existence counts, not its content; an overlong path means no.
  return path.size() <= kMaxPathLength && platform::file_exists(path);
}

}  // namespace radida::lookup
