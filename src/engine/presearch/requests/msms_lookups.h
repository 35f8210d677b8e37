// The windows of m/z and precursor in which an MS/MS search looks for one peak of its query.
#pragma once

#include <vector>

#include "engine/presearch/requests/key_request.h"
#include "engine/presearch/requests/query.h"

namespace radida::engine {

/// Where an ion and its first isotope peak lie.
constexpr Window<double> isotope_region(double mz) { return {mz - 0.5, mz + 1.5}; }

Window<std::uint16_t> precursor_tenths(const PresearchQuery& query);

SplitLookup split_lookup(const PresearchQuery& query, SplitLayout layout, SplitMz peak,
                         RankWindow ranks);

AccurateLookup accurate_peak_lookup(const PresearchQuery& query, FileKind index, double mz,
                                    RankWindow ranks);

/// The peak itself, and its loss from the precursor at each charge that the fragment can have.
std::vector<Lookup> peak_or_loss_lookups(const PresearchQuery& query, double mz, RankWindow ranks);

}  // namespace radida::engine
