// Presearch keys: the features of the query that are worth looking up, the strongest first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/presearch/requests/query.h"
#include "engine/presearch/requests/strategy.h"

namespace radida::engine {

struct PresearchKey {
  std::int64_t value = 0;
  double weight = 0.0;  ///< only orders the keys
};
using PresearchKeys = std::vector<PresearchKey>;

/// The integer m/z values of the row's peaks. In a search for losses, the losses plus 1.
PresearchKeys nominal_keys(const PresearchQuery& query, const StrategyRow& row);

/// The integer m/z values of peaks that leave a loss from `weight`.
PresearchKeys peak_and_loss_keys(const PresearchQuery& query, const StrategyRow& row,
                                 std::int64_t weight);

/// The last strong peak, or a much stronger one just below it.
std::optional<PresearchQuery::NominalPeak> molecular_ion_peak(const PresearchQuery& query);

/// The steps of SplitMz values.
PresearchKeys split_keys(const PresearchQuery& query, const StrategyRow& row);

/// Packed m/z values for a row of one of the three accurate kinds. The heavy kind gets them all,
/// since its requests pass over some.
PresearchKeys accurate_keys(const PresearchQuery& query, const StrategyRow& row);

}  // namespace radida::engine
