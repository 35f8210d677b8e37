// From an alignment to the sums, weighted intensities and matches of a pass.
#include "msms/matching/aligned_pairs.h"

#include <cmath>

namespace radida::msms {
namespace {

/// Runs of this many peaks keep their weightless ends.
constexpr Index kLongRun = 64;

// Each match adds one set of sums to the pass and marks its peaks and its bin there. What the
// recorder is made from must outlive it.
class Recorder {
 public:
  Recorder(const Comparison& comparison, const Weighting& weighting,
           std::span<const RootedWeight> weights, Pass& pass)
      : bins_(comparison.bins()), weighting_(weighting), weights_(weights), pass_(pass) {}

  void record_single(Match match) {
    LibraryPeak& peak = pass_.peaks[match.first];
    const RootedWeight weight = weights_[match.first];
    const double intensity = bins_[match.bin].intensity;
    const bool damped = weighting_.is_damped(peak.mz);
    // Damping enters the product by its root but the library side by its full factor, since the
    // product is a root over both sides. The query side is not damped.
    const double product = weight.root * weight.root * std::sqrt(intensity * peak.intensity) *
                           (damped ? kRootOfDoubtful : 1.0);
    const double library = peak.intensity * loss_factor(peak) * weight.factor;
    pass_.count({product, intensity * weight.factor, library, match}, intensity, peak.intensity,
                weighting_.scheme);
    peak.weighted = peak.intensity * weight.factor * loss_factor(peak);
    peak.matched = true;
    take_bin(match, weight.factor, peak.weighted);
  }

  void record_run(Match run) {
    // This must come first: it also sets the weighted intensities of the peaks, by which the ends
    // are trimmed below.
    const RunSums sums = weigh_run(run);
    const Bin& bin = bins_[run.bin];
    // Intensities 100 and 300 with factors 1 and 0.5 give a mean weight of 250 / 400 = 0.625.
    // Undamped, and with a bin of 400, the product is sqrt(0.625 x 250) x 20 = 250.
    const double product = std::sqrt(sums.mean_weight() * sums.library) * bin.root;
    pass_.count({product, sums.mean_weight() * bin.intensity, sums.library, run}, bin.intensity,
                sums.raw, weighting_.scheme);
    // Trimming changes only the recorded match; the sums above are of the whole run.
    take_bin(run.count < kLongRun ? without_weightless_ends(run) : run, sums.mean_weight(),
             sums.library);
  }

 private:
  struct RunSums {
    double raw = 0.0;
    double weighted = 0.0;
    double library = 0.0;  ///< weighted, and damped near the precursor

    double mean_weight() const { return weighted / raw; }
  };

  double loss_factor(const LibraryPeak& peak) const {
    return weighting_.is_damped(peak.mz) ? kDoubtful : 1.0;
  }

  RunSums weigh_run(Match run) {
    RunSums sums;
    for (Index index = run.first; index < run.first + run.count; ++index) {
      LibraryPeak& peak = pass_.peaks[index];
      if (peak.is_ignored()) continue;
      const double weighted = peak.intensity * weights_[index].factor;
      peak.weighted = weighted * loss_factor(peak);
      peak.matched = true;
      sums.raw += peak.intensity;
      sums.weighted += weighted;
      sums.library += peak.weighted;
    }
    return sums;
  }

  // One peak stays even if it is weightless, and so do weightless peaks between others: 0, 5, 0,
  // 7, 0 becomes 5, 0, 7.
  Match without_weightless_ends(Match run) const {
    while (run.count > 1 && pass_.peaks_of(run).back().weighted == 0.0) --run.count;
    for (; run.count > 1 && pass_.peaks[run.first].weighted == 0.0; --run.count) ++run.first;
    return run;
  }

  void take_bin(Match match, double weight, double library) {
    const double query = bins_[match.bin].intensity * weight;
    pass_.bins[match.bin] = {.weighted = query, .matched = true};
    // The bin is marked as matched even where a side weighs nothing, but such a pair is not
    // listed.
    if (query != 0.0 && library != 0.0) pass_.matches.push_back(match);
  }

  std::span<const Bin> bins_;
  const Weighting& weighting_;
  std::span<const RootedWeight> weights_;
  Pass& pass_;
};

}  // namespace

void record_alignment(const Comparison& comparison, const Weighting& weighting,
                      std::span<const Match> alignment, std::span<const RootedWeight> weights,
                      Pass& pass) {
  Recorder recorder(comparison, weighting, weights, pass);
  for (const Match& match : alignment) {
    // A lone peak is not an ignored one, for the aligner makes no row for those. A run may span
    // some, which weigh_run() passes over.
    if (match.count == 1) {
      recorder.record_single(match);
    } else {
      recorder.record_run(match);
    }
  }
  pass.link_matches();
}

}  // namespace radida::msms
