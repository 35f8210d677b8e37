// One open library.
#include "storage/library/set/library.h"

namespace radida {
namespace {

using enum Feature;

/// Only a build makes these, so an edit would leave them behind.
constexpr Features kBuiltIndexes = {MzbinPrecursors, PeakPm0Form2, PeakPm0Form3, PeakEm,
                                    PeakEm0,         PeakEm1,      LossEm1,      LossEm0,
                                    PeakEm2,         LongNameSort};

/// From number 1 on. A library has the feature when it has any of these.
constexpr Features kFeaturesByNumber[kHighestFeatureNumber] = {
    kAnyPeakPm0,                    // 1
    {Precursors, MzbinPrecursors},  // 2
    CatalogueNumbers,               // 3
    PeakEm,                         // 4
    SecondCas,                      // 5
    ExactMasses,                    // 6
    PeakEm0,                        // 7
    RetentionIndexes,               // 8
    PeakEm1,                        // 9
    PeakTexts,                      // 10
    LossEm1,                        // 11
    LossEm0,                        // 12
    PeakEm2,                        // 13
    LossAm0,                        // 14
    Inchikeys,                      // 15
    RiTexts,                        // 16
    EvaluationTexts,                // 17
    EvaluationFolder,               // 18
    CompoundIds,                    // 19
    LongNameSort,                   // 20
};

// One built index is enough to rule a library out, whatever else it has. Both is_editable() and
// is_eval_only_library() start from this test.
bool is_user_library_without_built_indexes(const Library& library) {
  return is_user_library(library.kind) && !library.features.has_any(kBuiltIndexes);
}

}  // namespace

std::optional<std::string> Library::path(FileKind file) const {
  return path(file_name(file, kind));
}

std::optional<std::string> Library::path(std::string_view name) const {
  // Without the test for an empty name, an unknown library kind would yield the folder itself as a
  // path. A path of exactly 259 characters is still allowed: a folder of 250 leaves 9 for the
  // name.
  if (name.empty() || folder.size() + name.size() > kMaxPathLength) return std::nullopt;
  // No separator is added, since the folder already ends in one.
  return std::string(folder).append(name);
}

bool library_has_precursor_text(const Library& library) {
  return library.has({Precursors, PeakTexts});
}

bool is_editable(const Library& library) {
  // A User library passes on this test alone. A WideUser library without CompoundIds or without
  // CompoundHashes is not editable.
  return is_user_library_without_built_indexes(library) &&
         (library.kind == LibraryKind::User || library.has({CompoundIds, CompoundHashes}));
}

bool is_eval_only_library(const Library& library) {
  // Unlike is_editable(), this asks nothing more of a WideUser library, so a library can be
  // evaluation-only without being editable.
  return is_user_library_without_built_indexes(library) &&
         library.has({EvaluationTexts, EvaluationFolder});
}

bool has_feature_number(const Library& library, int number) {
  if (number == 0) return is_editable(library);
  // The range is tested before the subscript, so negative numbers and those above 20 are simply
  // false. Number 2 reads entry 1 and is true with either Precursors or MzbinPrecursors.
  return number > 0 && number <= kHighestFeatureNumber &&
         library.features.has_any(kFeaturesByNumber[number - 1]);
}

}  // namespace radida
