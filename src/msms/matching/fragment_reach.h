// Which library spectra can have a peak matched at all. A search passes over the others without
// comparing them, since they would score 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "msms/matching/mz_cells.h"
#include "msms/spectra/binned_spectrum.h"
#include "msms/spectra/precursor.h"
#include "storage/spectrum/record.h"

namespace radida::msms {

/// What a library spectrum is screened by.
struct LibraryFragments {
  /// Every m/z that a comparison may take from the record, in any order.
  std::span<const double> mzs;
  std::uint32_t precursor_mz = 0;  ///< the stored value
  int charge = 1;                  ///< the settled charge
};

/// Appends the m/z of every peak that a comparison could read from the record's peak lines, or
/// else from its nominal peaks. Spectra with an mzbin record are read from that instead.
void list_fragment_mzs(const SpectrumRecord& record, std::vector<double>& mzs);

/// Whether the bins of the axis never fall as the m/z rises, as on one linear scale; then an m/z
/// is compared with the least m/z of a bin instead of being put into its bin.
bool bins_rise_with_mz(const BinAxis& axis);

/// On such an axis, the least m/z not below 0 whose bin is not below `bin`, so that a finite m/z
/// from 0 up lies in that bin or above when it is not below this; infinity when no finite one does.
double least_mz_in_bin(const BinAxis& axis, BinNumber bin);

/// The fragment m/z of many library spectra, numbered from 0 in the order given, filed by cells of
/// m/z: as they are, less the spectrum's own part of the precursors' difference that the second
/// pass adds, and less half of it for multiply charged precursors. The stretches of a query then
/// find, from their cells alone, every spectrum that may reach them, in time that grows with the
/// fragments near the query rather than with all of them. A cell tells only which spectra have an
/// m/z in it, so it finds some whose m/z lie just outside a stretch: a spectrum that it finds is
/// still to be screened, and one that it does not find reaches nothing.
class FragmentIndex {
 public:
  FragmentIndex() = default;
  explicit FragmentIndex(std::span<const LibraryFragments> spectra);

  std::size_t size() const { return size_; }
  std::size_t held_bytes() const;
  /// Whether FragmentReach::near_mzs() finds the m/z of that spectrum: it is filed, and its m/z
  /// ascend.
  bool sweeps(std::uint32_t spectrum) const { return (swept_[spectrum] & kSwept) != 0; }
  /// Of a spectrum that it sweeps(): whether its precursor, as Precursor::of_stored_value() makes
  /// it of the stored value and charge, is known.
  bool knows_precursor(std::uint32_t spectrum) const {
    return (swept_[spectrum] & kKnownPrecursor) != 0;
  }

 private:
  friend class FragmentReach;

  /// The spectra with a key in each cell, each once, in their order. A key is put into its cell
  /// by arithmetic that never falls as the key rises, so the cells of two bounds hold every key
  /// between them.
  struct Filing {
    /// Where a spectrum's key is `mz - offset` for each of its m/z; not a number where it has none.
    /// The low `bits` of each entry are left for a place.
    Filing(std::span<const LibraryFragments> spectra, std::span<const double> offsets, int bits);
    Filing() = default;

    /// Marks the spectra of the cells from that of `low` to that of `high`, both kept, and of no
    /// cell before `next`, which it moves past the last. A later call must not have a lower `low`.
    void mark(double low, double high, std::size_t& next, std::span<std::uint8_t> marks) const;
    /// The spectra of the cells from that of `low` to that of `high`, both kept, as often as
    /// those cells hold them, as `filed` has them; none where no key lies between.
    std::span<const std::uint32_t> near(double low, double high) const;
    std::size_t cell_of(double key) const;
    std::size_t held_bytes() const;

    double least = 0.0;  ///< of the keys
    double greatest = 0.0;
    /// The span that the cells divide evenly; keys below it lie in the first, above it in the last.
    double origin = 0.0;
    double top = 0.0;
    double cells_per_mz = 0.0;
    /// Where each cell's spectra begin, and their end after the last; none when no key is filed.
    std::vector<std::uint32_t> starts;
    /// The spectra of each cell in turn, each as spectrum_of() and first_of() read it.
    std::vector<std::uint32_t> filed;
    int place_bits = 0;  ///< how many low bits of an entry tell a place, as for the whole index
  };

  /// A filed spectrum's number lies above the low place_bits_ of its entry, which tell the place
  /// among its m/z of the first whose key lies in that cell, or as far as they can count where it
  /// is further. Where its m/z ascend, no earlier one has a key there or beyond, so a search for a
  /// key in the cell or above may begin there. The numbers leave those bits free, so that a place
  /// costs no room.
  std::uint32_t spectrum_of(std::uint32_t entry) const { return entry >> place_bits_; }
  std::uint32_t first_of(std::uint32_t entry) const { return entry & most_told_; }
  int place_bits_ = 0;
  std::uint32_t most_told_ = 0;

