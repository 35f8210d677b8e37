// The search codes that tell the molecular weight of the query.
#include "search_api/codes/query_weight.h"

#include "engine/weight/molecular_ion.h"
#include "engine/weight/weight_estimate.h"

namespace radida::api {
namespace {

// Weights of -1, 0 and 250 become 0, 0 and 250. Confidences and scores are not touched.
void clear_negative_weights(radida_result_block& block) {
  // NOLINTNEXTLINE(modernize-loop-convert): no reference may bind to a packed field.
  for (std::size_t i = 0; i < std::tuple_size_v<engine::WeightCandidates>; ++i) {
    if (block.weights[i] < 0) block.weights[i] = 0;
  }
}

}  // namespace

Status report_query_weight(Engine& /*engine*/, Request& request) {
  const SpectrumRecord& query = *request.query;
  // A stated weight needs no peaks. The peak count matters only when the weight is 0 and has to be
  // guessed.
  if (query.mw == 0 && !has_valid_peak_count(query)) return Status::BadArgument;
  request.out_number = query.mw != 0 ? query.mw : engine::guess_molecular_ion(query);
  return Status::Ok;
}

Status estimate_query_weight(Engine& engine, Request& request) {
  auto* block = static_cast<radida_result_block*>(request.result_block);
  // This test comes before those of the block and the query, so a request without hits answers
  // MissingInput even if they are missing too. The block then keeps its earlier weights apart from
  // negative ones.
  if (request.locators == nullptr || request.scores == nullptr || request.count == 0) {
    if (block != nullptr) clear_negative_weights(*block);
    return Status::MissingInput;
  }
  if (block == nullptr || request.query == nullptr || !has_valid_peak_count(*request.query))
    return Status::BadArgument;

  const engine::WeightCandidates candidates = engine::estimate_mw(
      engine.libraries, *request.query, buffer_of(request.locators, request.count),
      buffer_of(request.scores, request.count));
  // The host's block keeps weights, confidences and scores in three parallel arrays, where index i
  // is the same candidate in each. Every slot is overwritten.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    block->weights[i] = candidates[i].weight;
    block->weight_confidences[i] = candidates[i].confidence;
    block->weight_scores[i] = candidates[i].score;
  }
  return Status::Ok;
}

}  // namespace radida::api
