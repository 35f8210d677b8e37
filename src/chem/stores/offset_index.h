// The offset index of an SD store: the numbers of its first entries, in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/bytes.h"
#include "chem/stores/structure_ref.h"
#include "platform/file.h"

namespace radida::chem {

class OffsetIndex {
 public:
  /// A file that has no count yet is given one, unless it is opened for reading.
  static std::optional<OffsetIndex> open(const std::optional<std::string>& path,
                                         platform::OpenMode mode);

  /// As saved.
  std::uint32_t count() const { return count_; }

  // The file's size at opening, against its count.
  bool is_cut_short() const { return size_ < offset_of(count_ + std::uint64_t{1}); }
  bool has_exact_size() const { return size_ == offset_of(count_ + std::uint64_t{1}); }

  /// Nothing unless the ordinal is from 1 to count().
  std::optional<StorePosition> at_ordinal(std::uint32_t ordinal) const;
  std::optional<StorePosition> at_number(EntryNumber number) const;

  /// Takes note of the entry if it is the first that the index lacks.
  void add(StorePosition position);

  /// Writes the new entries, and then the count that covers them.
  [[nodiscard]] bool save();

 private:
  OffsetIndex(platform::File file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  /// The count takes the place of ordinal 0.
  static std::uint64_t offset_of(std::uint64_t ordinal) { return ordinal * sizeof(std::uint32_t); }
  std::optional<std::uint32_t> word_at(std::uint32_t ordinal) const;
  std::uint32_t noted_count() const;

  platform::File file_;
  std::uint64_t size_;
  std::uint32_t count_ = 0;
  ByteWriter unsaved_;
};

}  // namespace radida::chem
