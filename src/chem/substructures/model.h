// The fitted model that turns the hits' votes for a substructure into a probability.
// See docs/formats/substructure-files.md.
#pragma once

#include <radida/search.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace radida::chem {

inline constexpr std::size_t kSubstructureCount = RADIDA_SUBSTRUCTURE_COUNT;

/// The votes for a substructure that all hits have.
inline constexpr int kAllVotes = 25;

struct SubstructureFit {
  using Curve = std::array<float, 4>;

  float odds_without_votes = 0;  ///< 0 when absence tells nothing
  float base_rate = 0;           ///< the share of compounds that have it
  Curve presence{};
  Curve absence{};

  /// For 0 to kAllVotes votes: the probability of presence, or down to -1 for likely absence.
  double estimate(int votes) const;
};

/// The fits up to the file's end or its first malformed entry. Nothing when it cannot be read.
std::optional<std::vector<SubstructureFit>> read_substructure_model(std::string_view path);

}  // namespace radida::chem
