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

/// Leaves in text the normal form of the formula that it looked for last.
Status find_by_formula(Engine& engine, Request& request);

Status resolve_main_structure(Engine& engine, Request& request);
Status find_structure_by_id(Engine& engine, Request& request);

}  // namespace radida::api
