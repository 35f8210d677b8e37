// The fragment m/z of the spectra that MS/MS searches have compared, kept for the next searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "storage/library/set/library_set.h"

namespace radida::engine {

/// What a search needs to know of a spectrum to pass over it unread: whether it is to be compared,
/// and whether any of its peaks can be matched.
struct KeptFragments {
  std::span<const double> mzs;  ///< every m/z that a comparison may read, in the record's order
  std::uint32_t precursor_mz;   ///< the stored value
  std::int8_t stored_charge;
  std::int8_t settled_charge;
  char polarity;
};

/// Every search checks the revision of the ID indexes, so edits show at once, whoever made them.
/// It holds no more than the libraries' setting allows, and never more than twice the peak texts of
/// the spectra that it holds; when it is full, it takes no more.
class FragmentCache {
 public:
  /// `libraries` must outlive the cache.
  explicit FragmentCache(LibrarySet& libraries) : libraries_(&libraries) {}

  void begin_search();

  /// The entry lasts until the next remember() or begin_search().
  std::optional<KeptFragments> recall(Locator locator);

  /// For a spectrum that recall() has just missed. `mzs` and the charges are as for KeptFragments;
  /// `stored_bytes` is what its peaks take in the record.
  void remember(const SpectrumRecord& spectrum, const KeptFragments& fragments,
                std::size_t stored_bytes);

  std::size_t held_bytes() const;

 private:
  struct Entry {
    Locator locator;
    std::uint32_t first_mz;  ///< where its m/z values begin in mzs_
    std::uint32_t mz_count;
    std::uint32_t precursor_mz;
    std::int8_t stored_charge;
    std::int8_t settled_charge;
    char polarity;
  };
  struct Shelf {
    isam::Revision ids;
    enum class State : std::uint8_t { Unchecked, Current, Unusable } state = State::Unchecked;
    /// By the stretch of the data file in which a record begins: its entry's index, plus one.
    std::vector<std::uint32_t> places{};
  };

  Shelf* current_shelf(int library);
  void check(int library, Shelf& shelf);
  void clear();

  LibrarySet* libraries_;
  std::vector<Shelf> shelves_;  ///< by library number
  std::vector<Entry> entries_;
  std::vector<double> mzs_;
  std::size_t place_count_ = 0;
  std::size_t stored_bytes_ = 0;  ///< of the spectra that it holds
};

}  // namespace radida::engine
