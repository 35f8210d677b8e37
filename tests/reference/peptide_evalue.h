// The match probability of a peptide comparison, worked out a second time and apart from the
// library: how likely a random spectrum hits as many ion positions, and with peaks as strong.
#pragma once

#include <cstdint>
#include <vector>

namespace radida::reference {

enum class Series : std::uint8_t { None, Y, B };

struct QueryPeak {
  double mz = 0;
  double intensity = 0;
  Series series = Series::None;
  int position = 0;  ///< 0-based, within its series
};

struct PeptideMatch {
  std::vector<QueryPeak> peaks;  ///< every query peak from the lowest usable m/z on
  int length = 0;                ///< residues, which is also the positions of each series
  double mass = 0;               ///< over which random peaks fall: the nominal molecular weight
};

/// In (0, 1]; 0 or not a number only for a degenerate mass.
double match_probability(const PeptideMatch& match);

/// The stored "E-Omssa" value: log10 of the probability, or 0 when it is not above 0.
double log_evalue(const PeptideMatch& match);

/// What the probability multiplies a peptide's replicate score by.
double replicate_factor(double probability);

}  // namespace radida::reference
