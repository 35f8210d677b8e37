// Corrections to the names in particular editions of the main and CAS-linked libraries.
// See docs/formats/name-table.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace radida {

/// Names are in their stored form, and point into the table's bytes, which must outlive it.
class NameTable {
 public:
  NameTable() = default;
  /// Bytes that are not one whole table give an empty one.
  explicit NameTable(ByteView bytes);

  /// The name to give in place of `name`, which is mostly that name.
  std::string_view corrected_name(std::int32_t cas, std::string_view name) const;
  /// The same for a synonym. Empty when it is to be dropped.
  std::string_view corrected_synonym(std::int32_t cas, std::string_view synonym) const;

 private:
  struct Row {
    std::int32_t cas = 0;
    std::string_view new_name;
    std::string_view old_name;  ///< becomes a synonym, in place of old_synonym
    std::string_view old_synonym;
  };

  static std::optional<Row> read_row(ByteReader& reader, std::int32_t cas);
  const Row* find(std::int32_t cas) const;

  std::vector<Row> rows_;  ///< by CAS number
};

/// An edition is known by its number of spectra. This library ships without any corrections.
struct NameCorrections {
  NameTable table{};
  std::vector<std::uint32_t> main_editions{};
  std::vector<std::uint32_t> cas_linked_editions{};
};

/// With the table that is built into the library's file, if there is one.
NameCorrections built_in_name_corrections();

}  // namespace radida
