// The tables of Cl/Br reliability values.
#include "chem/halogens/reliability.h"

namespace radida::chem {
namespace {

using enum ClBrMessage;

// Turns a finished analysis into four fixed figures. Without messages, the counts of chlorine and
// bromine pick a row of the first table, or the catch-all for mixtures. With messages, the counts
// pick one of four outcomes, and the message picks the pair within it, while an analysis that
// found no halogen has one pair for all messages.
struct ClearOutcome {
  // Both bounds are inclusive and apply to each element separately: {0, 4} to {0, 8} covers four
  // to eight bromines without chlorine.
  Halogens least;
  Halogens most;
  ClBrReliability reliability;
};

constexpr ClearOutcome kClearOutcomes[] = {
    {{0, 0}, {0, 0}, {99, 0, 0, 0}},    {{0, 1}, {0, 1}, {87, 94, 0, 90}},
    {{0, 2}, {0, 2}, {93, 98, 0, 97}},  {{0, 3}, {0, 3}, {69, 95, 0, 93}},
    {{0, 4}, {0, 8}, {69, 98, 0, 93}},  {{1, 0}, {1, 0}, {86, 91, 91, 0}},
    {{2, 0}, {2, 0}, {86, 95, 94, 0}},  {{3, 0}, {3, 0}, {82, 98, 97, 0}},
    {{4, 0}, {7, 0}, {90, 98, 98, 0}},  {{8, 0}, {8, 0}, {85, 98, 98, 0}},
    {{1, 1}, {1, 1}, {71, 0, 0, 0}},    {{1, 2}, {1, 2}, {50, 98, 75, 83}},
    {{2, 1}, {2, 1}, {50, 98, 94, 58}},
};
// For mixtures without a row, such as two chlorines with two bromines.
constexpr ClBrReliability kOtherMixture = {6, 92, 60, 46};

/// An outcome with messages has only the first two values.
constexpr ClBrReliability doubted(std::int32_t first, std::int32_t second) {
  return {first, second, -1, -1};
}

/// By the one message that there is.
struct DoubtedOutcome {
  // The tables below are filled by position, so a change in the order of these fields must be made
  // there too.
  ClBrReliability small_abundance;
  ClBrReliability low_score;
  ClBrReliability peak_above;
  ClBrReliability unconfirmed;
  ClBrReliability other_message;
  ClBrReliability several_messages;
};

constexpr ClBrReliability kDoubtedAbsence = doubted(98, 2);
constexpr DoubtedOutcome kOneBromine = {doubted(52, 80), doubted(29, 43), doubted(8, 12),
                                        doubted(68, 75), doubted(0, 0),   doubted(4, 4)};
constexpr DoubtedOutcome kOneChlorine = {doubted(49, 55), doubted(14, 17), doubted(23, 26),
                                         doubted(71, 74), doubted(0, 0),   doubted(6, 6)};
constexpr DoubtedOutcome kTwoChlorines = {doubted(63, 79), doubted(39, 59), doubted(15, 20),
                                          doubted(53, 60), doubted(0, 0),   doubted(6, 6)};
constexpr DoubtedOutcome kOtherCounts = {doubted(3, 15), doubted(3, 15), doubted(1, 3),
                                         doubted(3, 15), doubted(1, 3),  doubted(1, 3)};

ClBrReliability clear_reliability(Halogens halogens) {
  for (const ClearOutcome& row : kClearOutcomes) {
    // The rows don't overlap, so their order has no effect on the result.
    if (row.least.is_within(halogens) && halogens.is_within(row.most)) return row.reliability;
  }
  return kOtherMixture;
}

const DoubtedOutcome& doubted_outcome(Halogens halogens) {
  if (halogens == Halogens{.bromines = 1}) return kOneBromine;
  if (halogens == Halogens{.chlorines = 1}) return kOneChlorine;
  // The last case also takes mixtures, such as one chlorine with one bromine.
  return halogens == Halogens{.chlorines = 2} ? kTwoChlorines : kOtherCounts;
}

}  // namespace

ClBrReliability reliability_of(const ClBrAnalysis& analysis) {
  if (analysis.messages.empty()) return clear_reliability(analysis.halogens);
  // Must come before the lookup, which would file a count of zero under kOtherCounts.
  if (analysis.halogens.count() == 0) return kDoubtedAbsence;

  const DoubtedOutcome& outcome = doubted_outcome(analysis.halogens);
  // Several messages share one pair, whichever they are. Past this line there is exactly one, so
  // the first key decides.
  if (analysis.messages.size() > 1) return outcome.several_messages;
  switch (analysis.messages.begin()->first) {
    case SmallAbundance:
      return outcome.small_abundance;
    case LowScore:
      return outcome.low_score;
    case PeakAbove:
      return outcome.peak_above;
    case Unconfirmed:
      return outcome.unconfirmed;
    default:
      return outcome.other_message;
  }
}

}  // namespace radida::chem
