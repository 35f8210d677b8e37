// The search codes that read evaluation texts and name suffixes into the request's names buffer,
// whose size is entry_size.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// out_size receives the number of texts.
Status read_evaluation(Engine& engine, Request& request);
/// out_size receives the size that the texts need.
Status measure_evaluation(Engine& engine, Request& request);

/// The whole record; out_size receives its length.
Status read_raw_name_suffix(Engine& engine, Request& request);
/// The two numbers with which the record begins, into out_size and entry_size.
Status read_name_suffix(Engine& engine, Request& request);

}  // namespace radida::api
