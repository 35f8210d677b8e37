// An upper bound of a library spectrum's match factor.
#include "msms/scoring/score_bound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include "msms/scoring/combined_score.h"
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
/// The most that a matched peak's strength may reach in each class, rounded up: damping raises its
/// weighted intensity to the strongest's over kLeastRebalance at most, and the strength is the
/// fourth root of the fraction. A class measures the peak by that same damped fraction, so no
/// middling peak is stronger than the fourth root of kWhollyMajor, and no noise one than that of
/// kMostNoise, however it was damped.
constexpr double kGreatestMajorStrength = 1.0746;
constexpr double kGreatestMiddleStrength = 0.6688;
constexpr double kGreatestNoiseStrength = 0.2341;
/// What the coverage bound gathers of one intensity class.
struct ClassBound {
  double weight;
  double greatest_strength;  ///< of a peak that the class holds in part
  double others;             ///< the most peaks that the others may add to it
  double peaks = 0.0;        ///< the unreached peaks' memberships, the least for any strongest
  double strength = 0.0;     ///< and those times their strengths
};
/// A lone pair of base peaks is cut to the next peaks, which are 5 % weaker at most.
constexpr double kLeastLonePairCut = 0.95;

/// Covers the rounding of the sums here and in the scoring, which are relative to the totals.
constexpr double kRelativeSlack = 1e-9;
constexpr double kScoreSlack = 1e-7;  ///< in percent

/// Greatest when the count is: as the scoring grants it for so many matched peaks.
double greatest_confidence(std::size_t peaks) {
  // The few counts below enough are worked out once.
  static const std::array<double, kEnoughPeaks> below_enough = [] {
    std::array<double, kEnoughPeaks> each{0.3};
    for (std::size_t count = 1; count < kEnoughPeaks; ++count) {
      each[count] = std::log(static_cast<double>(count)) * 0.355 + 0.364;
    }
    return each;
  }();
  return peaks < kEnoughPeaks ? below_enough[peaks] : 1.0;
}

double share_of(double part, double rest) { return part > 0.0 ? part / (part + rest) : 0.0; }

/// The first index from `start` up to `size` for which `before` fails, or `size`, where `before`
/// holds for all indexes ahead of some point and for none after it. It looks near `start` first,
/// and then ever further.
template <typename Before>
std::size_t first_from_near(std::size_t start, std::size_t size, Before before) {
  if (start >= size || !before(start)) return start;
  // before(below) throughout.
  std::size_t below = start;
  std::size_t step = 1;
  while (below + step < size && before(below + step)) {
    below += step;
    step *= 2;
  }
  std::size_t end = std::min(below + step, size);
  while (end - below > 1) {
    const std::size_t middle = below + (end - below) / 2;
    (before(middle) ? below : end) = middle;
  }
  return end;
}

/// Which of the library's peaks the unmatched sum takes, once they stay unmatched. It copies what
/// it reads of the comparison, the same for all its peaks, so that a loop over them keeps it at
/// hand.
class UnmatchedSum {
 public:
  explicit UnmatchedSum(const Comparison& comparison)
      : low_mz_(comparison.low_mz), intensity_floor_(comparison.settings.intensity_floor) {}

  bool takes(const LibraryPeak& peak) const {
    return peak.in_range && peak.mz >= low_mz_ && !peak.is_ignored() && peak.series == kNoSeries &&
           peak.intensity > intensity_floor_;
  }

  /// The intensity of a peak that can pair only where it stands, if the sum takes it once it
  /// stays unmatched: the pass's strongest is no weaker, matched or not. 0 for any other.
  double staying_intensity(const LibraryPeak& peak, bool stays) const {
    return stays && takes(peak) ? peak.intensity : 0.0;
  }

 private:
  double low_mz_;
  double intensity_floor_;
};

using ClassBounds = std::array<ClassBound, 3>;  ///< major, middling and noise

