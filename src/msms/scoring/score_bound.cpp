// An upper bound of a library spectrum's match factor.
#include "msms/scoring/score_bound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "msms/scoring/intensity_classes.h"
#include "msms/spectra/low_limit.h"
#include "msms/spectra/precursor.h"

namespace radida::msms {
namespace {

/// Damping and evening out scale a pair's weighted intensities by no less than this, and never
/// raise either side by more than its inverse; singling out a lone pair raises less.
constexpr double kLeastRebalance = 0.75;
/// The noise correction is tried only with at least so many matched query bins.
constexpr std::size_t kLeastNoisyMatches = 4;
/// The confidence of a score grows with the matched peaks up to so many.
constexpr std::size_t kEnoughPeaks = 6;
/// A lone pair of base peaks is cut to the next peaks, which are 5 % weaker at most.
constexpr double kLeastLonePairCut = 0.95;

/// Covers the rounding of the sums here and in the scoring, which are relative to the totals.
constexpr double kRelativeSlack = 1e-9;
constexpr double kScoreSlack = 1e-7;  ///< in percent

/// Greatest when the count is: as the scoring grants it for so many matched peaks.
double greatest_confidence(std::size_t peaks) {
  if (peaks < 1) return 0.3;
  if (peaks >= kEnoughPeaks) return 1.0;
  return std::log(static_cast<double>(peaks)) * 0.355 + 0.364;
}

double share_of(double part, double rest) { return part > 0.0 ? part / (part + rest) : 0.0; }

/// The table of first bins has one entry for so many numbers, about a tolerance, so that it stays
/// in the processor's cache; beyond so many entries it would not.
constexpr int kNumbersPerEntryLog2 = 3;
constexpr std::int64_t kMostEntries = std::int64_t{1} << 16;

/// Whether the unmatched sum of the library's peaks takes this one, once it stays unmatched.
bool counts_when_unmatched(const LibraryPeak& peak, const Comparison& comparison) {
  return peak.in_range && peak.mz >= comparison.low_mz && !peak.is_ignored() &&
         peak.series == kNoSeries && peak.intensity > comparison.settings.intensity_floor;
}

}  // namespace

bool can_bound_score(const Settings& settings, const Query& query) {
  return settings.scheme == Scheme::None && !settings.hybrid && !settings.dynamic_programming &&
         settings.intensity_floor == 0.0 && !query.damps_losses;
}

ScoreBound::ScoreBound(const BinnedSpectrum& query) : query_bins_(query) {
  const std::span<const Bin> bins = query.bins();
  const std::span<const BinNumber> numbers = query.numbers();
  if (!numbers.empty() && numbers.size() <= UINT32_MAX && std::ranges::is_sorted(numbers) &&
      (numbers.back() - numbers.front()) >> kNumbersPerEntryLog2 < kMostEntries) {
    const auto entries =
        static_cast<std::size_t>(((numbers.back() - numbers.front()) >> kNumbersPerEntryLog2) + 1);
    first_by_number_.resize(entries);
    std::size_t first = 0;
    for (std::size_t entry = 0; entry < entries; ++entry) {
      const BinNumber number =
          numbers.front() + (static_cast<BinNumber>(entry) << kNumbersPerEntryLog2);
      while (numbers[first] < number) ++first;
      first_by_number_[entry] = static_cast<std::uint32_t>(first);
    }
  }
  double strongest = 0.0;
  for (const Bin& bin : bins) strongest = std::max(strongest, bin.intensity);
  intensity_below_.assign(bins.size() + 1, 0.0);
  above_noise_below_.assign(bins.size() + 1, 0.0);
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const double intensity = bins[i].intensity;
    // No pass's strongest query bin is stronger than the strongest of all, so no bin is more
    // noise to it than to that.
    const double noise = noise_membership(intensity / strongest);
    intensity_below_[i + 1] = intensity_below_[i] + intensity;
    above_noise_below_[i + 1] =
        above_noise_below_[i] + intensity * (1.0 - kNoiseWrittenOff * noise);
  }
}

