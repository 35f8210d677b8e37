// Decoding the host's search options.
#pragma once

#include <radida/search.h>

#include "storage/spectrum/search_options.h"

namespace radida::api {

/// Hosts may give a letter by its number.
SearchLetter decode_search_letter(std::uint32_t letter);

SearchOptions decode_search_options(const radida_search_options& packed);

}  // namespace radida::api
