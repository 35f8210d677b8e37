// Search codes that estimate what the query compound is made of.
#include "search_api/codes/composition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chem/halogens/reliability.h"
#include "chem/substructures/estimator.h"

namespace radida::api {
namespace {

// Passes the query's peaks, or a hit list's IDs and scores, to the chemistry estimators and copies
// their answers into the host's result block. The block arrives as an untyped pointer that is cast
// here without a test for null, so a handler may come here only once the pointer is known to be
// set.
radida_result_block& result_block(const Request& request) {
  return *static_cast<radida_result_block*>(request.result_block);
}

void write_messages(const chem::ClBrAnalysis& analysis, radida_cl_br_result& result) {
  // Clears what an earlier call left, so that entries past message_count read as empty.
  std::memset(result.messages, 0, sizeof result.messages);
  std::memset(result.message_codes, 0, sizeof result.message_codes);
  std::uint32_t count = 0;
  for (const auto& [code, text] : analysis.messages) {
    copy_bounded(result.messages[count], text);
    result.message_codes[count++] = static_cast<std::uint32_t>(code);
  }
  result.message_count = count;
}

std::vector<chem::VotingHit> voting_hits(const Request& request) {
  const auto* ids = static_cast<const std::uint32_t*>(request.numbers);
  // A count of 0 or less must be refused beforehand: -1 would turn into a huge size, be cut to
  // kMaxVotingHits, and read entries that the host never passed.
  std::vector<chem::VotingHit> hits(
      std::min(static_cast<std::size_t>(request.count), chem::kMaxVotingHits));
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = {ids[i], request.scores[i]};
  return hits;
}

}  // namespace

Status analyse_cl_br(Engine& /*engine*/, Request& request) {
  const chem::ClBrAnalysis analysis = chem::run_clbr_analysis(*request.query);
  const chem::ClBrReliability reliability = chem::reliability_of(analysis);

  radida_cl_br_result& result = result_block(request).cl_br;
  result.chlorine_count = static_cast<std::uint32_t>(analysis.halogens.chlorines);
  result.bromine_count = static_cast<std::uint32_t>(analysis.halogens.bromines);
  write_messages(analysis, result);
  std::memcpy(result.reliability, reliability.data(), sizeof result.reliability);
  // With messages, the number returned is a reliability value and not one of the named statuses.
  return analysis.messages.empty() ? Status::Ok : static_cast<Status>(reliability.front());
}

Status estimate_hit_substructures(Engine& engine, Request& request) {
  if (request.numbers == nullptr || request.scores == nullptr || request.count <= 0) {
    return Status::MissingInput;
  }
  if (request.result_block == nullptr) return Status::BadArgument;

  const Library* main = engine.libraries.first_of_kind(LibraryKind::Main);
  const std::optional<chem::SubstructureValues> values =
      engine.substructures.estimate_substructures(main != nullptr ? main->folder : "",
                                                  voting_hits(request));
  radida_result_block& block = result_block(request);
  block.substructure_count = chem::kSubstructureCount;
  // Without an estimate zeros are copied, so no values of an earlier call remain. The temporary
  // lives until the end of the statement, long enough for memcpy.
  std::memcpy(block.substructures, values.value_or(chem::SubstructureValues{}).data(),
              sizeof block.substructures);
  return values ? Status::Ok : Status::Failed;
}

}  // namespace radida::api
