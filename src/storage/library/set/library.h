// One open library: its kind, its folder and the optional files that it has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/flags.h"
#include "storage/library/set/file_kind.h"
#include "storage/spectrum/record.h"

namespace radida {

/// An optional index that is there and holds keys of the right shape, or a trait of the folder.
enum class Feature : std::uint32_t {
  Precursors = 0x1,
  MzbinPrecursors = 0x2,
  PeakTexts = 0x4,
  Mzbin = 0x8,
  PeakPm0 = 0x10,  ///< the form that the editor writes
  PeakPm0Form2 = 0x20,
  PeakPm0Form3 = 0x40,
  SecondCas = 0x80,
  PeakEm = 0x100,
  CatalogueNumbers = 0x200,
  ExactMasses = 0x400,
  PeakEm0 = 0x800,
  RetentionIndexes = 0x1000,
  PeakEm1 = 0x2000,
  LossEm1 = 0x4000,
  LossEm0 = 0x8000,
  PeakEm2 = 0x10000,
  LossAm0 = 0x20000,
  Inchikeys = 0x40000,
  RiTexts = 0x80000,
  EvaluationTexts = 0x100000,
  EvaluationFolder = 0x200000,  ///< the folder's name ends in ".eval"
  CompoundIds = 0x400000,
  CompoundHashes = 0x800000,
  LowResolution = 0x1000000,  ///< the folder's name begins with "LR_"
  LongNameSort = 0x2000000,
  UnhashedCompounds = 0x4000000,  ///< the compound-hash index has "None" keys
};
using Features = Flags<Feature>;

inline constexpr Features kAnyPeakPm0 = {Feature::PeakPm0, Feature::PeakPm0Form2,
                                         Feature::PeakPm0Form3};

/// No path of a library file is longer.
inline constexpr std::size_t kMaxPathLength = 259;

struct Library {
  int number = 0;  ///< its place in the set, as locators have it
  LibraryKind kind = LibraryKind::None;
  std::string folder;  ///< ends in a backslash
  Features features{};

  bool has(Features wanted) const { return features.has(wanted); }

  /// Nothing when the path would be too long. The user structure file is "usrstruc.db", and the
  /// name sort of a main library "namesort.asc".
  std::optional<std::string> path(FileKind file) const;
  std::optional<std::string> path(std::string_view name) const;
};

/// Whether it has both the precursor index and the accurate-peak texts.
bool library_has_precursor_text(const Library& library);

/// A user library without any index that the editor cannot keep up. One with 32-bit IDs must also
/// have the indexes of compound IDs and hashes.
bool is_editable(const Library& library);

/// A user library in an evaluation folder, with evaluation texts and only indexes that the editor
/// keeps up.
bool is_eval_only_library(const Library& library);

/// Hosts ask about features by number. Number 0 is being editable.
inline constexpr int kHighestFeatureNumber = 20;
bool has_feature_number(const Library& library, int number);

}  // namespace radida