/// Adds the unreached peaks' least memberships, and those times their strengths, to the classes,
/// and their greatest weights to `weight`, for a strongest peak anywhere from `least_strongest` to
/// `most_strongest`.
void add_unreached(std::span<const double> unreached, double least_strongest, double most_strongest,
                   ClassBounds& classes, double& weight) {
  // As the classes take a peak, with a share of the strongest.
  struct Place {
    std::array<double, 3> memberships;
    double strength;
  };
  const auto place = [](double relative) {
    const double major = major_membership(relative);
    const double noise = noise_membership(relative);
    return Place{{major, 1.0 - major - noise, noise}, fourth_root(relative)};
  };
  const bool is_known = most_strongest <= least_strongest;
  // Most peaks are middling at either end, and the least strength is at the most strongest.
  const double least_middling = kMostNoise * most_strongest;
  const double most_middling = kLeastMajor * least_strongest;
  for (const double intensity : unreached) {
    if (intensity >= least_middling && intensity <= most_middling) {
      classes[1].peaks += 1.0;
      classes[1].strength += fourth_root(intensity / most_strongest);
      weight += kMiddleWeight;
      continue;
    }
    // Each membership and each membership times the strength rises and then falls, if at all,
    // as the share grows, so that its least lies at one end of the shares.
    const Place low = place(intensity / most_strongest);
    if (is_known) {
      // Both ends are the same.
      for (std::size_t i = 0; i < classes.size(); ++i) {
        classes[i].peaks += low.memberships[i];
        classes[i].strength += low.memberships[i] * low.strength;
        weight += classes[i].weight * low.memberships[i];
      }
      continue;
    }
    const Place high = place(intensity / least_strongest);
    for (std::size_t i = 0; i < classes.size(); ++i) {
      classes[i].peaks += std::min(low.memberships[i], high.memberships[i]);
      classes[i].strength +=
          std::min(low.memberships[i] * low.strength, high.memberships[i] * high.strength);
      weight += classes[i].weight * high.memberships[i];
    }
  }
}

/// The most membership of each class for a peak whose damped weighted intensity is at most
/// `relative` of the strongest: the major one grows with the share; the middling one is whole from
/// kMostNoise up to kLeastMajor, and less only where the noise one must be more; and nothing bounds
/// the share from below, so a peak may be noise at any.
std::array<double, 3> most_memberships(double relative) {
  return {major_membership(relative),
          relative > kLeastMajor ? 1.0 : 1.0 - noise_membership(relative), 1.0};
}

/// Each class loses the unreached share of its strength, which the reached peaks shrink the least
/// when they are all matched, each in the class as far and as strong as its own bound and the
/// class allow (unmatched, they only add to what is unmatched). For the most they can shrink it,
/// the strongest join first, each as long as it is stronger than the class's mean so far (a weaker
/// one would raise the share, and so would each after it), and no more of them than the class can
/// take. `reached` is by falling relative.
double least_loss(const ClassBounds& classes, std::span<const ReachedPeak> reached) {
  double lost = 0.0;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const ClassBound& each = classes[i];
    if (each.strength <= 0.0) continue;
    double peaks = each.peaks;
    double strength = each.strength;
    double room = each.others;
    for (const ReachedPeak& peak : reached) {
      const double greatest = std::min(each.greatest_strength, peak.greatest_strength);
      if (room <= 0.0 || greatest * peaks <= strength) break;
      const double joining =
          std::min(room, static_cast<double>(peak.entries) * most_memberships(peak.relative)[i]);
      peaks += joining;
      strength += joining * greatest;
      room -= joining;
    }
    lost += each.weight * each.strength * peaks / strength;
  }
  return lost;
}

/// The peaks in their order, as they are or as the lines give them.
std::span<const LibraryPeak> peaks_of(std::span<const LibraryPeak> peaks) { return peaks; }
LinePeakCursor peaks_of(const SettledLines& lines) { return LinePeakCursor(lines); }
/// No fewer than peaks_of() gives.
std::size_t most_peaks(std::span<const LibraryPeak> peaks) { return peaks.size(); }
std::size_t most_peaks(const SettledLines& lines) { return lines.mzs.size(); }

