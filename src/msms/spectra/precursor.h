// Precursor ions: their masses, and the windows around them whose peaks are left out.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida::msms {

inline constexpr double kProtonMass = 1.007276466879;

struct Precursor {
  double mz = 0.0;  ///< 0: not known
  std::int64_t nominal_mz = 0;
  int charge = 1;

  static Precursor of_stored_value(std::uint32_t stored_mz, int charge);
  /// The molecular ion, for the hybrid search of nominal spectra.
  static Precursor of_molecular_weight(std::uint32_t mw) { return {static_cast<double>(mw), mw}; }

  bool is_known() const { return mz >= 1.0; }
  int absolute_charge() const { return std::abs(charge); }
};

/// The record's charge, or 1. A record without one is given what its texts state.
int settled_charge(SpectrumRecord& record);

/// The neutral mass of `a` minus that of `b`.
double mass_difference(const Precursor& a, const Precursor& b);

/// The exact mass that the record states; 0 for none.
double stated_exact_mass(const SpectrumRecord& record);

/// The stated mass, or else that of the formula; 0 for neither.
double exact_mass_of(const SpectrumRecord& record);

/// The default window is none: its half-widths are negative, so no peak lies in it.
struct ExclusionWindow {
  double centre = 0.0;
  double half_width = -1.0;
  std::int64_t nominal_centre = 0;
  std::int64_t nominal_half_width = -1;

  /// None unless the options ask for one and the precursor is known.
  static ExclusionWindow around(const Precursor& precursor, const MsmsOptions& options);

  bool exists() const { return half_width >= 0.0; }
  /// A query peak on the very edge is left out, and a library peak is not.
  bool holds_query_peak(double mz) const { return std::abs(mz - centre) <= half_width; }
  bool holds_library_peak(double mz) const { return std::abs(mz - centre) < half_width; }
  bool holds_nominal(std::int64_t mz) const {
    return std::abs(mz - nominal_centre) <= nominal_half_width;
  }
};

}  // namespace radida::msms
