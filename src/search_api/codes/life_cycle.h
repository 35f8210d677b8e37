// The search codes that start the engine, and open and close the libraries.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status start_engine(Engine& engine, Request& request);
Status open_request_libraries(Engine& engine, Request& request);
Status close_library_files(Engine& engine, Request& request);
Status close_libraries(Engine& engine, Request& request);

}  // namespace radida::api