const LibraryPeak& as_peak(const LibraryPeak& peak) { return peak; }
/// The peak itself, but for its place in the record, which the bound never reads.
LibraryPeak as_peak(const LinePeak line) {
  return {.mz = line.mz, .intensity = line.intensity, .in_range = line.in_range};
}

}  // namespace

bool can_bound_score(const Settings& settings, const Query& query) {
  return settings.scheme == Scheme::None && !settings.hybrid && !settings.dynamic_programming &&
         settings.intensity_floor == 0.0 && !query.damps_losses;
}

ScoreBound::ScoreBound(const BinnedSpectrum& query)
    : query_bins_(query), mz_reach_(query.axis().reach()) {
  const std::span<const Bin> bins = query.bins();
  if (bins_rise_with_mz(query.axis())) {
    for (const BinNumber number : query.numbers()) {
      reach_mzs_.push_back({least_mz_in_bin(query.axis(), number - mz_reach_),
                            least_mz_in_bin(query.axis(), number + mz_reach_ + 1)});
    }
    // The cells tell the m/z that no query bin reaches. Where the lowest bin's reach takes in 0,
    // that bin may also hold an m/z below 0, which is searched by its bin, and the query has no
    // cells, which say that every m/z may pair; elsewhere an m/z below 0 lies below the cells.
    // (No pass pairs an m/z below 0, for the query's windows begin above 0, but the bound is the
    // same as where it searched every m/z.)
    if (std::ranges::all_of(reach_mzs_, [](const MzInterval& at) { return at.from > 0.0; })) {
      reach_cells_ = MzCells(reach_mzs_);
    }
  }
  double strongest = 0.0;
  for (const Bin& bin : bins) strongest = std::max(strongest, bin.intensity);
  intensity_below_.assign(bins.size() + 1, 0.0);
  load_.assign(bins.size(), 0.0);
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
  return bound_peaks(comparison, peaks);
}

double ScoreBound::of(const Comparison& comparison, const SettledLines& lines) {
  return bound_peaks(comparison, lines);
}

template <typename Peaks>
double ScoreBound::bound_peaks(const Comparison& comparison, const Peaks& peaks) {
  const Settings& settings = comparison.settings;
  const Query& query = comparison.query;
  // Such a query's unmatched bins may be explained by the library's precursor window.
  if (!query.precursor.is_known() && comparison.exclusion.exists()) {
    last_ = {.bound = 100.0};
    return 100.0;
  }

  const double mass =
      settings.second_pass ? mass_difference(query.precursor, comparison.precursor) : 0.0;
  const bool halves = settings.second_pass && comparison.precursor.absolute_charge() >= 2 &&
                      query.precursor.absolute_charge() >= 2;
  stretches_.clear();
  unreached_count_ = 0;
  reached_.clear();
  // The shifts are the same for every peak, and so is the loop that looks them up.
  const LibrarySums library =
      !settings.second_pass ? sum_library<Shifts::Unshifted>(comparison, peaks, mass)
      : halves              ? sum_library<Shifts::ShiftedAndHalved>(comparison, peaks, mass)
                            : sum_library<Shifts::Shifted>(comparison, peaks, mass);
  return finish(settings, comparison.first_bin, library);
}

