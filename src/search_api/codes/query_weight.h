// The search codes that tell the molecular weight of the query.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// The stated weight, or else a guess from the query's peaks.
Status report_query_weight(Engine& engine, Request& request);

/// From the hits of a search.
Status estimate_query_weight(Engine& engine, Request& request);

}  // namespace radida::api
