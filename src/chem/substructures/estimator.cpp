// The substructure estimate. See docs/formats/substructure-files.md for its files.
#include "chem/substructures/estimator.h"

#include <algorithm>
#include <cmath>

#include "base/bytes.h"
#include "base/numbers.h"
#include "platform/path.h"

namespace radida::chem {
namespace {

constexpr std::string_view kModelFile = "fits";
constexpr std::string_view kIndexFile = "subbin.in6";
constexpr std::string_view kFlagsFile = "binsub";

/// A hit that scores so much less than the first weighs half.
constexpr double kHalvingDistance = 75;
/// Keeps the weights finite whatever a host passes.
constexpr double kMostDoublings = 100;
/// Votes are summed in tenths.
constexpr double kTenths = 10;

/// These are never reported.
constexpr std::size_t kSilentSubstructures[] = {245, 317, 318, 319};

struct FlagsRecord {
  static constexpr std::size_t kSize = 96;
  static constexpr std::size_t kFlagsOffset = 28;

  std::array<std::byte, kSize> bytes{};

  bool has(std::size_t substructure) const {
    return (std::to_integer<unsigned>(bytes[kFlagsOffset + substructure / 8]) >> substructure % 8 &
            1U) != 0;
  }
};

/// No flag is set for a spectrum without a whole record. Nothing when reading fails.
std::optional<FlagsRecord> read_flags(isam::Index& index, const platform::File& file,
                                      std::uint32_t id) {
  const isam::Entry entry = index.find(ByteWriter().u32(id).view());
  if (entry.failed()) return std::nullopt;
  FlagsRecord record;
  if (!entry) return record;
  const std::optional<std::size_t> size = file.read_at(entry.position, record.bytes);
  if (!size) return std::nullopt;
  return *size == FlagsRecord::kSize ? record : FlagsRecord{};
}

class Ballot {
 public:
  void add(const FlagsRecord& flags, double match_factor_above_first) {
    const double weight = static_cast<float>(
        std::pow(2.0, std::min(match_factor_above_first / kHalvingDistance, kMostDoublings)));
    total_weight_ += weight;
    const double tenths = std::trunc(kAllVotes * kTenths * weight + 0.49);
    for (std::size_t i = 0; i < kSubstructureCount; ++i) {
      if (flags.has(i)) tenths_[i] += tenths;
    }
  }

  /// Many light hits that are each rounded up can exceed all votes.
  int votes_for(std::size_t substructure) const {
    const double votes = tenths_[substructure] / (kTenths * std::max(total_weight_, 1.0));
    return std::min(saturate<int>(votes), kAllVotes);
  }

 private:
  std::array<double, kSubstructureCount> tenths_{};
  double total_weight_ = 0;
};

}  // namespace

std::optional<SubstructureValues> SubstructureEstimator::estimate_substructures(
    std::string_view main_folder, std::span<const VotingHit> hits) {
  const auto model = read_substructure_model(platform::join_path(main_folder, kModelFile));
  if (!model) return std::nullopt;
  auto index = isam_.open(platform::join_path(main_folder, kIndexFile));
  if (!flags_file_) {
    flags_file_ = platform::File::open(platform::join_path(main_folder, kFlagsFile));
  }
  if (!index) return std::nullopt;

  // Without the flags no hit votes, and the model still speaks for the substructures that are rare.
  Ballot ballot;
  for (const VotingHit& hit : hits.first(flags_file_ ? std::min(hits.size(), kMaxVotingHits) : 0)) {
    const std::optional<FlagsRecord> flags = read_flags(*index, *flags_file_, hit.id);
    if (!flags) return std::nullopt;
    ballot.add(*flags, static_cast<double>(hit.match_factor) - hits.front().match_factor);
  }

  SubstructureValues values{};
  for (std::size_t i = 0; i < model->size(); ++i) {
    values[i] = saturate<std::int32_t>((*model)[i].estimate(ballot.votes_for(i)) * 100);
  }
  for (const std::size_t silent : kSilentSubstructures) values[silent] = 0;
  return values;
}

}  // namespace radida::chem