template <ScoreBound::Shifts kShifts, typename Peaks>
ScoreBound::LibrarySums ScoreBound::sum_library(const Comparison& comparison, const Peaks& peaks,
                                                double mass) {
  // What the loop reads of the comparison is copied first, as its stores into the vectors might
  // otherwise be taken to change it.
  const BinnedSpectrum& bins = comparison.binned;
  const std::size_t first_bin = comparison.first_bin;
  const BinNumber reach = comparison.axis().reach();
  const MzCells::View cells = cells_for(bins, reach).view();
  const bool by_mz = looks_up_by_mz(bins, reach);
  const UnmatchedSum unmatched(comparison);
  const double half_mass = mass / 2;
  // Room for every peak to stay unreached, made before the loop so that it stores without a
  // check; the sums are kept in locals, which no store can be taken to overwrite.
  if (unreached_.size() < most_peaks(peaks)) unreached_.resize(most_peaks(peaks));
  double* const unreached = unreached_.data();
  std::size_t unreached_count = 0;
  double reached_sum = 0.0;
  double unreached_sum = 0.0;
  std::size_t others = 0;
  double staying = 0.0;
  // Each peak adds its intensity to the matched side once for every shift at which it can pair:
  // where it stands, and each time its shifted or doubly charged copy moves a share of it.
  std::array<Cursor, 3> cursors{};
  for (const auto& each : peaks_of(peaks)) {
    const LibraryPeak& peak = as_peak(each);
    const auto reaches = [&](double mz, Cursor& cursor) {
      return cells.may_hold(mz) &&
             reach_peak(bins, first_bin, reach, by_mz, mz, cursor, peak.intensity);
    };
    const int unshifted = static_cast<int>(reaches(peak.mz, cursors[0]));
    int shifts = unshifted;
    if constexpr (kShifts != Shifts::Unshifted) {
      // The m/z as the second pass computes them, so that they fall into the same bins.
      const int charge = peak.annotation.charge;
      shifts +=
          static_cast<int>(reaches(peak.mz + (charge > 1 ? mass / charge : mass), cursors[1]));
      if constexpr (kShifts == Shifts::ShiftedAndHalved) {
        shifts += static_cast<int>(reaches(peak.mz + half_mass, cursors[2]));
      }
    }
    // The primary pass holds each peak in range, and in the merged pass a copy at most for each
    // shift at which it pairs.
    if (shifts > 0) {
      const std::size_t entries = (peak.in_range ? 1 : 0) + (shifts - unshifted);
      reached_sum += shifts * peak.intensity;
      others += entries;
      reached_.push_back({.entries = entries});
      staying = std::max(staying, unmatched.staying_intensity(peak, shifts == unshifted));
    } else if (unmatched.takes(peak)) {
      unreached_sum += peak.intensity;
      unreached[unreached_count++] = peak.intensity;
    }
  }
  unreached_count_ = unreached_count;
  return {.reached = reached_sum, .unreached = unreached_sum, .others = others, .staying = staying};
}

bool ScoreBound::reach_peak(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach,
                            bool by_mz, double mz, Cursor& cursor, double intensity) {
  if (!reach_from(bins, first_bin, reach, by_mz, mz, cursor)) return false;
  stretches_.back().intensity = intensity;
  stretches_.back().peak = reached_.size();
  return true;
}

double ScoreBound::of_fragments(const Settings& settings, const Query& query,
                                const LibraryFragments& library) {
  reaching_.reset();
  const std::optional<std::size_t> unmatched_from = fragments_unmatched_from(query);
  if (!unmatched_from) return 100.0;
  const BinnedSpectrum& bins = query_bins_;
  const Precursor precursor = Precursor::of_stored_value(library.precursor_mz, library.charge);
  const double mass = settings.second_pass ? mass_difference(query.precursor, precursor) : 0.0;
  const bool halves = settings.second_pass && precursor.absolute_charge() >= 2 &&
                      query.precursor.absolute_charge() >= 2;
  const BinNumber reach = bins.axis().reach();
  stretches_.clear();
  std::array<Cursor, 3> cursors{};
  const MzCells::View cells = cells_for(bins, reach).view();
  const bool by_mz = looks_up_by_mz(bins, reach);
  const auto reach_at = [&](double mz, Cursor& cursor) {
    if (cells.may_hold(mz)) reach_from(bins, 0, reach, by_mz, mz, cursor);
  };
  for (const double mz : library.mzs) {
    reach_at(mz, cursors[0]);
    if (settings.second_pass) {
      reach_at(mz + mass, cursors[1]);
      if (halves) reach_at(mz + mass / 2, cursors[2]);
    }
  }
  reaching_ = stretches_.size();
  return finish(settings, *unmatched_from, std::nullopt);
}

