// The hybrid spectrum.
#include "msms/sharing/merged_pass.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace radida::msms {
namespace {

// Builds the hybrid spectrum from a copy of the unshifted pass. For one match of the shifted pass
// at a time, the competing peaks are gathered, the fractions to move are fitted, the arrivals are
// put into their bins and the originals are reduced. The apportioned marks that this leaves in
// both the shifted and the merged peaks tell later groups what has been divided. Sums and
// strongest peaks are counted after all moves.
constexpr double kNegligible = 0.0001;
/// Less would be reported as 0 %.
constexpr double kLeastReportedShare = 0.005;

/// The unshifted pass ignores these, so only the shifted one can find them missing.
bool is_missing_y_ion(const LibraryPeak& peak) {
  const Annotation& annotation = peak.annotation;
  const bool is_y_isotope = annotation.is_isotope() && !annotation.nonstandard &&
                            annotation.family == IsotopeFamily::GlycanY;
  return !peak.matched && !peak.is_ignored() && (annotation.ion == Ion::GlycanY || is_y_isotope);
}

}  // namespace

Pass& PassMerger::merge(const Comparison& comparison, TwoPasses& passes, ShiftedPeakList* list) {
  // Peaks are only appended to this copy, so an index into the unshifted peaks means the same peak
  // here throughout the merge.
  merged_ = passes.unshifted;
  const auto apportion = [&](Match match) {
    group_.collect_shared_group(match, passes, merged_);
    apportion_shared_intensity(comparison.bins(), passes.shifted, list);
  };
  // Against the direction of the shift, so that a bin's own peak moves on before another arrives.
  const std::vector<Match>& matches = passes.shifted.matches;
  // With matches in ascending order of bins and a positive shift, a peak may go from bin 10 to 20
  // and another from 20 to 30. Going backwards handles 30 first, so bin 20 has given up its own
  // peak before it receives one.
  if (passes.shift < 0.0) {
    std::for_each(matches.begin(), matches.end(), apportion);
  } else {
    std::for_each(matches.rbegin(), matches.rend(), apportion);
  }

  count_matches(comparison, passes.shifted);
  if (comparison.resolves_series()) {
    // Appended after the counting, so these add nothing to the sums.
    std::ranges::copy_if(passes.shifted.peaks, std::back_inserter(merged_.peaks), is_missing_y_ion);
  }
  if (!comparison.settings.hybrid && !resolves_glycans(comparison.settings.scheme)) {
    note_unscored_peaks(comparison);
  }
  if (comparison.settings.dynamic_programming) {
    // New bins got their matches at the end of the vector. Sorting breaks the indexes that the
    // bins hold, so it must follow count_matches, which finds matches through them.
    std::ranges::sort(merged_.matches, {}, &Match::bin);
    merged_.link_matches();
  }
  return merged_;
}

void PassMerger::apportion_shared_intensity(std::span<const Bin> bins, Pass& shifted,
                                            ShiftedPeakList* list) {
  const std::span<const Share> shares = fit_.fit(group_, bins, merged_);
  if (shares.empty()) return;
  // The gathered arrivals belong to one bin at a time; receive_arrivals empties the list before
  // the next bin is gathered.
  for (const Index bin : fit_.other_bins()) {
    for (const Share& share : shares) {
      if (share.other_bin != bin) continue;
      gather_arrivals(share, share.to_other, &SharedPeak::other_peak, shifted);
    }
    receive_arrivals(bin, shifted.bins[bin].weighted);
  }
  for (const Share& share : shares) {
    gather_arrivals(share, share.to_target, &SharedPeak::shifted_peak, shifted);
  }
  const Index target = group_.movable().front().target_bin;
  receive_arrivals(target, shifted.bins[target].weighted);
  // Deducting comes last. Done earlier, it could empty a bin that is also a destination, and
  // receive_arrivals would then replace its peaks instead of letting them grow.
  for (const Share& share : shares) deduct(share, shifted, list);
}

void PassMerger::gather_arrivals(const Share& share, double fraction, Index SharedPeak::*peak,
                                 Pass& shifted) {
  // A share with stays_in_other gets here with to_other at 0, because its other_bin is where it
  // already lies.
  if (fraction <= 0.0) return;
  for (const SharedPeak& shared : share.peaks) {
    arrivals_.push_back({&shifted.peaks[shared.*peak], fraction});
    arrivals_.back().peak->apportioned = true;
  }
}

