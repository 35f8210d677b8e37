// Any number of spectra, grown from those of one file.
#include "growth.h"

#include <algorithm>
#include <random>

namespace radida::bench {
namespace {

// Turns the records of one spectrum file into a longer, repeatable series. grown_spectrum picks a
// record by the remainder of its number and, past the file's own count, has perturb change it in
// place, seeded by that number.
constexpr std::uint32_t kWidestShift = 60;
constexpr std::uint32_t kBasePeak = 999;

void perturb(radida_spectrum& spectrum, std::uint32_t seed) {
  // The standard fixes the numbers of an engine, but not those of a distribution.
  std::mt19937 random(seed);
  const auto below = [&](std::uint32_t end) { return static_cast<std::uint32_t>(random() % end); };
  const std::uint32_t count = spectrum.num_peaks;
  const std::uint32_t first_shifted = below(count);
  const std::uint32_t shift = 1 + below(kWidestShift);

  std::uint32_t strongest = 1;
  for (std::uint32_t peak = 0; peak < count; ++peak) {
    if (peak >= first_shifted) spectrum.mz[peak] += shift;
    spectrum.abundance[peak] *= 50 + below(151);
    strongest = std::max(strongest, std::uint32_t{spectrum.abundance[peak]});
  }
  for (std::uint32_t peak = 0; peak < count; ++peak) {
    // The strongest peak becomes 999 and none falls to 0. Peaks of 999 and 500 with factors of 200
    // and 50 become 199800 and 25000, then 999 and 125.
    spectrum.abundance[peak] = std::max(spectrum.abundance[peak] * kBasePeak / strongest, 1U);
  }
  spectrum.mw += shift;
}

}  // namespace

radida_spectrum& grown_spectrum(SpectrumFile& file, std::size_t number) {
  radida_spectrum& spectrum = file.read(number % file.size());
  // Without peaks, perturb would take a remainder by zero.
  if (number < file.size() || spectrum.num_peaks == 0) return spectrum;
  perturb(spectrum, static_cast<std::uint32_t>(number));
  std::string name = spectrum.name + (" relative " + std::to_string(number / file.size()));
  // Pads with zeros, or cuts, so that the copy fills all but the last byte.
  name.resize(sizeof spectrum.name - 1);
  std::ranges::copy(name, spectrum.name);
  return spectrum;
}

}  // namespace radida::bench
