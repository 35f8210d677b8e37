// Which peaks of a spectrum a search looks at.
#include "engine/scoring/used_peaks.h"

#include <algorithm>

namespace radida::engine {

std::int32_t minimum_abundance(const SearchOptions& options) {
  const OptionNumber& minimum = options.min_abundance;
  return minimum.is_float ? std::max(minimum.rounded(), 1) : minimum.rounded();
}

int count_used_peaks(const SearchOptions& options, const SpectrumRecord& spectrum) {
  const int all = has_valid_peak_count(spectrum) ? spectrum.num_peaks : 0;
  const OptionNumber& limit = options.max_mz;
  if (limit.value == 0.0) return all;
  // A fractional limit is meant for accurate peaks. Like a negative one, it cuts no nominal peak.
  const auto highest_mz = limit.is_float ? UINT32_MAX : static_cast<std::uint32_t>(limit.rounded());
  const auto least_abundance = static_cast<std::uint32_t>(minimum_abundance(options));
  for (int used = all; used > 0; --used) {
    if (spectrum.mz[used - 1] <= highest_mz && spectrum.abundance[used - 1] >= least_abundance)
      return used;
  }
  return all;
}

}  // namespace radida::engine