/// `bin_weight` is the bin's weighted intensity in the shifted pass.
void PassMerger::receive_arrivals(Index bin, double bin_weight) {
  if (arrivals_.empty()) return;
  BinState& state = merged_.bins[bin];
  if (state.match == kNone) {
    state.match = static_cast<Index>(merged_.matches.size());
    merged_.matches.push_back({.bin = bin});
  }
  // Taken after the push_back above, which may move the vector.
  Match& match = merged_.matches[state.match];
  const double intensity = merged_.total(match, &LibraryPeak::intensity);
  const double weighted = merged_.total(match, &LibraryPeak::weighted);

  if (intensity > 0.0 && weighted > 0.0) {
    // The peaks that are there grow by what arrives.
    double added_intensity = 0.0;
    double added_weighted = 0.0;
    for (const auto& [peak, share] : arrivals_) {
      added_intensity += share * peak->intensity;
      added_weighted += share * peak->weighted;
    }
    // With 4 there and 2 arriving, growth is 1.5.
    const double growth = added_weighted / weighted + 1.0;
    for (LibraryPeak& peak : merged_.peaks_of(match)) {
      // The arriving peaks are not stored here; those present keep their proportions. With 100 in
      // the bin and 50 arriving, a peak of 60 becomes 90.
      peak.intensity *= added_intensity / intensity + 1.0;
      peak.weighted *= growth;
    }
    // The mean of both passes' bin weights, by the library weight from each: with growth 1.5, 6
    // here and 9 in the shifted pass give (0.5 * 9 + 6) / 1.5 = 7.
    state.weighted = ((growth - 1.0) * bin_weight + state.weighted) / growth;
  } else {
    // The bin had no peaks, or they have moved on altogether.
    match = {bin, static_cast<Index>(merged_.peaks.size()), static_cast<Index>(arrivals_.size())};
    // The match already points at the end of the peaks, where these copies go. The sources lie in
    // the shifted pass, so they stay valid when the merged vector grows.
    for (const auto& [peak, share] : arrivals_) {
      LibraryPeak& copy = merged_.peaks.emplace_back(*peak);
      copy.intensity *= share;
      copy.weighted *= share;
      copy.matched = true;
    }
    state.weighted = bin_weight;
  }
  arrivals_.clear();
}

void PassMerger::deduct(const Share& share, const Pass& shifted, ShiftedPeakList* list) {
  // Fractions of 0.7 and 0.2 leave the peak a tenth of what it has now, including any growth from
  // arrivals.
  const double moved = std::min(share.to_target + share.to_other, 1.0);
  if (moved < kNegligible) return;
  for (const SharedPeak& shared : share.peaks) {
    LibraryPeak& peak = merged_.peaks[shared.peak];
    if (peak.intensity < kNegligible) continue;
    peak.intensity -= moved * peak.intensity;
    peak.weighted -= moved * peak.weighted;
    peak.apportioned = peak.matched = true;
    if (list == nullptr) continue;
    if (share.to_target >= kLeastReportedShare) {
      list->add_output_peak(shifted.peaks[shared.shifted_peak], share.to_target);
    }
    if (share.to_other > kLeastReportedShare) {
      list->add_output_peak(shifted.peaks[shared.other_peak], share.to_other);
    }
  }
}

void PassMerger::count_matches(const Comparison& comparison, const Pass& shifted) {
  // The copied totals describe the unshifted pass before anything moved.
  merged_.sums = {};
  merged_.top = {};
  // Held in locals: a flag stored into a bin may alias any field, and would make each bin read the
  // vectors and the scheme anew.
  const std::span<BinState> states = merged_.bins;
  const std::span<const Bin> bins = comparison.bins();
  const Scheme scheme = comparison.settings.scheme;
  for (std::size_t index = comparison.first_bin; index < states.size(); ++index) {
    BinState& bin = states[index];
    if (bin.match == kNone) {
      // A bin that only the shifted pass matched, and that got no share, counts for neither side.
      bin.matched = bin.matched || shifted.bins[index].matched;
      continue;
    }
    const Match match = merged_.matches[bin.match];
    double weighted = 0.0;
    double raw = 0.0;
    bool has_counted_peak = false;
    for (const LibraryPeak& peak : merged_.peaks_of(match)) {
      if (peak.is_ignored()) continue;
      weighted += peak.weighted;
      raw += peak.intensity;
      has_counted_peak = true;
    }
    if (has_counted_peak) bin.matched = true;
    // The first value is the geometric mean of both sides: weights of 4 and 9 give 6.
    merged_.count({std::sqrt(bin.weighted * weighted), bin.weighted, weighted, match},
                  bins[index].intensity, raw, scheme);
  }
}

/// Peaks that are accounted for without any weight may still be their spectrum's strongest.
void PassMerger::note_unscored_peaks(const Comparison& comparison) {
  for (std::size_t index = comparison.first_bin; index < merged_.bins.size(); ++index) {
    // Offered with a weight of 0, so only the intensity can make a difference to the strongest
    // peak.
    if (const BinState& bin = merged_.bins[index]; bin.matched && bin.weighted == 0.0) {
      merged_.top.query.offer(0.0, comparison.bins()[index].intensity);
    }
  }
  const double lowest = comparison.axis().window(comparison.low_mz).low;
  for (const LibraryPeak& peak : merged_.peaks) {
    if (peak.mz >= lowest && peak.matched && peak.weighted == 0.0) {
      merged_.top.library.offer(0.0, peak.intensity);
    }
  }
}

}  // namespace radida::msms