std::optional<std::size_t> ScoreBound::fragments_unmatched_from(const Query& query) {
  // Without the query's precursor the library's window may explain unmatched bins.
  if (!query.precursor.is_known()) return std::nullopt;
  // Where the comparison begins depends on the library spectrum's first usable peak, unless the
  // host set a lowest m/z: then it begins no later than there or at the query's first peak.
  const double option = query.low_option.exact;
  if (option == 0.0) return std::nullopt;
  if (!latest_first_bin_) {
    const double latest_start = std::max(query.first_mz.exact, -option);
    latest_first_bin_ = query_bins_.first_with_centre(lower_edge(latest_start, query_bins_.axis()));
  }
  return latest_first_bin_;
}

ScoreBound::Reach ScoreBound::reached_bins(double mz, Reach near) const {
  // As reach_from_mz() finds them from the first bin. Its search may begin at `near` where every
  // bin before that ends at or below the m/z.
  const std::size_t size = reach_mzs_.size();
  if (mz < reach_mzs_.front().from || mz >= reach_mzs_.back().until) return {};
  const bool after_near = near.low > 0 && near.low < size && reach_mzs_[near.low - 1].until <= mz;
  const std::size_t low = first_from_near(after_near ? near.low : 0, size,
                                          [&](std::size_t i) { return reach_mzs_[i].until <= mz; });
  std::size_t high = low;
  while (high < size && reach_mzs_[high].from <= mz) ++high;
  return {low, high};
}

double ScoreBound::of_reached(const Settings& settings, const Query& query,
                              std::span<const Reach> reached) {
  reaching_.reset();
  const std::optional<std::size_t> unmatched_from = fragments_unmatched_from(query);
  if (!unmatched_from) return 100.0;
  reaching_ = reached.size();
  stretches_.resize(reached.size());
  for (std::size_t i = 0; i < reached.size(); ++i) {
    stretches_[i] = {.low = reached[i].low, .high = reached[i].high};
  }
  return finish(settings, *unmatched_from, std::nullopt);
}

double ScoreBound::finish(const Settings& settings, std::size_t unmatched_from,
                          std::optional<LibrarySums> library) {
  // Each shifted or unshifted peak is paired with one bin at most.
  const std::size_t pairs = stretches_.size();
  // Only the coverage's bound reads the stretches in their order beyond their union, and only
  // where the library's side is known.
  const QuerySide side = query_side(unmatched_from, library.has_value());
  const std::size_t matched_bins = std::min(side.bins, pairs);
  if (matched_bins == 0) {
    last_ = {};
    return 0.0;
  }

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
  const std::size_t peaks = matched_bins + (may_agree ? 1 : 0);
  const double dot_product = std::min(cosine, 1.0);
  last_ = {.peaks = peaks, .dot_product = dot_product, .library = library};
  return score(last_, 1.0);
}

double ScoreBound::with_coverage() {
  if (!last_.library) return last_.bound;
  // The coverage is the query's matched fraction, which is at most 1, to the eighth, times the
  // library's to the seven eighths.
  const double fraction = std::min(library_matched_fraction(*last_.library), 1.0);
  // Where the library's side may be wholly matched, the bound is the one that finish() gave.
  if (fraction == 1.0) return last_.bound;
  return score(last_, std::pow(fraction, 0.875));
}

double ScoreBound::score(Last& last, double covered) {
  const double peaks = static_cast<double>(last.peaks);
  last.bound = 100.0 * greatest_confidence(last.peaks) *
                   discounted(last.dot_product, covered, peaks) * (1.0 + kRelativeSlack) +
               kScoreSlack;
  return last.bound;
}

