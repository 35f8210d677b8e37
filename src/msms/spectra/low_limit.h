// Where the comparison of two spectra begins. They may have been scanned from different m/z, and
// peaks that one of them could not have seen should not count against the other.
#pragma once

#include "msms/spectra/bin_axis.h"
#include "msms/spectra/nominal_peaks.h"

namespace radida::msms {

struct SpectrumStarts {
  Limit query;
  Limit library;
  /// The library's first peak within the query's range, even if it lies in the exclusion window.
  double library_in_range = 0.0;
};

/// A positive `option` has cut both spectra already, so the earlier start holds. With 0 the later
/// start holds, and with a negative one the value between the two starts that is nearest its size.
Limit common_low_mz(Limit option, const SpectrumStarts& starts, const BinAxis& axis);

/// The lowest m/z that may be the same peak as one at `mz`.
double lower_edge(double mz, const BinAxis& axis);

}  // namespace radida::msms
