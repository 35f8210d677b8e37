// The search codes that choose the candidates of a spectrum search.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status run_presearch(Engine& engine, Request& request);

Status begin_key_requests(Engine& engine, Request& request);
Status add_key_request(Engine& engine, Request& request);
Status collect_key_requests(Engine& engine, Request& request);
Status end_key_requests(Engine& engine, Request& request);

}  // namespace radida::api
