// The columns that each kind of search offers.
#include <gmock/gmock.h>

#include "storage/spectrum/ri/retention_index.h"
#include "support/search_call.h"

namespace radida {
namespace {

// Asks for the columns of a search with various letters and options and compares their names, in
// order, with a table. One call serves all cases, so each case replaces the options as a whole
// before it sets the letter. The query gets its retention index before the loop, so that the
// columns that depend on one can appear. The checks after the loop look at what the last case has
// left in the request.
TEST(Columns, FollowTheLetterAndTheOptions) {
  constexpr radida_search_options kAll{.ri_options = RADIDA_RI_SEMI_STANDARD | RADIDA_RI_PENALTY,
                                       .ri_column = 1,
                                       .col_tf_query = 1,
                                       .col_evalue = 1,
                                       .col_tf_library = 1,
                                       .col_flags = RADIDA_COLUMN_REVERSE | RADIDA_COLUMN_PSS,
                                       .col_delta_mass = 1,
                                       .col_matched_peaks = 1};
  // For letter 'E' the second pass adds "o.Score", "o.DotProd" and "DeltaMass" and takes "T/F-qry"
  // away.
  radida_search_options two_passes = kAll;
  two_passes.pass_options = RADIDA_SECOND_PASS;
  const struct {
    char letter;
    radida_search_options options;
    std::vector<std::string> names;
  } cases[] = {
      {'Q', {}, {"NumMP"}},
      {'E', {}, {}},
      {3, {}, {"o.Match"}},
      {'S',
       {.search_flags = RADIDA_RANK_BY_PSS, .ri_options = 3, .ri_column = 1},
       {"PSS.Match", "NumMP", "RI"}},
      {'N', kAll, {"PSS.Match", "NumMP", "Match no RI", "RI"}},
      {'L', kAll, {"PSS.Match", "NumMP", "DeltaMass", "RI"}},
      {'M', kAll, {"PSS.Match", "NumMP"}},
      {'E', kAll, {"T/F-qry", "E-Omssa", "Rev-Dot", "PSS-Dot", "T/F-lib", "NumMP", "o.NumMP"}},
      {'E',
       two_passes,
       {"E-Omssa", "Rev-Dot", "PSS-Dot", "T/F-lib", "NumMP", "o.NumMP", "o.Score", "o.DotProd",
        "DeltaMass"}},
      {'H',
       two_passes,
       {"PSS.Match", "NumMP", "o.NumMP", "o.Score", "o.DotProd", "o.Match", "o.R.Match",
        "o.PSS.Match", "DeltaMass", "Match no RI", "RI(est.qry)", "RI"}},
  };
  const test::Host host;
  test::SearchCall call(host, 0);
  add_ri_slot(call.query->ri, RiType::SemiStandardNonPolar, 1200);
  for (const auto& c : cases) {
    // The assignment overwrites the letter too, so the letter must be set after it.
    call.request.options = c.options;
    call.request.options.search_letter = c.letter;
    ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), 0);
    EXPECT_EQ(call.column_names(), c.names);
  }
  // These twelve codes belong to the last case, letter 'H' with two passes, and stand in the order
  // of its names: 17 for "PSS.Match", 13 for "RI". A case added at the end of the table would
  // change them.
  EXPECT_THAT(call.request.column_info,
              testing::ElementsAre(17, 5, 6, 7, 8, 14, 15, 18, 9, 12, 20, 13));

  ASSERT_EQ(call.run(RADIDA_QUERY_RI), 0);
  // The value of the slot that was added to the query above.
  EXPECT_EQ(+call.request.option_word, 1200U);
}

}  // namespace
}  // namespace radida
