// The optional columns of a hit list.
#include "engine/scoring/columns.h"

#include <algorithm>
#include <initializer_list>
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

using enum SearchLetter;
using Columns = std::vector<Column>;

// The order of the offers is also their priority. Once the list holds RADIDA_MAX_COLUMNS, later
// columns are dropped without a sign, and columns from earlier calls on the same list count
// towards that limit.
void offer(Columns& columns, std::initializer_list<std::pair<Column, bool>> offers) {
  for (const auto& [column, applies] : offers) {
    if (applies && columns.size() < RADIDA_MAX_COLUMNS) columns.push_back(column);
  }
}

// Ranking by this score brings in its columns even when the column options do not ask for them.
bool wants_partial(const SearchOptions& options) {
  return options.rank_by_pss || options.columns.pss;
}

// The number of matched peaks is offered without any condition, so these searches have at least
// that column.
void offer_nominal_columns(Columns& columns, const SearchOptions& options) {
  offer(columns,
        {
            {Column::PartialMatch, wants_partial(options)},
            {Column::MatchedPeaks, true},
            {Column::DeltaMass, options.letter == NeutralLoss && options.columns.delta_mass},
        });
}

// Serves both the MS/MS and the hybrid search. A hybrid search swaps the dot-product columns for
// match columns, and its unshifted ones do not depend on a second pass.
void offer_msms_columns(Columns& columns, const SearchOptions& options) {
  const ColumnOptions& wanted = options.columns;
  const bool hybrid = options.letter == Hybrid;
  const bool reverse = options.rank_by_reverse || wanted.reverse;
  const bool partial = wants_partial(options);
  const bool two_passes = options.msms.second_pass();
  // Partial scoring adds two columns to an MS/MS search, PartialScore and PartialDot, but the
  // first stays out once the columns have been chosen explicitly.
  offer(columns, {
                     {Column::PartialScore, !hybrid && partial && !options.columns_chosen},
                     {Column::TrueFalseQuery, !hybrid && wanted.true_false_query && !two_passes},
                     {Column::Evalue, !hybrid && wanted.evalue},
                     {Column::ReverseDot, !hybrid && reverse},
                     {hybrid ? Column::PartialMatch : Column::PartialDot, partial},
                     {Column::TrueFalseLibrary, !hybrid && wanted.true_false_library},
                     {Column::MatchedPeaks, wanted.matched_peaks},
                     {Column::UnshiftedMatchedPeaks, wanted.matched_peaks},
                     {Column::UnshiftedScore, two_passes},
                     {Column::UnshiftedDotProduct, two_passes},
                     {Column::UnshiftedMatch, hybrid},
                     {Column::UnshiftedReverseMatch, hybrid && reverse},
                     {Column::UnshiftedPartialMatch, hybrid && partial},
                     {Column::DeltaMass, (hybrid || two_passes) && wanted.delta_mass},
                 });
}

void offer_ri_columns(Columns& columns, const SearchOptions& options, const RiBlock& query_ri) {
  const bool hybrid = options.letter == Hybrid;
  // Only a penalty other than 0 makes a match without it worth showing. A neutral loss search also
  // comes through here, but gets neither of the two columns that depend on the penalty.
  const bool penalised =
      setup_query_ri(query_ri, options, LoneUnspecifiedRi::Counts).penalty_value() != 0;
  offer(columns, {
                     {Column::MatchWithoutRi, penalised && (hybrid || is_identity(options.letter) ||
                                                            options.letter == Similarity)},
                     {Column::EstimatedQueryRi, penalised && hybrid},
                     {Column::Ri, options.columns.ri && names_ri_column_type(options.ri)},
                 });
}

}  // namespace

// The enumerator's value is the index into kNames, so the table must keep the order of Column. A
// value past its end makes at() throw std::out_of_range.
std::string_view column_name(Column column) { return kNames.at(static_cast<std::size_t>(column)); }

// The inverse of column_name: the position of the name becomes the enumerator. The comparison is
// exact, case included.
Column column_named(std::string_view name) {
  const auto* found = std::ranges::find(kNames, name);
  return found == kNames.end() ? Column::Unknown : static_cast<Column>(found - kNames.begin());
}

// A letter that fits neither branch starts with an empty list and can still get retention columns.
std::vector<Column> build_hit_columns(const SearchOptions& options, const RiBlock& query_ri) {
  const SearchLetter letter = options.letter;
  Columns columns;
  if (letter == Msms || letter == Hybrid) {
    offer_msms_columns(columns, options);
  } else if (is_identity(letter) || letter == Similarity || letter == NeutralLoss ||
             letter == MsmsInEi) {
    offer_nominal_columns(columns, options);
  }
  // These columns are offered last, so they are the first to be lost when the list is full. A
  // hybrid search gets them after its MS/MS columns.
  if (letter != Msms && letter != MsmsInEi) offer_ri_columns(columns, options, query_ri);
  return columns;
}

}  // namespace radida::engine
