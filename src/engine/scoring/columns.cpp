// The optional columns of a hit list.
#include "engine/scoring/columns.h"

#include <algorithm>
#include <utility>

#include "engine/scoring/query_ri.h"

namespace radida::engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, kColumnKinds> kNames = {
    "",          "E-Omssa",     "T/F-qry",   "T/F-lib",   "Rev-Dot",     "NumMP",     "o.NumMP",
    "o.Score",   "o.DotProd",   "DeltaMass", "RefPeak",   "SRCPeak",     "Match no RI", "RI",
    "o.Match",   "o.R.Match",   "PSS-Dot",   "PSS.Match", "o.PSS.Match", "PSS-Score", "RI(est.qry)",
};
// clang-format on

}  // namespace

std::string_view column_name(Column column) { return kNames.at(static_cast<std::size_t>(column)); }

Column column_named(std::string_view name) {
  const auto* found = std::ranges::find(kNames, name);
  return found == kNames.end() ? Column::Unknown : static_cast<Column>(found - kNames.begin());
}

std::vector<Column> build_hit_columns(const SearchOptions& options, const RiBlock& query_ri) {
  using enum SearchLetter;
  const ColumnOptions& wanted = options.columns;
  const bool msms = options.letter == Msms;
  const bool hybrid = options.letter == Hybrid;
  const bool loss = options.letter == NeutralLoss;
  const bool plain = is_identity(options.letter) || options.letter == Similarity;
  const bool nominal = plain || loss || options.letter == MsmsInEi;
  const bool reverse = options.rank_by_reverse || wanted.reverse;
  const bool partial = options.rank_by_pss || wanted.pss;
  const bool two_passes = (msms || hybrid) && options.msms.second_pass();
  const bool shows_ri = !msms && options.letter != MsmsInEi && names_ri_column_type(options.ri);
  const bool penalised =
      setup_query_ri(query_ri, options, LoneUnspecifiedRi::Counts).penalty_value() != 0;

  const std::pair<Column, bool> offers[] = {
      {Column::PartialScore, msms && partial && !options.columns_chosen},
      {Column::TrueFalseQuery, msms && wanted.true_false_query && !two_passes},
      {Column::Evalue, msms && wanted.evalue},
      {Column::ReverseDot, msms && reverse},
      {Column::PartialMatch, (nominal || hybrid) && partial},
      {Column::PartialDot, msms && partial},
      {Column::TrueFalseLibrary, msms && wanted.true_false_library},
      {Column::MatchedPeaks, nominal || ((msms || hybrid) && wanted.matched_peaks)},
      {Column::UnshiftedMatchedPeaks, (msms || hybrid) && wanted.matched_peaks},
      {Column::UnshiftedScore, two_passes},
      {Column::UnshiftedDotProduct, two_passes},
      {Column::UnshiftedMatch, hybrid},
      {Column::UnshiftedReverseMatch, hybrid && reverse},
      {Column::UnshiftedPartialMatch, hybrid && partial},
      {Column::DeltaMass, (hybrid || two_passes || loss) && wanted.delta_mass},
      {Column::MatchWithoutRi, (plain || hybrid) && penalised},
      {Column::EstimatedQueryRi, hybrid && penalised},
      {Column::Ri, shows_ri && wanted.ri},
  };
  std::vector<Column> columns;
  for (const auto& [column, offered] : offers) {
    if (offered && columns.size() < RADIDA_MAX_COLUMNS) columns.push_back(column);
  }
  return columns;
}

}  // namespace radida::engine
