// The search codes that create, change and delete user libraries.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status create_user_library_folder(Engine& engine, Request& request);
Status delete_user_library(Engine& engine, Request& request);
Status add_user_spectrum(Engine& engine, Request& request);
Status delete_user_spectrum(Engine& engine, Request& request);
Status replace_user_spectrum(Engine& engine, Request& request);
Status sort_user_names(Engine& engine, Request& request);
Status log_edit(Engine& engine, Request& request);
Status set_entry_limit(Engine& engine, Request& request);

}  // namespace radida::api
