// The search codes that score library spectra against a query.
#include "search_api/codes/spectrum_search.h"

#include <algorithm>

#include "engine/comparison/comparison.h"
#include "engine/comparison/one_pass.h"
#include "engine/comparison/two_spectra.h"
#include "search_api/codes/hit_columns.h"
#include "search_api/hit_output.h"
#include "search_api/options.h"

namespace radida::api {
namespace {

// Names the letters whose search_mass outlives normalize_search_letter; for the rest it is cleared
// when the letter came as a number or one_pass is set.
bool uses_search_mass(SearchLetter letter) {
  return letter == SearchLetter::Hybrid || letter == SearchLetter::NeutralLoss ||
         letter == SearchLetter::MsmsInEi;
}

/// Without a minimum abundance, unit-resolution searches pass over peaks of abundance 1.
void set_default_minimum_abundance(radida_search_options& options) {
  // With RADIDA_RELATIVE_FLOOR set, a min_abundance of 0 stays 0.
  const bool relative = (options.search_flags & RADIDA_RELATIVE_FLOOR) != 0;
  if (options.min_abundance == 0 && !relative && options.search_letter != RADIDA_MSMS)
    options.min_abundance = 1;
}

// Decodes the request's options at the moment of the call, so every change to them has to come
// first. The query is dereferenced here and must already be checked. Caches are shared with the
// engine, not made anew for each search.
engine::Search search_of(Engine& engine, const Request& request) {
  return {
      .libraries = engine.libraries,
      .cache = engine.candidates,
      .query = *request.query,
      .options = decode_search_options(request.options),
      .constraints = request.constraints,
      .list = list_options_of(request),
      .progress = progress_channel(engine, request),
      .fragments = &engine.fragments,
      .walks = &engine.walks,
  };
}

// The compared count is added, and a list that exists is written, whatever the status. A search
// that ended early can therefore still hand over hits.
Status deliver(const engine::SearchOutcome& outcome, const SearchOptions& options,
               Request& request) {
  request.compared_count += outcome.compared;
  if (outcome.list) write_hit_list(*outcome.list, options, request);
  return outcome.status;
}

}  // namespace

void normalize_search_letter(Request& request) {
  radida_search_options& options = request.options;
  const SearchLetter letter = decode_search_letter(options.search_letter);
  // A letter that decodes to a different value than the host gave must have come as a number.
  const bool numbered = static_cast<std::uint32_t>(letter) != options.search_letter;
  options.search_letter = static_cast<std::uint32_t>(letter);
  if ((numbered || options.one_pass != 0) && !uses_search_mass(letter)) options.search_mass = 0;
}

Status run_one_pass_search(Engine& engine, Request& request) {
  // Cleared before the check, so a refused request reports no hits.
  request.count = 0;
  if (!has_valid_peak_count(*request.query)) return Status::BadArgument;
  request.options.search_flags |= RADIDA_COLUMNS_CHOSEN;

  engine::Search search = search_of(engine, request);
  // The list may not outgrow the host's room for locators: with max_hits 100 and room for 40, it
  // keeps 40.
  search.list.max_hits = std::min(search.list.max_hits, locator_room(request).size());
  return deliver(engine::one_pass_search(search, engine.structures), search.options, request);
}

Status compare_candidates(Engine& engine, Request& request) {
  // A one-pass search has left its finished hits in the request.
  if (request.options.one_pass != 0) return Status::Ok;
  // On entry count is the number of candidates, on return the number of hits. Both this test and
  // the span below need the old value, so they come before it is cleared.
  const bool list_missing = request.count > 0 && request.locators == nullptr;
  const std::span<Locator> candidates = buffer_of(request.locators, request.count);
  request.count = 0;
  if (list_missing || request.query == nullptr || !has_valid_peak_count(*request.query))
    return Status::BadArgument;
  // Has to precede set_default_minimum_abundance, which compares the letter with RADIDA_MSMS and
  // would not recognise one given as a number.
  normalize_search_letter(request);
  request.options.search_flags |= RADIDA_COLUMNS_CHOSEN;
  set_default_minimum_abundance(request.options);

  const engine::Search search = search_of(engine, request);
  return deliver(engine::compare_candidate_list(search, candidates), search.options, request);
}

// Both spectra are dereferenced at once, so the caller must have made sure that neither pointer is
// null.
Status compare_two_spectra(Engine& engine, Request& request) {
  if (!has_valid_peak_count(*request.query) || !has_valid_peak_count(*request.spectrum))
    return Status::BadArgument;
  write_chosen_columns(request);
  normalize_search_letter(request);

  const engine::Search search = search_of(engine, request);
  // For this code library_values holds the host's record of shifted peaks. A null pointer is
  // passed on as null.
  auto* shifted_peaks = static_cast<radida_matched_peaks*>(request.library_values);
  write_single_comparison(engine::compare_two_spectra(search, *request.spectrum, shifted_peaks),
                          search.options, request);
  request.compared_count += 1;
  return Status::Ok;
}

}  // namespace radida::api
