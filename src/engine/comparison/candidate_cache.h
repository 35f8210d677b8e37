// The library spectra that searches have compared, kept for the next ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/library/set/library_set.h"

namespace radida::engine {

/// Reading and decoding a record costs several times as much as scoring it at unit resolution. This
/// keeps what such a search looks at: the peaks, the weight, and what a hit is known by. Every
/// search checks the revision of the ID indexes, so edits show at once, whoever made them.
class CandidateCache {
 public:
  /// Some 60,000 spectra. When it is full, it takes no more.
  static constexpr std::size_t kMaxBytes = std::size_t{20} << 20;

  /// `libraries` must outlive the cache.
  explicit CandidateCache(LibrarySet& libraries) : libraries_(&libraries) {}

  void begin_search();

  /// Has the processor fetch these entries side by side, rather than one by one as they are used.
  void prefetch(std::span<const Locator> locators);

  /// Writes those fields of the spectrum and no others. False when it has to be read.
  bool recall(Locator locator, SpectrumRecord& spectrum);

  /// For a spectrum that recall() has just missed, with its name as stored.
  void remember(const SpectrumRecord& spectrum);

 private:
  /// What there is of one library.
  struct Shelf {
    isam::Revision ids;
    enum class State : std::uint8_t { Unchecked, Current, Unusable } state = State::Unchecked;
    /// By the stretch of the data file in which a record begins: where its entry is, plus one.
    std::vector<std::uint32_t> places{};
  };

  /// From the entry for that stretch of the file to the end of all; empty without one.
  ByteView find(Locator locator);
  /// Null when the library's ID index cannot be read.
  Shelf* current_shelf(int library);
  void check(int library, Shelf& shelf);

  LibrarySet* libraries_;
  std::vector<Shelf> shelves_;  ///< by library number
  /// Each entry is in one piece, since fetching it from memory takes longer than copying it.
  Bytes entries_;
  std::size_t place_count_ = 0;
};

}  // namespace radida::engine
