// Search codes that read, index and write files of spectra.
#pragma once

#include "search_api/request.h"

namespace radida::api {

// The number of lines written goes to file_number.
Status list_file_names(Engine& engine, Request& request);
Status index_file(Engine& engine, Request& request);

// Into the query.
Status read_numbered_spectrum(Engine& engine, Request& request);
Status read_spectrum_at(Engine& engine, Request& request);

Status write_query_msp(Engine& engine, Request& request);
Status write_query_jcamp(Engine& engine, Request& request);

/// The query's retention indexes, as write_query_msp() has them, go to text as a tagged field.
Status make_ri_tag_text(Engine& engine, Request& request);

}  // namespace radida::api
