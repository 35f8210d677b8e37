// Motifs that a peptide's sequence must contain or avoid; see docs/constraints.md.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace radida::engine {

enum class PatternError : std::uint8_t { None, Syntax, TooLarge };

/// The residues that may stand at one position of a motif.
struct ResidueSet {
  std::uint32_t letters = 0;  ///< bit 0 is 'A'
  bool complement = false;

  bool contains(char residue) const;
};

struct Motif {
  std::vector<ResidueSet> positions;
  bool at_n_terminus = false;
  bool at_c_terminus = false;
  bool negated = false;
};

class PeptidePattern {
 public:
  /// Every sequence matches it.
  PeptidePattern() = default;

  static Result<PeptidePattern, PatternError> compile_peptide_pattern(std::string_view text);

  bool empty() const { return motifs_.empty(); }

  /// A sequence that is shorter than a motif never matches, even if the motif is negated.
  bool matches(std::string_view sequence) const;

 private:
  std::vector<Motif> motifs_;
};

}  // namespace radida::engine
