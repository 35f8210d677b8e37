// The offset index of an SD store: the numbers of its first entries, in file order.
#include "chem/stores/offset_index.h"

#include <array>

namespace radida::chem {

// Keeps entry numbers in a file of 32-bit words, the count first and the number of entry n at byte
// 4n. Lookups read the file directly and see saved entries only. New ones gather in memory through
// add() until save() appends them, so a caller that scans must save afterwards or lose them.
std::optional<OffsetIndex> OffsetIndex::open(const std::optional<std::string>& path,
                                             platform::OpenMode mode) {
  std::optional<platform::File> file;
  if (path) file = platform::File::open(*path, mode);
  const std::optional<std::uint64_t> size = file ? file->size() : std::nullopt;
  if (!size) return std::nullopt;

  OffsetIndex index(std::move(*file), *size);
  if (const std::optional<std::uint32_t> count = index.word_at(0)) {
    index.count_ = *count;
  } else if (index.file_.write_at(0, ByteWriter().u32(0).view())) {
    // The file now holds the count alone, which is the exact size for an index of no entries.
    index.size_ = offset_of(1);
  } else {
    return std::nullopt;
  }
  return index;
}

std::optional<std::uint32_t> OffsetIndex::word_at(std::uint32_t ordinal) const {
  std::array<std::byte, sizeof(std::uint32_t)> word{};
  if (!file_.read_exactly(offset_of(ordinal), word)) return std::nullopt;
  return ByteReader(word).u32();
}

std::optional<StorePosition> OffsetIndex::at_ordinal(std::uint32_t ordinal) const {
  if (ordinal < 1 || ordinal > count_) return std::nullopt;
  // A failed read becomes 0 and is refused below together with bad numbers.
  const auto number = static_cast<EntryNumber>(word_at(ordinal).value_or(0));
  if (number < kFirstEntry) return std::nullopt;
  return StorePosition{number, ordinal};
}

// A binary search, which needs the numbers to ascend. Among 1, 101, 201, 301 and 401, a search for
// 301 tries ordinal 3, then 4. An unreadable word ends it with nothing.
std::optional<StorePosition> OffsetIndex::at_number(EntryNumber number) const {
  for (std::uint32_t low = 1, high = count_; low <= high;) {
    const std::optional<StorePosition> middle = at_ordinal(low + (high - low) / 2);
    if (!middle || middle->number == number) return middle;
    if (middle->number < number) {
      low = middle->ordinal + 1;
    } else {
      high = middle->ordinal - 1;
    }
  }
  return std::nullopt;
}

std::uint32_t OffsetIndex::noted_count() const {
  return count_ + static_cast<std::uint32_t>(unsaved_.size() / sizeof(std::uint32_t));
}

void OffsetIndex::add(StorePosition position) {
  // Entries already covered, and those that would leave a gap, are ignored, so a scan may start
  // anywhere.
  if (position.ordinal == noted_count() + 1) unsaved_.i32(position.number);
}

bool OffsetIndex::save() {
  const std::uint32_t count = noted_count();
  if (count == count_) return true;
  // Entries go before the count: if a write fails between the two, the old count still covers only
  // complete entries.
  if (!file_.write_at(offset_of(count_ + 1), unsaved_.take())) return false;
  if (!file_.write_at(0, ByteWriter().u32(count).view())) return false;
  count_ = count;
  return true;
}

}  // namespace radida::chem