double ScoreBound::of(const Comparison& comparison, std::span<const LibraryPeak> peaks) {
  const Settings& settings = comparison.settings;
  const Query& query = comparison.query;
  // Such a query's unmatched bins may be explained by the library's precursor window.
  if (!query.precursor.is_known() && comparison.exclusion.exists()) return 100.0;

  const double mass =
      settings.second_pass ? mass_difference(query.precursor, comparison.precursor) : 0.0;
  const bool halves = settings.second_pass && comparison.precursor.absolute_charge() >= 2 &&
                      query.precursor.absolute_charge() >= 2;
  const BinNumber reach = comparison.axis().reach();
  stretches_.clear();
  // Each peak adds its intensity to the matched side once for every shift at which it can pair:
  // where it stands, and each time its shifted or doubly charged copy moves a share of it.
  LibrarySums library;
  for (const LibraryPeak& peak : peaks) {
    const auto reaches = [&](double mz) {
      return reach_from(comparison.first_bin, reach, mz) ? 1 : 0;
    };
    int shifts = reaches(peak.mz);
    if (settings.second_pass) {
      // The m/z as the second pass computes them, so that they fall into the same bins.
      const int charge = peak.annotation.charge;
      shifts += reaches(peak.mz + (charge > 1 ? mass / charge : mass));
      if (halves) shifts += reaches(peak.mz + mass / 2);
    }
    if (shifts > 0) {
      library.reached += shifts * peak.intensity;
    } else if (counts_when_unmatched(peak, comparison)) {
      library.unreached += peak.intensity;
    }
  }
  return finish(settings, comparison.first_bin, library);
}

double ScoreBound::of_fragments(const Settings& settings, const Query& query,
                                const LibraryFragments& library) {
  const BinnedSpectrum& bins = query_bins_;
  // Without the query's precursor the library's window may explain unmatched bins.
  if (!query.precursor.is_known()) return 100.0;
  // Where the comparison begins depends on the library spectrum's first usable peak, unless the
  // host set a lowest m/z: then it begins no later than there or at the query's first peak.
  const double option = query.low_option.exact;
  if (option == 0.0) return 100.0;
  const double latest_start = std::max(query.first_mz.exact, -option);
  const std::size_t latest_first_bin =
      bins.first_with_centre(lower_edge(latest_start, bins.axis()));

  const Precursor precursor = Precursor::of_stored_value(library.precursor_mz, library.charge);
  const double mass = settings.second_pass ? mass_difference(query.precursor, precursor) : 0.0;
  const bool halves = settings.second_pass && precursor.absolute_charge() >= 2 &&
                      query.precursor.absolute_charge() >= 2;
  const BinNumber reach = bins.axis().reach();
  stretches_.clear();
  for (const double mz : library.mzs) {
    reach_from(0, reach, mz);
    if (settings.second_pass) {
      reach_from(0, reach, mz + mass);
      if (halves) reach_from(0, reach, mz + mass / 2);
    }
  }
  return finish(settings, latest_first_bin, std::nullopt);
}

