// Search codes that look through a store of structures by name.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// The entry with the text as its name and the request's structure: its reference, ordinal and
/// length.
Status find_identical(Engine& engine, Request& request);

/// A page of the entries whose names contain the text: references into locators2, ordinals into
/// scores and names into out_text.
Status list_structures(Engine& engine, Request& request);

/// Into out_text, whose size is entry_size.
Status read_name_of_structure(Engine& engine, Request& request);

}  // namespace radida::api
