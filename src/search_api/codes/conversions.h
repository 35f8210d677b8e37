// Search codes that convert the request's text or query in place and need no library.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// The nominal mass, or -1, goes to out_number.
Status normalize_request_formula(Engine& engine, Request& request);

// Greek letters; option_word is a radida_greek_conversion.
Status convert_text_greek(Engine& engine, Request& request);
Status convert_query_greek(Engine& engine, Request& request);

/// The query is an edited version of the request's spectrum.
Status combine_query_ri(Engine& engine, Request& request);

}  // namespace radida::api
