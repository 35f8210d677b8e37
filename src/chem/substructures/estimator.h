// The substructure estimate: which structural features the query compound is likely to have,
// judged by those of its best hits in the main library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "chem/substructures/model.h"
#include "isam/instance.h"
#include "platform/file.h"

namespace radida::chem {

/// Later hits have no vote.
inline constexpr std::size_t kMaxVotingHits = 25;

struct VotingHit {
  std::uint32_t id = 0;  ///< in the main library
  std::int32_t match_factor = 0;
};

/// In percent: positive for presence, negative for likely absence.
using SubstructureValues = std::array<std::int32_t, kSubstructureCount>;

/// Keeps the main library's file of substructure flags open between estimates.
class SubstructureEstimator {
 public:
  /// `isam` must outlive it.
  explicit SubstructureEstimator(isam::Instance& isam) : isam_(isam) {}

  /// The hits come best first. Nothing when the model or the index in `main_folder` cannot be
  /// read; without the flags file no hit has a vote.
  std::optional<SubstructureValues> estimate_substructures(std::string_view main_folder,
                                                           std::span<const VotingHit> hits);

  /// Must be called before the main folder changes.
  void close() { flags_file_.reset(); }

 private:
  isam::Instance& isam_;
  std::optional<platform::File> flags_file_;
};

}  // namespace radida::chem