  std::size_t size_ = 0;
  Filing as_they_are_;
  Filing shifted_;  ///< of spectra with a known precursor
  Filing halved_;   ///< of those whose precursor is multiply charged
  /// Spectra with an m/z or a term of a precursor's part that is not finite or beyond any real
  /// spectrum's, which would widen the margin for rounding: always found.
  std::vector<std::uint32_t> unfiled_;
  /// No m/z of a filed spectrum and no term of its part of the difference is larger.
  double magnitude_ = 0.0;
  /// Of each spectrum: kSwept where it is filed and its m/z never fall, and then kKnownPrecursor
  /// too where its precursor is known.
  static constexpr std::uint8_t kSwept = 1;
  static constexpr std::uint8_t kKnownPrecursor = 2;
  std::vector<std::uint8_t> swept_;
};

/// What a library spectrum's precursor takes from the mass difference of the second pass, which
/// is the query's part of it less this one.
double own_part_of_shift(const Precursor& precursor);

/// The stretches of the m/z axis, in bin numbers, within which a library peak may be paired with
/// some bin of the query. Each reaches two bins further than any window of the axis does.
class FragmentReach {
 public:
  explicit FragmentReach(const BinnedSpectrum& query);

  /// Where the last look of a series ended. The peaks of a spectrum mostly ascend, and then each
  /// look begins there.
  struct Cursor {
    double mz = std::numeric_limits<double>::infinity();    ///< that was looked up last
    BinNumber bin = std::numeric_limits<BinNumber>::max();  ///< its bin, where it was needed
    std::size_t stretch = 0;                                ///< the last that begins at or below it
  };

  /// `cursor` serves a series of m/z in any order. Most m/z lie far from every stretch, and are
  /// told so by their cell alone.
  bool reaches(double mz, Cursor& cursor) const {
    return cells_.may_hold(mz) && reaches_in_full(mz, cursor);
  }
  bool reaches(double mz) const {
    Cursor cursor;
    return reaches(mz, cursor);
  }

  /// Whether any of the m/z reaches when each of the shifts is added to it: in one pass over the
  /// m/z, which a spectrum that reaches nothing costs a look at its cell for each shift of each.
  bool any_reaches(std::span<const double> mzs, std::span<const double> shifts) const;

  /// Sets, by its number in `index`, the mark of every spectrum of which any_reaches() may find
  /// an m/z that reaches: unshifted or, where `shifted_from` is the query's known precursor, with
  /// the shifts of the second pass between that and the spectrum's, and half of it where both are
  /// multiply charged. Others may be marked too, and none outside the index is. False, with no
  /// marks, on an axis whose bins do not rise with the m/z, where every spectrum is to be screened.
  bool mark_reaching(const FragmentIndex& index, const Precursor* shifted_from,
                     std::vector<std::uint8_t>& marks) const;
  /// Whether mark_reaching() can tell: its stretches are intervals of m/z, or there are none.
  bool marks_by_mz() const { return stretches_.empty() || !mz_stretches_.empty(); }

  /// A library spectrum that near_mzs() is to look for; none where `fragments` is null.
  struct Sought {
    const LibraryFragments* fragments = nullptr;
  };
  /// An m/z of a library spectrum, shifted as any_reaches() would shift it.
  struct NearMz {
    std::uint32_t spectrum;  ///< by its number in the index
    double mz;
  };
  /// Appends, for each spectrum that `sought` holds by its number in `index` and that the index
  /// sweeps(), its m/z that may reach, each once, with each shift of mark_reaching() for a query
  /// precursor `shifted_from`: every one that reaches() is among them. Those of each spectrum come
  /// together, the spectra in the order of their numbers. The spectra must be those that the index
  /// was made of. False, with nothing appended, where marks_by_mz() is not, or where the query's
  /// part of the difference is too large for the index to tell; true with nothing appended where
  /// there are no stretches.
  bool near_mzs(const FragmentIndex& index, const Precursor* shifted_from,
                std::span<const Sought> sought, std::vector<NearMz>& near) const;
  /// The stretches as intervals of m/z, where the bins rise with the m/z; else none.
  std::span<const MzInterval> mz_stretches() const { return mz_stretches_; }

 private:
  /// How a filing's keys are shifted: not, by the precursors' difference, or by half of it.
  enum class Shift : std::uint8_t { None, Whole, Half };
  /// Calls `take(filing, shift, low, high)` for each filing that the query's shifts use and each
  /// stretch in turn, with the least and the greatest key there of an m/z that may reach that
  /// stretch: the unshifted filing first, then the shifted and the halved one, which
  /// append_near_of() relies on. False, after the unshifted filing, where the query's part of the
  /// difference is too large for the keys to tell.
  template <typename Take>
  bool each_key_range(const FragmentIndex& index, const Precursor* shifted_from, Take&& take) const;
  /// The keys of one filing that may reach one stretch, from `low` to `high`.
  struct KeyRange {
    Shift shift;
    double low;
    double high;
  };
  /// That a cell of a range of keys holds a key of the spectrum, within the range or not.
  struct Found {
    std::uint32_t entry;  ///< as the cell files the spectrum
    std::uint32_t range;
  };
  /// Appends the m/z of a spectrum whose keys lie in the ranges that found it, which are in the
  /// order that each_key_range() gave them, for a query precursor `shifted_from`.
  static void append_near_of(const FragmentIndex& index, std::uint32_t number,
                             const LibraryFragments& spectrum, const Precursor* shifted_from,
                             std::span<const Found> found, std::span<const KeyRange> ranges,
                             std::vector<NearMz>& near);
  /// A cursor left as it was by reaches() still begins a later search at or below its stretch.
  bool reaches_in_full(double mz, Cursor& cursor) const;
  bool reaches_by_bin(double mz, Cursor& cursor) const;

  BinAxis axis_;
  std::vector<BinWindow> stretches_;  ///< ascending and apart
  /// The same stretches, where the bins rise with the m/z; else none.
  std::vector<MzInterval> mz_stretches_;
  MzCells cells_;  ///< of mz_stretches_; none where there are none
};

}  // namespace radida::msms
