// Precursor windows: which library spectra an MS/MS query may be compared with.
#pragma once

#include <cstdint>

#include "msms/matcher.h"
#include "storage/library/set/library.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

// Precursors are stored values throughout.

/// The one in the options if that is usable, or else the query's.
std::uint32_t search_precursor(const SpectrumRecord& query, const MsmsOptions& options);

/// Whether the search asks for a window and has a precursor, however small, to put it around.
bool has_precursor_window(const SearchOptions& options, std::uint32_t precursor);

/// Low-resolution libraries are binned coarsely, unless the search has nothing to go by.
msms::Binning binning_for(Features library, const SearchOptions& options, std::uint32_t precursor);

/// A closed m/z interval.
struct MzWindow {
  double low = 0.0;
  double high = 0.0;

  bool contains(std::uint32_t precursor) const;
};

/// Wide enough for what the stored form of the precursor has lost.
MzWindow precursor_window(std::uint32_t precursor, Tolerance tolerance);

/// The same window as keys of a precursor index, which are hundredths.
struct KeyWindow {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
};
KeyWindow precursor_key_window(std::uint32_t precursor, Tolerance tolerance);

}  // namespace radida::engine
