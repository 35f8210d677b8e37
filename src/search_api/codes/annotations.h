// Search codes that spell out the annotations of an MS/MS spectrum.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// In the query's comment. NotDone when there is nothing to rewrite.
Status rewrite_query_mods(Engine& engine, Request& request);

/// Of spectrum, into text. NotFound, with an empty text, when it has none.
Status write_precursor_summary(Engine& engine, Request& request);

}  // namespace radida::api
