// A search gives the same hits however its spectra are spread over libraries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/search_call.h"

namespace radida::test {
namespace {

// Spreads the same 24 spectra over 12 and over 4 libraries and expects equal hits, for the
// two-step search as well as the one-pass search. Compound 0 is also the query, so it must come
// first and the least similar, Compound 23, last.
constexpr std::uint32_t kSpectra = 24;

/// Each is less like the first than the one before it.
std::vector<NominalPeak> peaks_of(std::uint32_t number) {
  // The two moving peaks always add up to 910. The numbers are unsigned, so 900 - 35 * number
  // would wrap from 26 on.
  return {{41, 300}, {43, 999}, {57, 600}, {71, 900 - 35 * number}, {85, 10 + 35 * number}};
}

// Leaves out locators, which depend on the library a spectrum went to.
auto hits_of(const SearchCall& search) {
  return std::tuple(search.names(), search.filled(search.scores),
                    search.filled(search.probabilities));
}

auto hits_in(std::uint32_t libraries) {
  const TempFolder root;
  std::vector<LibraryFolder> folders;
  while (folders.size() < libraries) {
    folders.push_back(create_user_library(root / std::to_string(folders.size())));
  }
  const Host host(folders);
  for (std::uint32_t i = 0; i < kSpectra; ++i) {
    // Deals the spectra out in turn: of 12 libraries, the first gets compounds 0 and 12.
    add_spectrum(host, static_cast<int>(i % libraries),
                 {.name = "Compound " + std::to_string(i), .peaks = peaks_of(i), .mw = 86});
  }
  SearchCall search(host, 'N', spectrum_with(peaks_of(0)));
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), 0);
  EXPECT_EQ(search.run(RADIDA_COMPARE), 0);
  SearchCall one_pass(host, 'N', spectrum_with(peaks_of(0)));
  EXPECT_EQ(one_pass.run_one_pass(), 0);
  return std::pair(hits_of(search), hits_of(one_pass));
}

TEST(ManyLibraries, TwelveGiveTheHitsThatFourDo) {
  const auto twelve = hits_in(12);
  EXPECT_EQ(twelve, hits_in(4));
  for (const auto& [names, scores, probabilities] : {twelve.first, twelve.second}) {
    // Two empty or shortened lists would be equal too, so the full size is checked.
    ASSERT_THAT(names, testing::SizeIs(kSpectra));
    EXPECT_EQ(names.front(), "Compound 0");
    EXPECT_EQ(names.back(), "Compound 23");
  }
}

}  // namespace
}  // namespace radida::test
