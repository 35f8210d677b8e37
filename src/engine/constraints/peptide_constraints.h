// Constraints on a peptide's charge and sequence.
#pragma once

#include <cstdint>

#include "engine/constraints/peptide_pattern.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

/// Both bounds belong to it. The default one is not in force.
struct IntRange {
  std::int32_t low = INT32_MIN;
  std::int32_t high = INT32_MAX;

  bool is_open() const { return low == INT32_MIN && high == INT32_MAX; }
  bool contains(std::int64_t value) const { return low <= value && value <= high; }
};

struct PeptideConstraints {
  IntRange charge;
  IntRange mobile_protons;  ///< the charge less the R, K and H residues
  IntRange length;
  PeptidePattern pattern;

  bool needs_sequence() const {
    return !mobile_protons.is_open() || !length.is_open() || !pattern.empty();
  }
  bool empty() const { return charge.is_open() && !needs_sequence(); }

  /// Takes the sequence from the spectrum's tags or name.
  bool check_peptide_constraints(const SpectrumRecord& spectrum) const;
};

}  // namespace radida::engine
