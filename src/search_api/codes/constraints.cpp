// The search codes that apply or check the host's constraints without scoring.
#include "search_api/codes/constraints.h"

#include <radida/codes.h>

#include <utility>

#include "engine/hits/hit_filter.h"
#include "search_api/hit_output.h"

namespace radida::api {
namespace {

// Applies the host's constraints to a hit list that it already has, or only checks that their
// texts can be parsed. Filtering reads the list from the request and writes the kept hits back
// over it, while the two checks leave the request unchanged.
void write_listed_spectra(std::span<const engine::ListedSpectrum> spectra, Request& request) {
  request.count = static_cast<std::int32_t>(spectra.size());
  put(request.names, 0, '\0');
  // A host that states no size for its names vouches for the room.
  const std::size_t name_count = request.out_size != 0 ? hit_name_room(request) : spectra.size();
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    put(request.locators, i, spectra[i].locator);
    put(request.locators2, i, spectra[i].structure);
    put(static_cast<std::int32_t*>(request.numbers), i, spectra[i].id_word);
    // Only names are cut to the room. With 5 spectra and room for 3 names, count is 5, but names 3
    // and 4 are not written.
    if (request.names != nullptr && i < name_count) put_hit_name(request, i, spectra[i].name);
  }
}

}  // namespace

// Codes other than these four waive nothing, RADIDA_FILTER_HITS included.
engine::Waivers waivers_of_lookup(std::uint32_t code) {
  using enum engine::Waive;
  switch (code) {
    case RADIDA_FIND_BY_FORMULA:
      return {Mass, Elements};
    case RADIDA_FIND_BY_WEIGHT:
    case RADIDA_FIND_BY_EXACT_MASS:
      return Mass;
    case RADIDA_FIND_BY_PRECURSOR:
      return {PrecursorWindow, Polarity};
    default:
      return {};
  }
}

Status filter_hits(Engine& engine, Request& request) {
  if (request.count > 0 && request.locators == nullptr) return Status::BadArgument;
  auto constraints = engine::setup_search_constraints(request.constraints,
                                                      waivers_of_lookup(request.request_code));
  // Nothing has been written yet, so the host's list and count survive a bad constraint.
  if (!constraints) return constraints.error();
  const engine::FilterOptions options{
      .allowed_misses = request.key_request.allowed_misses,
      .max_hits = hit_limit_of(request),
      .with_structures = request.locators2 != nullptr,
  };
  const auto filtered =
      engine::filter_hit_list(engine.libraries, buffer_of(request.locators, request.count),
                              *std::move(constraints), options, progress_channel(engine, request));
  // Must follow the filtering, which takes its input from the same locators and count. The kept
  // hits are written even when read_status reports a failure.
  write_listed_spectra(filtered.kept, request);
  return filtered.read_status;
}

Status check_field_constraints(Engine& /*engine*/, Request& request) {
  // No constraints at all count as valid.
  const bool valid = request.constraints == nullptr ||
                     engine::parse_field_constraints(field_text(request.constraints->field_text));
  return valid ? Status::Ok : Status::BadConstraint;
}

Status check_peptide_pattern(Engine& /*engine*/, Request& request) {
  const bool valid =
      request.constraints == nullptr || engine::PeptidePattern::compile_peptide_pattern(
                                            field_text(request.constraints->peptide_pattern));
  return valid ? Status::Ok : Status::BadConstraint;
}

}  // namespace radida::api