double ScoreBound::finish(const Settings& settings, std::size_t unmatched_from,
                          std::optional<LibrarySums> library) {
  // Each shifted or unshifted peak is paired with one bin at most.
  const std::size_t pairs = stretches_.size();
  const QuerySide side = query_side(unmatched_from);
  const std::size_t matched_bins = std::min(side.bins, pairs);
  if (matched_bins == 0) return 0.0;

  const double slack = kRelativeSlack * intensity_below_.back();
  const double query_matched = side.reached + slack;
  const double query_unmatched = std::max(
      (matched_bins >= kLeastNoisyMatches ? side.unreached_above_noise : side.unreached) - slack,
      0.0);

  // Two bounds of the cosine by Cauchy-Schwarz. The first lets the matched sides grow by all that
  // damping or a lone pair's cut may add to them; without the library's intensities, its side
  // counts as 1.
  const double growth = matched_bins >= 2 ? kLeastRebalance : kLeastLonePairCut;
  double cosine = std::sqrt(share_of(query_matched / growth, query_unmatched));
  if (library) {
    const double library_matched = library->reached * (1.0 + kRelativeSlack);
    const double library_unmatched = library->unreached * (1.0 - kRelativeSlack);
    cosine *= std::sqrt(share_of(library_matched / growth, library_unmatched));
    // The second sets the products, which damping only lowers and a lone pair's cut raises a
    // little, against the unmatched sides alone.
    const double unmatched = query_unmatched * library_unmatched;
    if (unmatched > 0.0) {
      cosine = std::min(cosine,
                        std::sqrt(query_matched * library_matched / unmatched) / kLeastLonePairCut);
    }
  }

  // Precursors that agree count as one more matched peak, but not without annotation in a second
  // pass, nor where any precursor is searched.
  const bool may_agree = !settings.second_pass && !settings.msms.any_precursor;
  const double confidence = greatest_confidence(matched_bins + (may_agree ? 1 : 0));
  return 100.0 * confidence * std::min(cosine, 1.0) * (1.0 + kRelativeSlack) + kScoreSlack;
}

/// The greedy matching pairs a peak only with a bin from the first compared one on whose number is
/// within its reach.
bool ScoreBound::reach_from(std::size_t first_bin, BinNumber reach, double mz) {
  const std::span<const BinNumber> numbers = query_bins_.numbers();
  if (first_bin >= numbers.size()) return false;
  const std::int64_t number = query_bins_.axis().bin(mz);
  // Most peaks lie beyond both ends of the compared bins, where no search is needed.
  if (number + reach < numbers[first_bin] || number - reach > numbers.back()) return false;
  const std::size_t low = first_from(number - reach, first_bin);
  // No bin below `low` can be the end of the stretch.
  const Stretch stretch{low, first_from(number + reach + 1, low)};
  if (stretch.low >= stretch.high) return false;
  stretches_.push_back(stretch);
  return true;
}

/// The first bin from `start` on whose number is not below `number`.
std::size_t ScoreBound::first_from(std::int64_t number, std::size_t start) const {
  const std::span<const BinNumber> numbers = query_bins_.numbers();
  if (first_by_number_.empty()) {
    if (number > std::numeric_limits<BinNumber>::max()) return numbers.size();
    const std::int64_t least = std::numeric_limits<BinNumber>::min();
    return query_bins_.first_with_number(static_cast<BinNumber>(std::max(number, least)), start);
  }
  // Bins ascend by number, so the first from `start` on is the later of `start` and the first of
  // all; that is at or after the first for the lowest number of its entry.
  if (number > numbers.back()) return numbers.size();
  std::size_t first = 0;
  if (number > numbers.front()) {
    first = first_by_number_[static_cast<std::size_t>((number - numbers.front()) >>
                                                      kNumbersPerEntryLog2)];
    while (numbers[first] < number) ++first;
  }
  return std::min(std::max(first, start), numbers.size());
}

ScoreBound::QuerySide ScoreBound::query_side(std::size_t first_bin) {
  std::ranges::sort(stretches_, {}, &Stretch::low);
  QuerySide side;
  double reached_above_noise = 0.0;
  const auto add = [&](Stretch stretch) {
    side.bins += stretch.high - stretch.low;
    side.reached += intensity_below_[stretch.high] - intensity_below_[stretch.low];
    reached_above_noise += above_noise_below_[stretch.high] - above_noise_below_[stretch.low];
  };
  std::optional<Stretch> open;
  for (const Stretch stretch : stretches_) {
    if (open && stretch.low <= open->high) {
      open->high = std::max(open->high, stretch.high);
      continue;
    }
    if (open) add(*open);
    open = stretch;
  }
  if (open) add(*open);
  const std::size_t end = intensity_below_.size() - 1;
  const std::size_t first = std::min(first_bin, end);
  side.unreached = intensity_below_[end] - intensity_below_[first] - side.reached;
  side.unreached_above_noise =
      above_noise_below_[end] - above_noise_below_[first] - reached_above_noise;
  return side;
}

}  // namespace radida::msms
