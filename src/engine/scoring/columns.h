// The optional columns of a hit list, and which of them a search offers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// The values are the codes that hosts see. "Unshifted" columns describe the first of two passes.
enum class Column : std::uint8_t {
  Unknown = 0,  ///< under a name of the host's own; always 0
  Evalue,
  TrueFalseQuery,
  TrueFalseLibrary,
  ReverseDot,
  MatchedPeaks,
  UnshiftedMatchedPeaks,
  UnshiftedScore,
  UnshiftedDotProduct,
  DeltaMass,
  ReferencePeak,
  SourcePeak,
  MatchWithoutRi,
  Ri,
  UnshiftedMatch,
  UnshiftedReverseMatch,
  PartialDot,
  PartialMatch,
  UnshiftedPartialMatch,
  PartialScore,
  EstimatedQueryRi,
};

inline constexpr std::size_t kColumnKinds = static_cast<std::size_t>(Column::EstimatedQueryRi) + 1;

/// The heading: "NumMP", "Match no RI", and so on.
std::string_view column_name(Column column);
Column column_named(std::string_view name);

/// The columns of a search in the order in which hosts show them; at most RADIDA_MAX_COLUMNS.
std::vector<Column> build_hit_columns(const SearchOptions& options, const RiBlock& query_ri);

/// One hit's value in every column; 0 where the search gives none.
class ColumnValues {
 public:
  float operator[](Column column) const { return values_[static_cast<std::size_t>(column)]; }
  void set(Column column, double value) {
    values_[static_cast<std::size_t>(column)] = static_cast<float>(value);
  }

 private:
  std::array<float, kColumnKinds> values_{};
};

}  // namespace radida::engine
