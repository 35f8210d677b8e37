// The Cl/Br analysis: how many chlorine and bromine atoms the isotope clusters of an
// electron-ionization spectrum show.
//
// Every cluster is compared with every pattern (hypothesis.h), the matches are linked by losses of
// halogen (evidence.h), and the lower clusters then speak for or against the highest (support.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "chem/halogens/pattern.h"
#include "storage/spectrum/record.h"

namespace radida::chem {

/// Reasons to doubt the counts. The values are the codes that hosts see.
enum class ClBrMessage : std::uint8_t {
  UnexplainedCluster = 0,
  SmallAbundance = 1,
  LowScore = 3,
  PeakAbove = 4,
  PossibleClusters = 5,
  Unconfirmed = 6,
  NoHighCluster = 7,
};

struct ClBrAnalysis {
  Halogens halogens;                            ///< of the highest cluster
  std::map<ClBrMessage, std::string> messages;  ///< with their texts
};

ClBrAnalysis run_clbr_analysis(const SpectrumRecord& spectrum);

}  // namespace radida::chem
