// Presearch keys.
#include "engine/presearch/requests/presearch_keys.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>
#include <utility>

#include "engine/presearch/requests/reporter_windows.h"
#include "engine/scoring/used_peaks.h"
#include "storage/formula/mass_keys.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

using NominalPeak = PresearchQuery::NominalPeak;

/// Losses are indexed plus 1, and a loss of 0 says nothing.
constexpr std::int64_t kLeastIndexedLoss = 2;
// Shared by nominal_keys and molecular_ion_peak, so the region's peaks and its ion pass the same
// floor whatever minimum abundance the query sets.
constexpr std::int32_t kMolecularRegionAbundance = 140;

/// Among keys of equal weight, those that come first under `tie_break` are the stronger.
template <typename Compare = std::greater<>>
PresearchKeys strongest(PresearchKeys keys, std::size_t count, Compare tie_break = {}) {
  // The minimum is taken before the cast, so a count of SIZE_MAX means all keys and does not turn
  // negative.
  const auto end = keys.begin() + static_cast<std::ptrdiff_t>(std::min(count, keys.size()));
  // The default tie-break puts the higher value first: of 50 and 80 with equal weights, 80 wins
  // the last free place. Without a rule for ties the choice would be left to the library, since
  // partial_sort is not stable.
  std::ranges::partial_sort(keys, end, [&](const PresearchKey& a, const PresearchKey& b) {
    return a.weight != b.weight ? a.weight > b.weight : tie_break(a.value, b.value);
  });
  keys.erase(end, keys.end());
  return keys;
}

Window<std::int64_t> nominal_mz_limits(const SearchOptions& options) {
  return {round_half_up(std::abs(options.min_mz.value)), highest_nominal_mz(options)};
}

// A peak at m/z 100 with abundance 500 weighs 500 in a plain row and 100 x 100 x 500 = 5,000,000
// in a heavy one.
double weight_of(NominalPeak peak, KeyKind kind) {
  const auto mz = static_cast<double>(peak.mz);
  const bool heavy = kind == KeyKind::HeavyPeaks || kind == KeyKind::MolecularRegion;
  return (heavy ? mz * mz : 1.0) * static_cast<double>(peak.abundance);
}

/// The precursor of an MS/MS query stands for the molecular ion of the library spectrum.
void add_as_base_peak(PresearchKeys& keys, std::int64_t mz, KeyKind kind) {
  constexpr std::int64_t kBasePeak = 999;
  // A key already at this m/z goes first, so the precursor leads to one request and not two.
  std::erase_if(keys, [&](const PresearchKey& key) { return key.value == mz; });
  keys.push_back({mz, weight_of({mz, kBasePeak}, kind)});
}

/// The accurate peaks, or else the nominal ones, that are strong enough, reach the low m/z limit
/// and are not excluded as the precursor.
std::vector<AccuratePeak> usable_peaks(const PresearchQuery& query) {
  std::vector<AccuratePeak> peaks = query.accurate;
  double least = query.min_abundance.value;
  if (query.accurate_form == PeakForm::None) {
    for (const auto [mz, abundance] : query.nominal) {
      peaks.push_back({static_cast<double>(mz), static_cast<double>(abundance)});
    }
    least = whole_abundance(query.min_abundance);
  } else if (!query.min_abundance.is_float && least == 1.0) {
    // The integer 1 means every peak, and accurate intensities go below 1.
    least = 0.05;
  }

  // Without the exclusion the tolerance is 0 and the open interval around the precursor is empty,
  // so no peak falls to it. With precursor 500 and tolerance 0.5, a peak at 499.6 goes and one at
  // 499.5 stays. Peaks that the query's constructor set to 0 fail the intensity test for any floor
  // above 0.
  const MsmsOptions& msms = query.options.msms;
  const double precursor = query.precursor();
  const double excluded = msms.exclude_precursor ? mz_tolerance(precursor, msms) : 0.0;
  std::erase_if(peaks, [&](const AccuratePeak& peak) {
    return peak.intensity < least || peak.mz < query.options.min_mz.value ||
           (precursor - excluded < peak.mz && peak.mz < precursor + excluded);
  });
  return peaks;
}

/// The high limit that hosts set by default.
constexpr double kUsualMaxMz = 2000.0;

bool has_binary_peaks(const PresearchQuery& query) {
  return query.accurate_form == PeakForm::Packed || query.accurate_form == PeakForm::Double;
}

Window<double> accurate_mz_limits(const PresearchQuery& query, KeyKind kind) {
  const double given = query.options.max_mz.value;
  // A limit below 1 and the default of 2000 both count as not given and open the range up to the
  // highest indexed mass. A limit of 1500 stands as it is.
  Window<double> limits{0.0, given < 1.0 || given == kUsualMaxMz ? kIndexedMasses.high : given};
  const bool shifted = kind == KeyKind::AccurateOrShifted;
  if (shifted || has_binary_peaks(query)) limits.high = std::min(limits.high, kIndexedMasses.high);
  if (shifted && query.accurate_form != PeakForm::Packed) limits.low = 2.0;
  return limits;
}

PresearchKey accurate_key(const AccuratePeak& peak, PeakForm form, KeyKind kind) {
  if (kind == KeyKind::AccurateOrShifted) {
    // Intensities are compared in steps of 0.05, and the 0.1 keeps a product just under a whole
    // number from losing a step. 3.10 and 3.14 both give 62, a tie that goes to the higher key.
    const auto twentieths = saturate<std::int64_t>(std::floor(peak.intensity * 20.0 + 0.1));
    return {dbl_to_packed_f32(peak.mz), static_cast<double>(twentieths & UINT16_MAX)};
  }
  return {mass_key(peak.mz, form == PeakForm::Packed ? KeyRounding::Nearest : KeyRounding::Up),
          kind == KeyKind::HeavyAccuratePeaks ? peak.intensity * peak.mz : peak.intensity};
}

}  // namespace

