// The isotope pattern of an average peptide.
#pragma once

#include <array>

namespace radida::msms {

/// The shares that the monoisotopic peak and the next three have of the whole cluster.
using IsotopeRatios = std::array<double, 4>;

/// Masses below 99 and above 20,003 get the pattern of those.
IsotopeRatios averagine_isotope_ratios(double mass);

}  // namespace radida::msms
