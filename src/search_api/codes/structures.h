// Search codes that find, read and examine one structure.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// Named by the text ("@" and an entry number, or a position in the main library's file) or else by
/// ref_locator.
Status read_structure(Engine& engine, Request& request);
/// The same, but from the main library also its derivative, into a second record.
Status read_structure_pair(Engine& engine, Request& request);

Status find_structure_by_cas(Engine& engine, Request& request);
Status find_spectrum_structure(Engine& engine, Request& request);

/// The formula goes to out_text.
Status perceive_request_structure(Engine& engine, Request& request);

/// Of the structure in the query, which gets the formula and the tag. scores[0] says whether it has
/// isotopes.
Status structure_inchikey(Engine& engine, Request& request);

Status update_query_inchikey(Engine& engine, Request& request);
Status complete_query(Engine& engine, Request& request);

}  // namespace radida::api
