// Search codes of the sorted name list.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status list_names(Engine& engine, Request& request);
Status list_next_names(Engine& engine, Request& request);
Status list_previous_names(Engine& engine, Request& request);
Status locate_name(Engine& engine, Request& request);
Status make_name_key(Engine& engine, Request& request);

}  // namespace radida::api
