// How far the outcome of a Cl/Br analysis can be trusted.
#pragma once

#include <array>
#include <cstdint>

#include "chem/halogens/analysis.h"

namespace radida::chem {

/// Four percentages that are fixed for each kind of outcome; -1 where there is no figure.
using ClBrReliability = std::array<std::int32_t, 4>;

ClBrReliability reliability_of(const ClBrAnalysis& analysis);

}  // namespace radida::chem
