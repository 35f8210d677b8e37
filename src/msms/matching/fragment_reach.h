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

 private:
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
