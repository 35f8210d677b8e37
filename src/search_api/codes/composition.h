// Search codes that estimate what the query compound is made of. Both fill the result block.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// From the query's peaks. With messages the answer is the first reliability value.
Status analyse_cl_br(Engine& engine, Request& request);

/// From the IDs and scores of a hit list. Failed, with all values 0, when the first main library's
/// substructure files cannot be read.
Status estimate_hit_substructures(Engine& engine, Request& request);

}  // namespace radida::api
