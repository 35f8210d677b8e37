// Strategies: which features of the query each kind of search looks up, and how strictly.
#pragma once

#include <cstdint>
#include <span>

#include "engine/presearch/requests/key_request.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

enum class KeyKind : std::uint8_t {
  Peaks,               ///< by abundance
  HeavyPeaks,          ///< by abundance x (m/z)^2
  MolecularRegion,     ///< the strong ones among the heavy peaks, and the molecular ion
  PrecursorPeaks,      ///< peaks of spectra with the query's precursor
  AccuratePeaks,       ///< by intensity
  AccurateOrShifted,   ///< accurate peaks, each found as itself or as a loss
  HeavyAccuratePeaks,  ///< by intensity x m/z, without reporter ions and the precursor
  PeaksAndLosses,      ///< nominal peaks, each counted as itself and as a loss
  Losses,              ///< from the molecular weight, by abundance
};

/// One round of a presearch: its requests are counted from zero, and it adds the best spectra.
struct StrategyRow {
  KeyKind kind;
  std::size_t max_requests;
  int rank_depth;        ///< without slack: how far below the strongest a library peak may rank
  int rank_slack;        ///< how far its rank may be from that of the query's peak
  std::uint32_t target;  ///< the number of candidates to aim for

  /// For the query's feature at that place in the order of strength, from 0.
  RankWindow rank_window(std::size_t place) const;
};

struct Strategy {
  std::span<const StrategyRow> rows;
  Features needs{};  ///< a library without all of these takes no part
};

Strategy choose_strategy(const SearchOptions& options);

}  // namespace radida::engine
