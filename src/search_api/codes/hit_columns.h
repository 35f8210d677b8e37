// The search codes that tell a host what a search will show, before it runs.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// Fills column_set and column_info for the request's query and options.
void write_chosen_columns(Request& request);

Status choose_hit_columns(Engine& engine, Request& request);

/// The retention index from which the penalty would be measured goes into option_word.
Status report_query_ri(Engine& engine, Request& request);

}  // namespace radida::api
