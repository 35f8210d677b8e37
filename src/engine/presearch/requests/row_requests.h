// The key requests of one strategy row.
#pragma once

#include <vector>

#include "engine/presearch/requests/query.h"
#include "engine/presearch/requests/strategy.h"

namespace radida::engine {

/// A row of the kind PrecursorPeaks gives the requests for the libraries of `form`; other rows
/// ignore it. There are none for a query that has nothing to ask.
std::vector<KeyRequest> make_key_requests(const PresearchQuery& query, const StrategyRow& row,
                                          PrecursorForm form = PrecursorForm::None);

}  // namespace radida::engine
