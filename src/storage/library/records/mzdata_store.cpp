// The older store of accurate-peak texts.
#include "storage/library/records/mzdata_store.h"

#include <array>
#include <string>

namespace radida {
namespace {

// Finds the text of a spectrum through two files, one of fixed-size rows and one of the texts that
// they point into. `open` gives a store only when both files open. `read` then has `find_row`
// search the rows for the record position, checks the row against the caller's buffer, and has
// `read_text` copy the characters. A row that is not found, has a negative field or runs past the
// texts comes back as no text, and one that exceeds the buffer as too long.
struct Row {
  static constexpr std::size_t kSize = 12;

  std::int32_t key;
  std::int32_t offset;
  std::int32_t length;
};

std::optional<platform::File> open_file(const Library& library, std::string_view name) {
  const std::optional<std::string> path = library.path(name);
  return path ? platform::File::open(*path) : std::nullopt;
}

/// There is at most one row for each ID, so the row of an ID lies at that number or before it.
std::optional<Row> find_row(const platform::File& rows, std::uint32_t id, std::int32_t key) {
  // ID 5 tries rows 4, 3, 2, 1 and 0, in that order; ID 0 tries none.
  for (std::uint64_t number = id; number-- > 0;) {
    std::array<std::byte, Row::kSize> bytes{};
    if (!rows.read_exactly(number * Row::kSize, bytes)) break;
    ByteReader reader(bytes);
    // Braces evaluate their items from left to right, so the three reads follow the stored order.
    const Row row{reader.i32(), reader.i32(), reader.i32()};
    if (row.key == key) return row;
    // Keys ascend through the file, so a smaller one means that the wanted key is not there.
    if (row.key < key) break;
  }
  return std::nullopt;
}

/// The stored length counts a CR LF as one character.
bool read_text(const platform::File& texts, std::uint64_t offset, std::span<char> out) {
  // In the worst case every character is a CR LF, hence twice the room. Near the file's end fewer
  // bytes come back, which is enough if they still fill `out`.
  Bytes stored(2 * out.size());
  stored.resize(texts.read_at(offset, stored).value_or(0));
  std::string_view text = text_of(stored);
  for (char& c : out) {
    if (text.empty()) return false;
    // Drops the CR, so that the stored "a\r\nb" of length 3 becomes "a\nb".
    if (text.starts_with("\r\n")) text.remove_prefix(1);
    c = text.front();
    text.remove_prefix(1);
  }
  return true;
}

}  // namespace

std::optional<MzdataStore> MzdataStore::open(const Library& library) {
  std::optional<platform::File> rows = open_file(library, "mzdata.inu");
  std::optional<platform::File> texts = rows ? open_file(library, "mzdata.dbu") : std::nullopt;
  if (!texts) return std::nullopt;
  return MzdataStore(std::move(*rows), std::move(*texts));
}

SideText MzdataStore::read(std::uint32_t id, std::uint32_t position, std::span<char> out) const {
  const std::optional<Row> row = find_row(rows_, id, static_cast<std::int32_t>(position));
  if (!row || row->offset < 0 || row->length < 0) return {};
  const auto length = static_cast<std::size_t>(row->length);
  if (length > out.size()) return {.too_long = true};
  if (!read_text(texts_, static_cast<std::uint64_t>(row->offset), out.first(length))) return {};
  return {length};
}

}  // namespace radida
