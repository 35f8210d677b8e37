// Sorting the entries of a peak index into their ID lists in bounded memory.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace radida::maintenance {

/// One spectrum's entry in one list. The members are in the order in which entries are sorted.
struct Posting {
  std::uint32_t list = 0;  ///< any number whose order is that of the lists
  std::uint32_t value = 0;
  std::uint16_t precision = 0;
  std::uint16_t id_offset = 0;
  std::uint32_t intensity = 0;

  auto operator<=>(const Posting&) const = default;
};

/// Whenever its memory is full, it appends the postings to a temporary file, grouped by list, and
/// remembers where each group lies. It owns that file and removes it at the end.
class PostingStore {
 public:
  static constexpr std::size_t kCapacity = 512 * 1024;  ///< 8 MB

  explicit PostingStore(std::string path, std::size_t capacity = kCapacity);
  PostingStore(const PostingStore&) = delete;
  PostingStore& operator=(const PostingStore&) = delete;
  ~PostingStore();

  bool is_open() const { return file_.has_value(); }
  std::uint64_t size() const { return size_; }

  /// False when the file cannot be written.
  [[nodiscard]] bool add(const Posting& posting);
  /// The same. Call it after the last add().
  [[nodiscard]] bool flush();

  /// In ascending order.
  std::vector<std::uint32_t> lists() const;
  /// Sorted. Nothing when the file cannot be read.
  std::optional<std::vector<Posting>> read(std::uint32_t list) const;

 private:
  struct Group {
    std::uint64_t offset;
    std::size_t count;
  };

  std::string path_;
  std::optional<platform::File> file_;
  std::size_t capacity_;
  std::uint64_t size_ = 0;
  std::vector<Posting> pending_;
  std::map<std::uint32_t, std::vector<Group>> groups_;
};

}  // namespace radida::maintenance
