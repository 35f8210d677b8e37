// How well the identity search knows replicate measurements of real compounds.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "base/text.h"
#include "corpus/main.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

/// The first InChIKey block of each entry of an MSP text; empty for one that has none.
std::vector<std::string> compounds_of(const std::string& path) {
  const std::string text = read_file(path);
  std::vector<std::string> compounds;
  for (std::string_view line : split_tokens(text, "\r\n")) {
    // Every name opens a slot, even if no key follows, so that the list keeps step with the
    // entries and their IDs. A key line relies on a name line before it.
    if (line.starts_with("Name: ")) compounds.emplace_back();
    if (consume(line, "InChIKey: ")) compounds.back() = line.substr(0, 14);
  }
  return compounds;
}

TEST(RealIdentitySearch, PutsTheRightCompoundFirstAndKeepsTheBestHit) {
  const TempFolder temp;
  const Host host({create_user_library(temp / "library"), create_user_library(temp / "queries")});
  add_spectrum_file(host, 0, corpus().file("ei-library.msp"));
  const int count = add_spectrum_file(host, 1, corpus().file("ei-queries.msp"));
  const std::vector<std::string> known = compounds_of(corpus().file("ei-library.msp"));
  const std::vector<std::string> wanted = compounds_of(corpus().file("ei-queries.msp"));
  // The library's spectra come first and the queries after them, so query i is found at
  // known.size() + i.
  const std::vector<Locator> spectra = all_spectra(host);

  // The one-pass search is slow, so only some queries get it.
  constexpr int kOnePassEvery = 3;
  int right = 0;
  int candidates = 0;
  int best_kept = 0;
  for (int i = 0; i < count; ++i) {
    SearchCall search(host, RADIDA_IDENTITY, OwnedSpectrum(kAllBuffers));
    // Limits the search to the first library; otherwise each query would find its own copy in the
    // second.
    search.request.library_count = 1;
    search.request.options.min_mz = -1;
    search.request.options.min_abundance = 1;
    ASSERT_EQ(host.read(spectra.at(known.size() + i), *search.query), RADIDA_OK);
    ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
    // Taken before the comparison, which works on the same request and puts its hits there. The
    // binary search below needs these IDs in ascending order.
    const std::vector<std::uint32_t> chosen = search.ids();
    candidates += search.request.count;
    ASSERT_EQ(search.run(RADIDA_COMPARE), RADIDA_OK);
    // IDs start at 1 and the list at 0. Only the first key block is compared, so a stereoisomer
    // counts as right.
    right += known.at(search.ids().at(0) - 1) == wanted.at(i) ? 1 : 0;

    if (i % kOnePassEvery != 0) continue;
    // Scores without the presearch's choice, which shows whether that choice dropped the best hit.
    ASSERT_EQ(search.run_one_pass(), RADIDA_OK);
    best_kept += std::ranges::binary_search(chosen, search.ids().at(0)) ? 1 : 0;
  }
  const int one_pass_count = count / kOnePassEvery;
  fmt::print("right first: {} of {}; best hit kept: {} of {}; candidates a query: {}\n", right,
             count, best_kept, one_pass_count, candidates / count);
  EXPECT_GE(right, 0.74 * count);
  EXPECT_GE(best_kept, 0.95 * one_pass_count);
}

}  // namespace
}  // namespace radida::test
