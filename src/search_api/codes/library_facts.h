// The search codes that answer with one value for each library.
#pragma once

#include "search_api/request.h"

namespace radida::api {

// By position in the selection.
Status count_spectra(Engine& engine, Request& request);
Status report_lowest_ids(Engine& engine, Request& request);
Status report_highest_ids(Engine& engine, Request& request);
Status libraries_lacking_feature(Engine& engine, Request& request);

// By library number.
Status all_libraries_lacking_feature(Engine& engine, Request& request);
Status all_libraries_lacking_number_indexes(Engine& engine, Request& request);

}  // namespace radida::api
