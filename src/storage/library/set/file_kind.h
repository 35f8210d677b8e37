// The files of a library folder: what each is called and which libraries have it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/spectrum/record.h"

namespace radida {

/// Hosts see these numbers in locators. A kind that ends in Index is an index file; the others are
/// data files.
enum class FileKind : std::uint8_t {
  SpectrumData = 0,
  PeakData = 1,
  LossData = 2,
  MaxMassData = 3,
  SynonymData = 4,
  ContributorData = 5,
  MainStructureData = 6,
  NameSortData = 7,
  IdIndex = 8,
  StructureIdIndex = 9,
  StructureCasIndex = 10,
  CasIndex = 11,
  CatalogueNumberIndex = 12,
  NameIndex = 13,
  FormulaIndex = 14,
  WeightIndex = 15,
  PeakIndex = 16,
  LossIndex = 17,
  MaxMassIndex = 18,
  SynonymIndex = 19,
  ContributorIndex = 20,
  PeakAm2Data = 21,
  PeakAm2Index = 22,
  PeakAm0Data = 23,
  PeakAm0Index = 24,
  AlphabeticNameIndex = 25,
  AlphanumericNameIndex = 26,
  TemporaryData = 27,
  UserStructureData = 28,
  UserStructureCrcIndex = 29,
  UserStructurePointerData = 30,
  PeakTextData = 31,
  PeakTextIndex = 32,
  PrecursorIndex = 33,
  PeakPm0Data = 34,
  PeakPm0Index = 35,
  MzbinData = 36,
  MzbinIndex = 37,
  MzbinPrecursorIndex = 38,
  ExactMassIndex = 39,
  SecondCasIndex = 40,
  PeakEmData = 41,
  PeakEmIndex = 42,
  PeakEm0Data = 43,
  PeakEm0Index = 44,
  RiIndex = 45,  ///< its positions are packed retention indexes, not records
  PeakEm1Data = 46,
  PeakEm1Index = 47,
  LossEm1Data = 48,
  LossEm1Index = 49,
  LossEm0Data = 50,
  LossEm0Index = 51,
  PeakEm2Data = 52,
  PeakEm2Index = 53,
  LossAm0Data = 54,
  LossAm0Index = 55,
  InchikeyIndex = 56,
  RiTextData = 57,
  RiTextIndex = 58,
  EvaluationData = 59,
  EvaluationIndex = 60,
  CompoundIdIndex = 61,
  CompoundHashIndex = 62,
  NameSuffixData = 63,
  LongNameSortData = 64,
  LongAlphabeticNameIndex = 65,
  LongAlphanumericNameIndex = 66,
};

inline constexpr std::size_t kFileKindCount = 67;

bool is_index(FileKind file);

/// Whether libraries of that kind are searched through this file.
bool belongs_to(FileKind file, LibraryKind library);

/// The file into which the positions of an index, or of the long name sort, point.
std::optional<FileKind> data_kind_of(FileKind file);

/// Such as "zirk.in6", "user.inu" or "zirk.inr". Empty for a kind of library that is unknown.
std::string file_name(FileKind file, LibraryKind library);

/// The path of a file in the folder of a user library.
std::string user_file_path(std::string_view folder, FileKind file);

/// Locators come from hosts, so their byte may name no file.
constexpr std::optional<FileKind> file_kind_of(Locator locator) {
  if (locator.file_kind >= kFileKindCount) return std::nullopt;
  return static_cast<FileKind>(locator.file_kind);
}

/// The file that holds the locator's record.
std::optional<FileKind> data_kind_of(Locator locator);

constexpr Locator make_locator(std::uint32_t position, FileKind file, int library) {
  return {position, static_cast<std::uint8_t>(file), static_cast<std::int8_t>(library)};
}

}  // namespace radida