double ScoreBound::library_matched_fraction(const LibrarySums& library) {
  const std::span<const double> unreached(unreached_.data(), unreached_count_);
  if (unreached.empty()) return 1.0;
  // The strongest weighted peak of the pass, which the classes measure the others by, is at least
  // each unreached one and each that stays where it stands, and at most what one bin can take of
  // the reached ones.
  const double least_strongest = std::max(*std::ranges::max_element(unreached), library.staying);
  const double most_strongest = std::max(least_strongest, most_in_one_bin());
  const double others = static_cast<double>(library.others);
  // Together the other peaks weigh no more than the reached intensity, and one whose damped
  // weighted intensity is a fraction of the least strongest weighs no less than kLeastRebalance
  // of that fraction before.
  const auto at_most_above = [&](double fraction) {
    return std::min(others, std::floor(library.reached * (1.0 + kRelativeSlack) /
                                       (fraction * kLeastRebalance * least_strongest)));
  };
  const double major_others = at_most_above(kLeastMajor);

  ClassBounds classes{{{kMajorWeight, kGreatestMajorStrength, major_others},
                       {kMiddleWeight, kGreatestMiddleStrength, at_most_above(kLeastMiddle)},
                       {1.0, kGreatestNoiseStrength, others}}};
  // Each reached peak's peaks and copies weigh no more than one bin within its reach can take, nor
  // than the strongest, which is no less than the least strongest; damping lifts them by
  // 1 / kLeastRebalance at most. They are ordered in a copy, as the stretches name the reached
  // peaks by their places.
  joining_.clear();
  std::ranges::copy_if(reached_, std::back_inserter(joining_),
                       [](const ReachedPeak& peak) { return peak.entries > 0; });
  std::ranges::sort(joining_, std::ranges::greater{}, &ReachedPeak::most_in_a_bin);
  double reached_weight = 0.0;
  for (ReachedPeak& peak : joining_) {
    peak.relative = std::min(peak.most_in_a_bin / least_strongest, 1.0) * (1.0 + kRelativeSlack) /
                    kLeastRebalance;
    peak.greatest_strength = fourth_root(peak.relative);
    // The weight grows with the share, as the major membership takes from the middling one, and
    // that from the noise one.
    const double major = major_membership(peak.relative);
    const double noise = noise_membership(peak.relative);
    reached_weight += static_cast<double>(peak.entries) *
                      (kMajorWeight * major + kMiddleWeight * (1.0 - major - noise) + noise);
  }
  // The weights of the mean: the unreached peaks weigh the most for the least strongest, and the
  // others the most as major and else as middling, and no more than their own shares allow.
  double weight = std::min(kMajorWeight * major_others + kMiddleWeight * (others - major_others),
                           reached_weight);
  add_unreached(unreached, least_strongest, most_strongest, classes, weight);
  const double lost = least_loss(classes, joining_);
  return weight > 0.0 ? 1.0 - lost / weight * (1.0 - kRelativeSlack) + kRelativeSlack : 1.0;
}

double ScoreBound::most_in_one_bin() {
  for (const Stretch& stretch : stretches_) {
    for (std::size_t bin = stretch.low; bin < stretch.high; ++bin) load_[bin] += stretch.intensity;
  }
  double most = 0.0;
  for (const Stretch& stretch : stretches_) {
    const auto begin = load_.begin() + static_cast<std::ptrdiff_t>(stretch.low);
    const auto end = load_.begin() + static_cast<std::ptrdiff_t>(stretch.high);
    const double in_reach = *std::max_element(begin, end);
    double& peak_most = reached_[stretch.peak].most_in_a_bin;
    peak_most = std::max(peak_most, in_reach);
    most = std::max(most, in_reach);
  }
  for (const Stretch& stretch : stretches_) {
    std::fill(load_.begin() + static_cast<std::ptrdiff_t>(stretch.low),
              load_.begin() + static_cast<std::ptrdiff_t>(stretch.high), 0.0);
  }
  return most + kRelativeSlack * most;
}

const MzCells& ScoreBound::cells_for(const BinnedSpectrum& bins, BinNumber reach) const {
  return &bins == &query_bins_ && reach == mz_reach_ ? reach_cells_ : unmarked_cells_;
}

bool ScoreBound::looks_up_by_mz(const BinnedSpectrum& bins, BinNumber reach) const {
  return &bins == &query_bins_ && reach == mz_reach_ && !reach_mzs_.empty();
}

