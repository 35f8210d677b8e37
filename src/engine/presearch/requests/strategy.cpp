// The strategy tables.
#include "engine/presearch/requests/strategy.h"

#include <algorithm>

namespace radida::engine {
namespace {

using enum KeyKind;
using Rows = std::span<const StrategyRow>;

// Kind, most requests, rank depth, rank slack, candidate target.
constexpr StrategyRow kShortHybrid[] = {
    {HeavyPeaks, 8, 8, 7, 50},       {HeavyPeaks, 14, 14, 0, 100},
    {PeaksAndLosses, 8, 8, 7, 50},   {PeaksAndLosses, 16, 16, 0, 100},
    {PeaksAndLosses, 8, 16, 0, 100},
};
// Losses and peaks first get four rounds each with the same numbers, and only then are they looked
// up together.
constexpr StrategyRow kHybrid[] = {
    {Losses, 8, 8, 7, 200},         {Losses, 14, 14, 0, 200},
    {Losses, 6, 6, 0, 80},          {Losses, 8, 8, 0, 200},
    {Peaks, 8, 8, 7, 200},          {Peaks, 14, 14, 0, 200},
    {Peaks, 6, 6, 0, 80},           {Peaks, 8, 8, 0, 200},
    {PeaksAndLosses, 6, 5, 0, 200}, {PeaksAndLosses, 14, 14, 6, 200},
};
// The first four rows have the numbers of kSimilarity, applied to losses. The last brings back a
// slack, but a narrow one: the feature at place 7 has its centre at 17 - 7 = 10 and accepts ranks
// 8 to 12.
constexpr StrategyRow kNeutralLoss[] = {
    {Losses, 8, 8, 7, 50}, {Losses, 14, 14, 0, 50}, {Losses, 6, 6, 0, 20},
    {Losses, 8, 8, 0, 50}, {Losses, 8, 8, 2, 50},
};
constexpr StrategyRow kSimilarity[] = {
    {Peaks, 8, 8, 7, 50},
    {Peaks, 14, 14, 0, 50},
    {Peaks, 6, 6, 0, 20},
    {Peaks, 8, 8, 0, 50},
};
// A depth of 16 gives the window 0 to 17, which covers any window that a row with slack can give.
// The last row is thus as lax in rank as the second, but asks for half as many peaks.
constexpr StrategyRow kMsmsInEi[] = {
    {Peaks, 8, 8, 7, 100},
    {Peaks, 16, 16, 0, 200},
    {Peaks, 8, 16, 0, 200},
};
constexpr StrategyRow kQuickIdentity[] = {
    {HeavyPeaks, 8, 8, 7, 100},
};
constexpr StrategyRow kIdentity[] = {
    {HeavyPeaks, 8, 8, 7, 40},
    {HeavyPeaks, 14, 14, 0, 50},
    {MolecularRegion, 5, 6, 0, 40},
    {Peaks, 6, 6, 0, 20},
};
constexpr StrategyRow kShortShiftedMsms[] = {
    {HeavyAccuratePeaks, 8, 8, 7, 50},  {HeavyAccuratePeaks, 14, 14, 0, 100},
    {AccurateOrShifted, 8, 8, 7, 50},   {AccurateOrShifted, 16, 16, 0, 100},
    {AccurateOrShifted, 8, 16, 0, 100},
};
constexpr StrategyRow kShiftedMsms[] = {
    {HeavyAccuratePeaks, 8, 8, 7, 150},  {HeavyAccuratePeaks, 14, 14, 0, 200},
    {AccurateOrShifted, 8, 16, 0, 100},  {AccurateOrShifted, 16, 16, 7, 200},
    {AccurateOrShifted, 8, 8, 7, 100},   {AccurateOrShifted, 8, 8, 3, 100},
    {AccurateOrShifted, 16, 16, 0, 200}, {AccurateOrShifted, 6, 5, 0, 200},
    {AccurateOrShifted, 7, 6, 0, 200},
};
constexpr StrategyRow kShortOpenMsms[] = {
    {AccuratePeaks, 8, 8, 7, 50},
    {AccuratePeaks, 16, 16, 0, 100},
    {AccuratePeaks, 8, 16, 0, 100},
};
constexpr StrategyRow kOpenMsms[] = {
    {AccuratePeaks, 8, 8, 7, 100},
    {AccuratePeaks, 16, 16, 0, 200},
    {AccuratePeaks, 8, 16, 0, 200},
};
// The same numbers as the first two full rows, with half the candidate target.
constexpr StrategyRow kShortPrecursorMsms[] = {
    {PrecursorPeaks, 8, 8, 7, 25},
    {PrecursorPeaks, 14, 14, 0, 25},
};
constexpr StrategyRow kPrecursorMsms[] = {
    {PrecursorPeaks, 8, 8, 7, 50},
    {PrecursorPeaks, 14, 14, 0, 50},
    {PrecursorPeaks, 6, 6, 0, 20},
    {PrecursorPeaks, 8, 8, 0, 50},
};

Rows short_or_full(const SearchOptions& options, Rows short_rows, Rows full_rows) {
  return options.short_presearch ? short_rows : full_rows;
}

Strategy msms_strategy(const SearchOptions& options) {
  // The second pass is tested first and so wins when any precursor is allowed as well. Its rows
  // look up losses, hence the additional feature that a library must have.
  if (options.msms.second_pass()) {
    return {short_or_full(options, kShortShiftedMsms, kShiftedMsms),
            {Feature::PeakEm0, Feature::PeakEm2, Feature::LossEm0}};
  }
  if (options.msms.any_precursor) {
    return {short_or_full(options, kShortOpenMsms, kOpenMsms),
            {Feature::PeakEm0, Feature::PeakEm2}};
  }
  return {short_or_full(options, kShortPrecursorMsms, kPrecursorMsms)};
}

}  // namespace

RankWindow StrategyRow::rank_window(std::size_t place) const {
  constexpr int kStrongest = 16;
  constexpr int kTop = kStrongest + 1;
  // Without slack the place does not matter: a depth of 8 gives the ranks 8 to 17 to every feature
  // of the row.
  if (rank_slack == 0) return {kStrongest - rank_depth, kTop};
  // Ranks fall as places rise, so place 0 is centred on 17 and place 3 on 14. With a slack of 7,
  // place 3 accepts 7 to 17, because 21 is cut to the top.
  const int centre = kTop - static_cast<int>(place);
  return {std::max(centre - rank_slack, 1), std::min(centre + rank_slack, kTop)};
}

// The strategy only refers to its rows, which stay valid because the tables have static storage. A
// letter without a case of its own gets the similarity rows.
Strategy choose_strategy(const SearchOptions& options) {
  // Hosts also spell the identity search this way.
  if (options.letter == SearchLetter{'I'}) return {kIdentity};
  switch (options.letter) {
    case SearchLetter::QuickIdentity:
      return {kQuickIdentity};
    case SearchLetter::Identity:
      return {kIdentity};
    case SearchLetter::Hybrid:
      return {short_or_full(options, kShortHybrid, kHybrid), Feature::LossAm0};
    case SearchLetter::NeutralLoss:
      return {kNeutralLoss};
    case SearchLetter::MsmsInEi:
      return {kMsmsInEi};
    case SearchLetter::Msms:
      return msms_strategy(options);
    default:
      return {kSimilarity};
  }
}

}  // namespace radida::engine
