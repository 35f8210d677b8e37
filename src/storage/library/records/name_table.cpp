// Corrections to the names in particular editions of the main and CAS-linked libraries.
#include "storage/library/records/name_table.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "platform/module.h"

namespace radida {
namespace {

std::string_view read_string(ByteReader& reader) {
  const std::string_view stored = text_of(reader.take(reader.u8()));
  if (!stored.empty() && stored.back() != '\0') reader.fail();
  return field_text(stored);
}

/// A stored synonym may end in a mark of three characters, of which the last is '#'.
bool is_same_synonym(std::string_view stored, std::string_view wanted) {
  return consume(stored, wanted) && (stored.empty() || (stored.size() == 3 && stored[2] == '#'));
}

}  // namespace

NameTable::NameTable(ByteView bytes) {
  ByteReader reader(bytes);
  ByteReader keys(reader.take(std::size_t{reader.u32()} * sizeof(std::int32_t)));
  std::vector<Row> rows;
  while (!keys.at_end()) {
    if (const std::optional<Row> row = read_row(reader, keys.i32())) rows.push_back(*row);
  }
  if (reader.u8() == 0 && reader.ok() && reader.at_end()) rows_ = std::move(rows);
}

/// Nothing for a row that has too few strings to correct anything.
std::optional<NameTable::Row> NameTable::read_row(ByteReader& reader, std::int32_t cas) {
  const std::uint8_t strings = reader.u8();
  Row row;
  row.cas = cas;
  if (strings >= 1) row.new_name = read_string(reader);
  if (strings < 2) return std::nullopt;
  row.old_name = read_string(reader);
  row.old_synonym = strings >= 3 ? read_string(reader) : row.new_name;
  return row;
}

const NameTable::Row* NameTable::find(std::int32_t cas) const {
  const auto row = std::ranges::lower_bound(rows_, cas, {}, &Row::cas);
  return cas > 0 && row != rows_.end() && row->cas == cas ? &*row : nullptr;
}

std::string_view NameTable::corrected_name(std::int32_t cas, std::string_view name) const {
  const Row* row = find(cas);
  return row != nullptr && name == row->old_name ? row->new_name : name;
}

std::string_view NameTable::corrected_synonym(std::int32_t cas, std::string_view synonym) const {
  const Row* row = find(cas);
  if (row == nullptr || row->old_synonym.empty()) return synonym;
  return is_same_synonym(synonym, row->old_synonym) ? row->old_name : synonym;
}

NameCorrections built_in_name_corrections() {
  constexpr platform::ResourceId kNameTable{.type = 20530, .name = 19274};
  return {.table = NameTable(platform::module_resource(kNameTable))};
}

}  // namespace radida
