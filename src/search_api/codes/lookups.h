// Search codes that find spectra and structures by a number or a key.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status find_by_id(Engine& engine, Request& request);
Status find_by_catalogue_number(Engine& engine, Request& request);
Status find_by_compound_id(Engine& engine, Request& request);
Status find_evaluated_compounds(Engine& engine, Request& request);
Status find_by_name(Engine& engine, Request& request);

/// The kind of key is that of request_code, whichever code was called.
Status list_by_key(Engine& engine, Request& request);
Status walk_ids(Engine& engine, Request& request);

/// What list_by_key() does, for any part of the locator list. Gives the number of entries.
std::size_t list_by_request_code(Engine& engine, const Request& request, std::span<Locator> room);

Status resolve_main_structure(Engine& engine, Request& request);
Status find_structure_by_id(Engine& engine, Request& request);

}  // namespace radida::api
