// The host's hit list and constraints, into the request and back.
#pragma once

#include "search_api/legacy/call.h"

namespace radida::api::legacy {

/// Lends the host's arrays to the request.
void oldsearch_copy_hitlist_in(Call& call);

/// Makes the hits in the list the request's candidates, and the hits wanted its capacity.
void copy_candidates_in(Call& call);

/// Copies as many locators as the list has room for, and gives that number.
std::uint32_t copy_locators_out(const Call& call);

void oldsearch_copy_hits_out(const Call& call);

/// Gives the request a full-sized copy of the host's constraints, if there are any.
void oldsearch_convert_constraints(Call& call);

}  // namespace radida::api::legacy
