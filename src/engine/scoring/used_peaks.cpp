// Which peaks of a spectrum a search looks at.
#include "engine/scoring/used_peaks.h"

#include <algorithm>

namespace radida::engine {

// An integer setting of 0 stays 0, while a float of 0.2 becomes 1.
std::int32_t whole_abundance(OptionNumber min_abundance) {
  return min_abundance.is_float ? std::max(min_abundance.rounded(), 1) : min_abundance.rounded();
}

std::uint32_t highest_nominal_mz(const SearchOptions& options) {
  const OptionNumber& limit = options.max_mz;
  return limit.is_float || limit.value <= 0.0 ? UINT32_MAX : limit.rounded();
}

int count_used_peaks(const SearchOptions& options, const SpectrumRecord& spectrum) {
  const int all = has_valid_peak_count(spectrum) ? spectrum.num_peaks : 0;
  if (options.max_mz.value == 0.0) return all;
  const std::uint32_t highest_mz = highest_nominal_mz(options);
  const auto least_abundance = static_cast<std::uint32_t>(whole_abundance(options.min_abundance));
  // The walk starts at the heavy end and stops at the first peak that passes both tests, so weak
  // peaks before it stay. With a limit of 100 and a minimum of 5, abundances of 999, 3, 7, 2 and
  // 400 at m/z 50, 80, 90, 95 and 120 give 3.
  for (int used = all; used > 0; --used) {
    if (spectrum.mz[used - 1] <= highest_mz && spectrum.abundance[used - 1] >= least_abundance)
      return used;
  }
  return all;
}

}  // namespace radida::engine
