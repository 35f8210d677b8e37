// Greedy matching.
#include "msms/matching/greedy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace radida::msms {
namespace {

constexpr BinNumber kOutOfReach = std::numeric_limits<BinNumber>::max();

/// kOutOfReach for an index outside the bins that take part, those from `first` on.
BinNumber distance_to(std::span<const Bin> bins, Index first, Index bin, BinNumber number) {
  const bool exists = bin >= first && bin < static_cast<Index>(bins.size());
  return exists ? std::abs(bins[bin].number - number) : kOutOfReach;
}

void pair_up(const Comparison& comparison, const Weighting& weighting, Match match, Pass& pass) {
  LibraryPeak& peak = pass.peaks[match.first];
  const double intensity = comparison.bins()[match.bin].intensity;
  const double weight = weighting.matched_weight(peak.annotation, peak.mz);
  const double query = intensity * weight;
  const double library = weighting.damped(peak.intensity, peak.mz) * weight;
  const MatchedPair pair{std::sqrt(query * library), query, library, match};
  pass.count(pair, intensity, peak.intensity, weighting.scheme);
  if (pair.product != 0.0) pass.matches.push_back(match);
  pass.pairings.push_back(match);
  pass.bins[match.bin] = {.weighted = query, .matched = true};
  peak.weighted = library;
  peak.matched = true;
}

}  // namespace

void GreedyMatcher::accumulate_matches(const Comparison& comparison, const Weighting& weighting,
                                       double lowest_mz, Pass& pass, MzCells::View reached) {
  const BinNumber reach = comparison.axis().reach();
  // Held here: each pair stored could alias the comparison's fields.
  const std::span<const Bin> bins = comparison.bins();
  const auto first = static_cast<Index>(comparison.first_bin);
  // Tries the bins at the seeker's distance: the stronger free one wins, the upper among equals.
  const auto try_nearest = [&](Seeker& seeker) {
    Index best = kNone;
    const auto consider = [&](Index& bin, Index step) {
      if (distance_to(bins, first, bin, seeker.number) != seeker.distance) return;
      if (!pass.bins[bin].matched &&
          (best == kNone || bins[bin].intensity >= bins[best].intensity)) {
        best = bin;
      }
      bin += step;
    };
    consider(seeker.below, -1);
    consider(seeker.above, +1);
    return best;
  };

  const auto is_done = [reach](const Seeker& seeker) { return seeker.distance > reach; };
  place_seekers(comparison, lowest_mz, pass, reached);
  if (bins.size() <= comparison.first_bin) return;

  for (; !seekers_.empty(); std::erase_if(seekers_, is_done)) {
    const BinNumber nearest = std::ranges::min(seekers_, {}, &Seeker::distance).distance;
    for (Seeker& seeker : seekers_) {
      if (seeker.distance != nearest) continue;
      if (const Index bin = try_nearest(seeker); bin == kNone) {
        measure(bins, first, seeker);
      } else {
        pair_up(comparison, weighting, {bin, seeker.peak, 1}, pass);
        seeker.distance = kOutOfReach;
      }
    }
  }
  std::ranges::sort(pass.matches, {}, &Match::bin);
  pass.link_matches();
}

void GreedyMatcher::measure(std::span<const Bin> bins, Index first, Seeker& seeker) {
  seeker.distance = std::min(distance_to(bins, first, seeker.below, seeker.number),
                             distance_to(bins, first, seeker.above, seeker.number));
}

void GreedyMatcher::place_seekers(const Comparison& comparison, double lowest_mz, const Pass& pass,
                                  MzCells::View reached) {
  seekers_.clear();
  const std::size_t first = comparison.first_bin;
  const std::span<const Bin> bins = comparison.bins().subspan(first);
  if (bins.empty()) return;
  // Copies, which no seeker stored can alias, so that each peak need not read them anew.
  const BinAxis axis = comparison.axis();
  const std::span<const BinNumber> numbers = comparison.binned.numbers();
  const std::span<const LibraryPeak> peaks = pass.peaks;
  const BinNumber reach = axis.reach();
  // Peaks beyond the ends of the query would find no bin within reach.
  const BinNumber lowest = bins.front().number - reach;
  const BinNumber highest = bins.back().number + reach;
  for (Index index = 0; index < static_cast<Index>(peaks.size()); ++index) {
    const double mz = peaks[index].mz;
    // The cells mark every m/z that some bin's reach holds, also of bins before the first.
    if (mz < lowest_mz || !reached.may_hold(mz)) continue;
    const BinNumber number = axis.bin(mz);
    if (number < lowest || number > highest) continue;
    // As measure() would find it: the bin below has a lower number, the one above none lower.
    const std::size_t above = first_not_below(numbers, number, first);
    const BinNumber below_distance = above > first ? number - numbers[above - 1] : kOutOfReach;
    const BinNumber above_distance = above < numbers.size() ? numbers[above] - number : kOutOfReach;
    const BinNumber distance = std::min(below_distance, above_distance);
    if (distance > reach) continue;
    const auto bin = static_cast<Index>(above);
    seekers_.push_back({index, number, bin - 1, bin, distance});
  }
}

}  // namespace radida::msms
