// The layout of index keys, for those who write them and those who search them.
// See docs/formats/index-keys.md. Keys here lack the suffix that an index with duplicates adds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "isam/index.h"
#include "storage/library/set/file_kind.h"

namespace radida {

/// How an index of that kind is created. Nothing for a data file and for the structure CRC index.
std::optional<isam::IndexFormat> index_format(FileKind index, LibraryKind library);

/// The key of an index that is keyed by one number, in that index's width and byte order: a
/// spectrum ID, CAS number, name or formula hash, weight, catalogue number, compound ID, precursor
/// in hundredths, or packed exact mass. For the ID index it is the key of 32-bit libraries.
isam::Key number_key(FileKind index, std::uint32_t number);

/// The number with which a stored key begins.
std::uint32_t number_of_key(FileKind index, const isam::Key& key);

/// A key of the ID index of that kind of library. A 16-bit library keeps the ID's low half.
isam::Key id_key(std::uint32_t id, LibraryKind library);

/// The position of such a key is the packed retention index.
struct RiKey {
  std::uint32_t id = 0;
  char column_type = 0;

  isam::Key encode() const;
  static RiKey decode(ByteView key);
};

/// The evaluation texts of a spectrum are numbered from 1, the oldest first.
struct EvaluationKey {
  std::uint32_t id = 0;
  std::uint16_t part = 0;

  isam::Key encode() const;
  static EvaluationKey decode(ByteView key);
};

struct ExactMassKey {
  std::uint32_t mass = 0;  ///< packed f32
  std::uint8_t rank = 0;   ///< 0: the monoisotopic mass; from 1: isotopologues by falling abundance
  std::uint8_t percent = 0;  ///< of the most abundant isotopologue
  std::int8_t offset = 0;    ///< in the isotope pattern, from the most abundant isotopologue

  isam::Key encode() const;
  static ExactMassKey decode(ByteView key);
};

inline constexpr std::size_t kInchikeyLength = 27;
inline constexpr std::size_t kCompoundHashLength = 41;

/// Stands in the InChIKey and compound-hash indexes for a spectrum that has none.
inline constexpr std::string_view kNoInchikey = "None";

/// Whether the text begins like an InChIKey: capitals at 0 and 26, hyphens at 14 and 25.
bool has_inchikey_shape(std::string_view text);

/// An empty text gives the key of kNoInchikey.
isam::Key inchikey_key(std::string_view inchikey);

/// Nothing unless the hash has the shape of an InChIKey or is kNoInchikey.
std::optional<isam::Key> compound_hash_key(std::string_view hash);

}  // namespace radida
