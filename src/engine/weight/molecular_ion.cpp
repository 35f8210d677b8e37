// A quick guess at the molecular ion.
#include "engine/weight/molecular_ion.h"

#include <cmath>

namespace radida::engine {
namespace {

constexpr std::uint32_t kNoise = 2;
constexpr double kCarbon13Share = 0.011;
constexpr double kMassPerCarbon = 14.0;

std::int64_t gap(const SpectrumRecord& spectrum, int peak, int lighter) {
  return std::int64_t{spectrum.mz[peak]} - spectrum.mz[lighter];
}

bool towers_over(const SpectrumRecord& spectrum, int peak, int lighter) {
  return spectrum.abundance[lighter] < spectrum.abundance[peak] / 2;
}

/// Whether carbon 13 in the peak below can account for this one.
bool is_isotope_peak(const SpectrumRecord& spectrum, int peak) {
  const double expected =
      spectrum.abundance[peak - 1] * kCarbon13Share * spectrum.mz[peak - 1] / kMassPerCarbon;
  const double abundance = spectrum.abundance[peak];
  return abundance < std::trunc(3.0 * expected) || abundance - std::trunc(expected) <= kNoise;
}

/// Whether no peak two mass units below could have given rise to this one, as chlorine does.
bool stands_alone(const SpectrumRecord& spectrum, int peak, int lighter) {
  return gap(spectrum, peak, lighter) > 2 || towers_over(spectrum, peak, lighter);
}

}  // namespace

std::uint32_t guess_molecular_ion(const SpectrumRecord& spectrum) {
  if (spectrum.num_peaks == 0) return 0;
  for (int peak = spectrum.num_peaks - 1; peak > 0; --peak) {
    if (spectrum.abundance[peak] <= kNoise) continue;
    const std::int64_t distance = gap(spectrum, peak, peak - 1);
    if (distance > 1 && stands_alone(spectrum, peak, peak - 1)) return spectrum.mz[peak];
    if (distance != 1) continue;
    if (is_isotope_peak(spectrum, peak)) {
      if (peak == 1) return spectrum.mz[0];
    } else if (peak > 1 && stands_alone(spectrum, peak, peak - 2)) {
      return spectrum.mz[peak];
    }
  }
  return spectrum.mz[spectrum.num_peaks - 1];
}

}  // namespace radida::engine