/// The greedy matching pairs a peak only with a bin from the first compared one on whose number is
/// within its reach.
bool ScoreBound::reach_from(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach,
                            bool by_mz, double mz, Cursor& cursor) {
  if (first_bin >= bins.numbers().size()) return false;
  if (by_mz && std::isfinite(mz) && (mz >= 0.0 || reach_mzs_[first_bin].from > 0.0)) {
    return reach_from_mz(first_bin, mz, cursor);
  }
  return reach_from_bin(bins, first_bin, reach, mz, cursor);
}

bool ScoreBound::reach_from_bin(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach,
                                double mz, Cursor& cursor) {
  const std::span<const BinNumber> numbers = bins.numbers();
  const std::int64_t number = bins.axis().bin(mz);
  // Most peaks lie beyond both ends of the compared bins, where no search is needed.
  if (number + reach < numbers[first_bin] || number - reach > numbers.back()) return false;
  const BinNumber lowest = number - reach;
  // What the last search of the shift found bounds this one from below when its m/z was lower.
  const std::size_t from = lowest >= cursor.lowest ? std::max(cursor.found, first_bin) : first_bin;
  const std::size_t low =
      first_from_near(from, numbers.size(), [&](std::size_t i) { return numbers[i] < lowest; });
  cursor = {lowest, std::numeric_limits<double>::infinity(), low};
  // A window holds few bins, if any.
  std::size_t high = low;
  while (high < numbers.size() && numbers[high] <= number + reach) ++high;
  if (low == high) return false;
  stretches_.push_back({low, high});
  return true;
}

/// The same by the least m/z of the bins within reach of each query bin, for a finite m/z. One
/// below 0 lies in a bin no higher than that of 0, and so reaches nothing when 0 does not.
bool ScoreBound::reach_from_mz(std::size_t first_bin, double mz, Cursor& cursor) {
  const std::size_t size = reach_mzs_.size();
  if (mz < reach_mzs_[first_bin].from || mz >= reach_mzs_.back().until) return false;
  const std::size_t from = mz >= cursor.mz ? std::max(cursor.found, first_bin) : first_bin;
  const std::size_t low =
      first_from_near(from, size, [&](std::size_t i) { return reach_mzs_[i].until <= mz; });
  cursor = {std::numeric_limits<BinNumber>::max(), mz, low};
  std::size_t high = low;
  while (high < size && reach_mzs_[high].from <= mz) ++high;
  if (low == high) return false;
  stretches_.push_back({low, high});
  return true;
}

ScoreBound::QuerySide ScoreBound::query_side(std::size_t first_bin, bool keeps_order) {
  // Their union is the same in any order of those that begin together, so stretches already in
  // order need no sort unless that order is kept for later.
  if (keeps_order || !std::ranges::is_sorted(stretches_, {}, &Stretch::low)) {
    std::ranges::sort(stretches_, {}, &Stretch::low);
  }
  QuerySide side;
  double reached_above_noise = 0.0;
  const auto add = [&](Stretch stretch) {
    side.bins += stretch.high - stretch.low;
    side.reached += intensity_below_[stretch.high] - intensity_below_[stretch.low];
    reached_above_noise += above_noise_below_[stretch.high] - above_noise_below_[stretch.low];
  };
  if (!stretches_.empty()) {
    Stretch open = stretches_.front();
    for (const Stretch stretch : std::span(stretches_).subspan(1)) {
      if (stretch.low <= open.high) {
        open.high = std::max(open.high, stretch.high);
        continue;
      }
      add(open);
      open = stretch;
    }
    add(open);
  }
  const std::size_t end = intensity_below_.size() - 1;
  const std::size_t first = std::min(first_bin, end);
  side.unreached = intensity_below_[end] - intensity_below_[first] - side.reached;
  side.unreached_above_noise =
      above_noise_below_[end] - above_noise_below_[first] - reached_above_noise;
  return side;
}

}  // namespace radida::msms
