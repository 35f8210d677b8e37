// Which peaks and losses of a spectrum each nominal peak index lists it under.
#include "maintenance/peaks/peak_selection.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ranges>
#include <utility>

namespace radida::maintenance {
namespace {

/// Both ends belong to it.
struct Range {
  std::uint32_t low;
  std::uint32_t high;
  constexpr bool contains(std::uint32_t value) const { return low <= value && value <= high; }
};

constexpr Range kIndexedMz{0, 1999};
/// A first key that begins with m/z 0 would announce another format of the index.
constexpr Range kProductMz{1, 3999};
constexpr Range kAnyValue{0, UINT32_MAX};
constexpr Range kSmallLosses{0, 64};

constexpr std::uint32_t kMinAbundance = 5;
constexpr std::uint32_t kMinMw = 2;

// Abundances 5 to 14 go to bucket 0, 15 to 24 to bucket 1, and 999 to bucket 99. The abundance
// must be at least kMinAbundance, or the subtraction wraps.
PeakFeature by_abundance(std::uint32_t value, std::uint32_t abundance) {
  constexpr std::uint32_t kBucketWidth = 10;
  return {static_cast<std::uint16_t>(value),
          static_cast<std::uint8_t>((abundance - kMinAbundance) / kBucketWidth)};
}

struct Candidate {
  std::uint32_t value;
  std::uint64_t weight;
};

/// Of equal weights, the candidate that comes last ranks first.
PeakFeatures top_sixteen(std::vector<Candidate> candidates) {
  constexpr std::size_t kRanks = 16;
  // Weights 50, 80, 80 in this order give the last 80 bucket 16, the first 80 bucket 15 and the 50
  // bucket 14. The sort must be stable for ties to fall that way.
  std::ranges::stable_sort(candidates, {}, &Candidate::weight);
  PeakFeatures features;
  for (const Candidate& candidate : std::views::reverse(candidates)) {
    // The walk goes from heavy to light, so nothing after a zero weight counts. Fewer than sixteen
    // candidates leave the low buckets unused, and bucket 0 is not given out.
    if (candidate.weight == 0 || features.size() == kRanks) break;
    features.push_back({static_cast<std::uint16_t>(candidate.value),
                        static_cast<std::uint8_t>(kRanks - features.size())});
  }
  return features;
}

template <typename Weight>
PeakFeatures top_peaks(PeakSpan peaks, Range mz_range, Weight weight_of) {
  std::vector<Candidate> candidates;
  for (const NominalPeak& peak : peaks) {
    // Filtered before the ranking, so that a peak outside the range takes no rank from one inside.
    if (mz_range.contains(peak.mz)) candidates.push_back({peak.mz, weight_of(peak)});
  }
  return top_sixteen(std::move(candidates));
}

PeakFeatures top_losses(PeakSpan peaks, std::uint32_t mw, Range mz_range, Range loss_range) {
  if (mw < kMinMw) return {};
  std::vector<Candidate> candidates;
  for (const auto [mz, abundance] : peaks) {
    // With m/z below the MW the subtraction cannot wrap, and the loss is at least 1.
    if (mz < mw && abundance >= kMinAbundance && mz_range.contains(mz) &&
        loss_range.contains(mw - mz)) {
      // Listed one higher than the loss: MW 180 and m/z 162 give value 19, where
      // select_small_losses gives 18.
      candidates.push_back({mw - mz + 1, abundance});
    }
  }
  return top_sixteen(std::move(candidates));
}

std::uint64_t abundance_of(const NominalPeak& peak) { return peak.abundance; }

}  // namespace

PeakFeatures select_all_peaks(PeakSpan peaks, std::uint32_t /*mw*/) {
  constexpr std::uint32_t kOnePercent = 10;
  PeakFeatures features;
  for (const auto [mz, abundance] : peaks) {
    if (kIndexedMz.contains(mz) && abundance >= kOnePercent) {
      features.push_back(by_abundance(mz, abundance));
    }
  }
  return features;
}

// Walks down from the highest m/z and measures each peak against the strongest so far. Take a MW
// of 200 and peaks 215:90, 200:250, 198:100, 197:130, 196:240. 215 is kept; 200 resets the
// strongest, is kept and becomes the anchor; 198 is below half of 250 and skipped; 197 is kept;
// 196 lies more than 3 below the anchor and ends the walk.
PeakFeatures select_high_mass_peaks(PeakSpan peaks, std::uint32_t mw) {
  constexpr std::uint32_t kNoise = 2;
  constexpr std::uint32_t kAnchorAbundance = 100;
  constexpr std::uint32_t kClusterWidth = 3;

  PeakFeatures features;
  std::uint32_t strongest = 0;
  bool within_mw = false;
  // The walk ends with the cluster of the first strong peak that can belong to the molecule.
  std::optional<std::uint32_t> anchor;
  for (const auto [mz, abundance] : std::views::reverse(peaks)) {
    if (!kIndexedMz.contains(mz)) continue;
    // Impurities above the molecular weight must not overshadow the molecule.
    if (mz <= mw && !std::exchange(within_mw, true)) strongest = 0;
    if (abundance <= kNoise || abundance < strongest / 3) continue;
    strongest = std::max(strongest, abundance);
    if (anchor && mz + kClusterWidth < *anchor) break;
    if (anchor && abundance < strongest / 2) continue;
    if (!anchor && within_mw && abundance > kAnchorAbundance) anchor = mz;
    // Abundances 3 and 4 pass the noise test but lie below what by_abundance can take, so they are
    // raised into bucket 0.
    features.push_back(by_abundance(mz, std::max(abundance, kMinAbundance)));
  }
  return features;
}

PeakFeatures select_small_losses(PeakSpan peaks, std::uint32_t mw) {
  if (mw < kMinMw) return {};
  PeakFeatures features;
  for (const auto [mz, abundance] : peaks) {
    // A peak at the MW itself counts as a loss of 0.
    if (mz <= mw && kSmallLosses.contains(mw - mz) && abundance >= kMinAbundance) {
      features.push_back(by_abundance(mw - mz, abundance));
    }
  }
  return features;
}

PeakFeatures select_strongest_peaks(PeakSpan peaks, std::uint32_t /*mw*/) {
  return top_peaks(peaks, kIndexedMz, abundance_of);
}

PeakFeatures select_weightiest_peaks(PeakSpan peaks, std::uint32_t /*mw*/) {
  // The product is formed in 64 bits, because at m/z 1999 an abundance above 1074 would pass 32.
  return top_peaks(peaks, kIndexedMz,
                   [](const NominalPeak& peak) { return abundance_of(peak) * peak.mz * peak.mz; });
}

PeakFeatures select_product_peaks(PeakSpan peaks, std::uint32_t /*mw*/) {
  return top_peaks(peaks, kProductMz, abundance_of);
}

PeakFeatures select_strongest_losses(PeakSpan peaks, std::uint32_t mw) {
  constexpr Range kLosses{1, 3998};
  return top_losses(peaks, mw, kAnyValue, kLosses);
}

PeakFeatures select_rebuilt_losses(PeakSpan peaks, std::uint32_t mw) {
  // Here the MW is what bounds the listed value, at 9998 - 1 + 1 = 9998, as the loss has no limit
  // of its own.
  constexpr std::uint32_t kMaxMw = 9998;
  return mw > kMaxMw ? PeakFeatures{} : top_losses(peaks, mw, kProductMz, kAnyValue);
}

}  // namespace radida::maintenance
