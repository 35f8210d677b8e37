// The query's retention indexes, as a search compares them with those of library spectra.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "storage/spectrum/record.h"
#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// How an index of the query relates to the column type that the host has chosen.
enum class RiRole : std::uint8_t {
  Unrelated,      ///< measured on some other column
  Chosen,         ///< measured on the chosen column
  ChosenOrCross,  ///< the same, and the other non-polar column may stand in for it
  Cross,          ///< measured on that other non-polar column
};

struct QueryRiEntry {
  std::int32_t value = 0;  ///< 0: the entry only says which type the "RI" column shows
  RiType type = RiType::Unspecified;
  RiRole role = RiRole::Unrelated;
};

struct QueryRi {
  std::vector<QueryRiEntry> entries;  ///< none: retention indexes play no part in the search
  bool penalised = false;             ///< a library index outside the window lowers the match
  bool shown = false;                 ///< the "RI" column is to be filled
  bool cross_match = false;
  bool use_unspecified = false;  ///< library indexes without a column type count
  std::uint16_t window = 0;
  std::uint16_t factor = 0;

  /// Whether the indexes of library spectra have to be read.
  bool needs_library_values() const { return !entries.empty() && (penalised || shown); }
  /// The index from which the penalty is measured; 0 when there is no penalty.
  std::int32_t penalty_value() const { return penalised ? entries.front().value : 0; }
};

/// What becomes of a query whose only index names no column type.
enum class LoneUnspecifiedRi : std::uint8_t {
  ByOption,  ///< it counts only with RADIDA_RI_USE_USER
  Counts,
};

/// Whether the options name a column type at all, be it a valid one or not.
bool names_ri_column_type(const RiOptions& options);

QueryRi setup_query_ri(const RiBlock& query, const SearchOptions& options,
                       LoneUnspecifiedRi lone = LoneUnspecifiedRi::ByOption);

/// SemiStandardNonPolar for StandardNonPolar and the other way round; nothing for other types.
std::optional<RiType> other_non_polar(RiType type);

}  // namespace radida::engine