PresearchKeys nominal_keys(const PresearchQuery& query, const StrategyRow& row) {
  const SearchOptions& options = query.options;
  const Window<std::int64_t> limits = nominal_mz_limits(options);
  const std::int32_t least = row.kind == KeyKind::MolecularRegion
                                 ? kMolecularRegionAbundance
                                 : whole_abundance(query.min_abundance);
  PresearchKeys keys;
  // The extra place is for the key that add_as_base_peak may append.
  keys.reserve(query.nominal.size() + 1);
  for (const NominalPeak peak : query.nominal) {
    if (limits.contains(peak.mz) && peak.abundance >= least) {
      keys.push_back({peak.mz, weight_of(peak, row.kind)});
    }
  }

  if (row.kind == KeyKind::Losses) {
    std::int64_t weight = options.search_mass;
    if (weight == 0) weight = query.record.mw;
    // With weight 300, a peak at 285 becomes 16, its loss of 15 plus 1. Peaks at 300 and 302
    // become 1 and -1, which the next step drops. Each key keeps the weight of its peak.
    for (PresearchKey& key : keys) key.value = weight + 1 - key.value;
    std::erase_if(keys, [](const PresearchKey& key) { return key.value < kLeastIndexedLoss; });
    // The smaller loss belongs to the higher peak, so ties favour the same peaks here as in a
    // search for peaks.
    return strongest(std::move(keys), row.max_requests, std::less());
  }
  if (options.letter == SearchLetter::MsmsInEi && options.search_mass != 0) {
    add_as_base_peak(keys, options.search_mass, row.kind);
  }
  return strongest(std::move(keys), row.max_requests);
}

PresearchKeys peak_and_loss_keys(const PresearchQuery& query, const StrategyRow& row,
                                 std::int64_t weight) {
  constexpr std::int64_t kHighestMz = 3999;
  constexpr std::int64_t kLeastAbundance = 5;
  // The cap is weight - 1: for weight 300 it is 299, whose loss key 300 + 1 - 299 = 2 is the least
  // that is indexed. A weight of 0 gives a window from 1 to -1, and so no keys.
  const Window<std::int64_t> limits{1, std::min(kHighestMz, weight + 1 - kLeastIndexedLoss)};
  PresearchKeys keys;
  for (const NominalPeak peak : query.nominal) {
    if (limits.contains(peak.mz) && peak.abundance >= kLeastAbundance) {
      keys.push_back({peak.mz, weight_of(peak, row.kind)});
    }
  }
  return strongest(std::move(keys), row.max_requests);
}

std::optional<NominalPeak> molecular_ion_peak(const PresearchQuery& query) {
  constexpr std::int64_t kClusterWidth = 3;
  const Window<std::int64_t> limits = nominal_mz_limits(query.options);
  std::optional<NominalPeak> best;
  // The walk starts at the last peak and relies on the peaks being in ascending order of m/z.
  for (const NominalPeak peak : query.nominal | std::views::reverse) {
    if (peak.mz > limits.high || peak.abundance < kMolecularRegionAbundance) continue;
    // The first candidate is taken without a look at the low limit, which is why the return tests
    // it. The cluster is measured from the current best and moves down with it.
    if (best && (peak.mz < limits.low || peak.mz < best->mz - kClusterWidth)) break;
    // After a peak of abundance 200 at 302, one at 300 needs at least 301 to replace it, and the
    // walk then goes on down to 297.
    if (!best || peak.abundance > best->abundance * 3 / 2) best = peak;
  }
  return best && best->mz > limits.low ? best : std::nullopt;
}

PresearchKeys split_keys(const PresearchQuery& query, const StrategyRow& row) {
  const double given = query.options.max_mz.value;
  const double max_mz = given < 1.0 ? kUsualMaxMz : given;
  PresearchKeys keys;
  for (const AccuratePeak& peak : usable_peaks(query)) {
    if (peak.mz > max_mz && has_binary_peaks(query)) continue;
    keys.push_back({split_mz_key(peak.mz).steps, peak.intensity});
  }
  return strongest(std::move(keys), row.max_requests);
}

PresearchKeys accurate_keys(const PresearchQuery& query, const StrategyRow& row) {
  // A second pass has nothing to look up without a usable precursor, so the row gets no keys.
  if (query.options.msms.second_pass() && query.precursor() < 2.0) return {};
  const Window<double> limits = accurate_mz_limits(query, row.kind);
  PresearchKeys keys;
  for (const AccuratePeak& peak : usable_peaks(query)) {
    if (!limits.contains(peak.mz) || !fits_packed_f32(peak.mz)) continue;
    const PresearchKey key = accurate_key(peak, query.accurate_form, row.kind);
    if (row.kind == KeyKind::AccuratePeaks ||
        !in_reporter_window(static_cast<std::uint32_t>(key.value))) {
      keys.push_back(key);
    }
  }
  // heavy_accurate_requests skips keys near the precursor and needs the weaker ones to fill their
  // places.
  const std::size_t wanted = row.kind == KeyKind::HeavyAccuratePeaks ? SIZE_MAX : row.max_requests;
  return strongest(std::move(keys), wanted);
}

}  // namespace radida::engine
