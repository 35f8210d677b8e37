// Constraints on single peaks.
#include "engine/constraints/peak_constraints.h"

#include <algorithm>
#include <cmath>

namespace radida::engine {
namespace {

/// In any other peak mode the bounds are percentages of the first constraint's peak.
constexpr std::uint32_t kPercentOfBasePeak = 1;

// The values are the letters in the constraint block. Any other letter is looked up like a plain
// peak, but meets_kind then refuses the peak that was found.
enum class PeakKind : char { Peak = 'N', Loss = 'L', MolecularIon = 'M', Rank = 'R' };

struct PeakRule {
  PeakKind kind;
  std::uint32_t mz;  ///< of a Loss: below the molecular weight
  // For a Rank the two bounds are ranks; for the other kinds they are percentages.
  std::uint32_t low;
  std::uint32_t high;

  bool spans(std::uint32_t value) const { return low <= value && value <= high; }
};

PeakRule rule_at(const radida_constraints& block, int i) {
  return {static_cast<PeakKind>(block.peak_letters[i]), block.peak_mz[i], block.peak_low[i],
          block.peak_high[i]};
}

std::optional<int> find_peak(const SpectrumRecord& spectrum, const PeakRule& rule) {
  // With a molecular weight of 200, a loss of 18 is sought at 182.
  const std::uint32_t mz = rule.kind == PeakKind::Loss ? spectrum.mw - rule.mz : rule.mz;
  for (int peak = 0; peak < spectrum.num_peaks; ++peak) {
    if (spectrum.mz[peak] == mz) return peak;
  }
  return std::nullopt;
}

/// 1 for the base peak. Of equally strong peaks the heavier ranks first.
std::uint32_t abundance_rank(const SpectrumRecord& spectrum, int peak) {
  const std::uint32_t abundance = spectrum.abundance[peak];
  std::uint32_t rank = 1;
  for (int other = 0; other < spectrum.num_peaks; ++other) {
    const std::uint32_t rival = spectrum.abundance[other];
    // Peaks are stored by rising m/z, so a higher index is a heavier peak. Abundances 999, 500,
    // 500 get the ranks 1, 3, 2, and no rank occurs twice.
    if (rival > abundance || (rival == abundance && other > peak)) ++rank;
  }
  return rank;
}

/// Whether the peak is a prominent one of the heaviest cluster up to the molecular weight.
bool is_molecular_ion_peak(const SpectrumRecord& spectrum, std::uint32_t target_mz) {
  constexpr std::uint32_t kClusterWidth = 3;
  constexpr std::uint32_t kAnchorAbundance = 100;
  std::uint32_t strongest = 0;
  std::optional<std::uint32_t> anchor_mz;
  bool above_weight = true;
  // Walks down from the heaviest peak and stops below the target. With a weight of 200 and a peak
  // of 400 at 200, a peak of 300 at 198 qualifies. One of 150 there passes the test for a third
  // (133) but not the one for half (200).
  for (int peak = spectrum.num_peaks - 1; peak >= 0 && spectrum.mz[peak] >= target_mz; --peak) {
    const std::uint32_t mz = spectrum.mz[peak];
    const std::uint32_t abundance = spectrum.abundance[peak];
    if (above_weight && mz <= spectrum.mw) {
      above_weight = false;
      // Peaks above the molecular weight must not make those at or below it look weak, so the
      // comparison starts afresh.
      strongest = 0;
    }
    if (abundance < strongest / 3) continue;
    strongest = std::max(strongest, abundance);
    // The anchor is the first peak at or below the weight that is strong enough. Anything more
    // than kClusterWidth below it is outside the cluster, and so is the target if it has not come
    // by then.
    if (anchor_mz && *anchor_mz > mz + kClusterWidth) return false;
    if (anchor_mz && abundance < strongest / 2) continue;
    if (!anchor_mz && !above_weight && abundance > kAnchorAbundance) anchor_mz = mz;
    if (mz == target_mz) return true;
  }
  return false;
}

bool meets_kind(const SpectrumRecord& spectrum, int peak, const PeakRule& rule,
                bool abundance_fits) {
  switch (rule.kind) {
    case PeakKind::Peak:
    case PeakKind::Loss:
      return abundance_fits;
    case PeakKind::MolecularIon:
      return abundance_fits && is_molecular_ion_peak(spectrum, spectrum.mz[peak]);
    case PeakKind::Rank:
      // The rank alone decides; abundance_fits is ignored.
      return rule.spans(abundance_rank(spectrum, peak));
  }
  return false;
}

/// With bounds in percent of the base peak. Two bounds of 0 ask for a plain peak to be absent.
bool check_peak_constraint(const SpectrumRecord& spectrum, int peak, const PeakRule& rule) {
  // An abundance of 4 rounds to 0 percent and would lie within bounds of 0 and 0, so a forbidden
  // peak has to be refused explicitly.
  const bool forbidden = rule.high == 0 && rule.kind != PeakKind::MolecularIon;
  // Abundances are in tenths of a percent of the base peak, and halves round up: 45 gives 5, 44
  // gives 4.
  const std::uint32_t percent = (spectrum.abundance[peak] + 5) / 10;
  return meets_kind(spectrum, peak, rule, !forbidden && rule.spans(percent));
}

/// With bounds in units of `one_percent`, widened to all that would round to them.
bool check_scaled_peak_constraint(const SpectrumRecord& spectrum, int peak, const PeakRule& rule,
                                  double one_percent) {
  // With a reference of 500, one percent is 5. Bounds of 20 and 40 then give 97.5, raised to 98,
  // and an exclusive end of 203, so 98 to 202 pass. The 0.499999 keeps out an exact half, which
  // would round up to the next percent.
  const double least = (rule.low - 0.5) * one_percent;
  const double low = least < 0.5 ? 0.0 : std::ceil(least);
  const double end = rule.high == 0 ? 0.0 : std::floor((rule.high + 0.499999) * one_percent) + 1.0;
  const double abundance = spectrum.abundance[peak];
  return meets_kind(spectrum, peak, rule, low <= abundance && abundance < end);
}

int absolute_misses(const radida_constraints& block, const SpectrumRecord& spectrum) {
  int misses = 0;
  for (int i = 0; i < block.peak_count; ++i) {
    const PeakRule rule = rule_at(block, i);
    const std::optional<int> peak = find_peak(spectrum, rule);
    // A missing peak counts as 0 percent and so meets a rule whose lower bound is 0.
    if (!(peak ? check_peak_constraint(spectrum, *peak, rule) : rule.low == 0)) ++misses;
  }
  return misses;
}

std::optional<int> relative_misses(const radida_constraints& block,
                                   const SpectrumRecord& spectrum) {
  const PeakRule first = rule_at(block, 0);
  const std::optional<int> reference = find_peak(spectrum, first);
  // The first rule supplies the scale for the others, so failing it rejects the spectrum whatever
  // number of misses is allowed. It is itself measured against the base peak.
  if (!reference || !check_peak_constraint(spectrum, *reference, first)) return std::nullopt;
  const double one_percent = spectrum.abundance[*reference] / 100.0;
  if (one_percent == 0.0) return std::nullopt;

  int misses = 0;
  for (int i = 1; i < block.peak_count; ++i) {
    const PeakRule rule = rule_at(block, i);
    const std::optional<int> peak = find_peak(spectrum, rule);
    // Here a missing peak meets a rule only if the upper bound is 0; absolute_misses looks at the
    // lower one.
    if (!(peak ? check_scaled_peak_constraint(spectrum, *peak, rule, one_percent) : rule.high == 0))
      ++misses;
  }
  return misses;
}

}  // namespace

std::optional<int> count_peak_misses(const radida_constraints& block,
                                     const SpectrumRecord& spectrum) {
  // Also keeps relative_misses from reading a first rule that the block does not have.
  if (block.peak_count <= 0) return 0;
  const std::optional<int> misses = block.peak_mode == kPercentOfBasePeak
                                        ? absolute_misses(block, spectrum)
                                        : relative_misses(block, spectrum);
  // Nothing means rejected, while a number is the count of tolerated misses: with 1 allowed, one
  // miss returns 1 and two return nothing.
  if (misses && *misses > 0 && *misses > block.allowed_misses) return std::nullopt;
  return misses;
}

}  // namespace radida::engine
