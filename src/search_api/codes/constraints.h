// The search codes that apply or check the host's constraints without scoring.
#pragma once

#include <cstdint>

#include "engine/constraints/constraints.h"
#include "search_api/request.h"

namespace radida::api {

/// The constraints that the lookup with this search code has no use for, as it tests that itself.
engine::Waivers waivers_of_lookup(std::uint32_t code);

Status filter_hits(Engine& engine, Request& request);
Status check_field_constraints(Engine& engine, Request& request);
Status check_peptide_pattern(Engine& engine, Request& request);

}  // namespace radida::api
