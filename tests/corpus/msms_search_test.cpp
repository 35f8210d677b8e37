// MS/MS searches of real spectra, each measured by another laboratory than the library's.
#include <gtest/gtest.h>

#include <iostream>
#include <tuple>

#include "corpus/libraries.h"
#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

/// In percent of the queries.
double top_hit_accuracy(const Host& host, const radida_search_options& options) {
  auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
  SearchCall call(host, 'E', OwnedSpectrum(kAllBuffers));
  int total = 0;
  int right = 0;
  for (; queries.read_next({}, *call.query) == formats::Entry::Spectrum; ++total) {
    call.request.options = options;
    call.request.count = 0;
    EXPECT_EQ(call.run_one_pass(), RADIDA_OK);
    if (call.request.count > 0 && call.names().front() == skeleton_of(*call.query)) ++right;
  }
  EXPECT_EQ(total, 750);
  return 100.0 * right / total;
}

/// A search in one pass without annotation, precursors within 2,000 ppm.
constexpr radida_search_options one_pass_options(std::uint8_t passes) {
  return {.search_letter = RADIDA_MSMS,
          .min_mz = 1,
          .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
          .pass_options = passes,
          .precursor_tolerance = 2000,
          .product_tolerance = 1};
}

/// All that a host sees of a one-pass search's hits.
auto one_pass_hits(SearchCall& call) {
  call.request.count = 0;
  call.request.compared_count = 0;
  EXPECT_EQ(call.run_one_pass(), RADIDA_OK);
  return std::tuple(call.ids(), call.filled(call.scores), call.filled(call.reverse_scores),
                    call.filled(call.probabilities), call.names(),
                    std::uint32_t{call.request.compared_count});
}

TEST(MsmsAccuracy, FindsTheCompoundWithinThePrecursorWindow) {
  const TempFolder folder;
  const Host host(std::vector{write_msms_library(folder / "msms")});
  const struct {
    const char* name;
    std::uint8_t dynamic_programming;
    std::uint8_t prefilter_code;
    double least;
  } runs[] = {{"greedy", 0, 2, 90.0},
              {"dynamic programming", 1, 2, 90.0},
              {"greedy, with the usual prefilter", 0, 0, 85.0}};
  for (const auto& run : runs) {
    const double accuracy = top_hit_accuracy(
        host, {.search_letter = RADIDA_MSMS,
               .min_mz = 1,
               .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
               .precursor_tolerance = 2000,
               .product_tolerance = 1,
               .precursor_mode = RADIDA_PRECURSOR_ONE_PASS | RADIDA_PRECURSOR_WINDOW,
               .dynamic_programming = run.dynamic_programming,
               .prefilter_code = run.prefilter_code});
    std::cout << run.name << ": " << accuracy << " % right at the top\n";
    EXPECT_GE(accuracy, run.least) << run.name;
  }
}

/// The second search of a query passes over the spectra that cannot match; the first after the
/// files were closed scores every one.
TEST(MsmsOnePass, PassingOverUnmatchedSpectraKeepsTheHits) {
  constexpr int kEvery = 50;
  const TempFolder folder;
  const Host host(std::vector{write_msms_library(folder / "msms")});
  auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
  SearchCall call(host, 'E', OwnedSpectrum(kAllBuffers));
  call.request.max_hits = 100;
  for (int number = 0; queries.read_next({}, *call.query) == formats::Entry::Spectrum; ++number) {
    if (number % kEvery != 0) continue;
    for (const std::uint8_t passes : {RADIDA_SECOND_PASS, RADIDA_ANY_PRECURSOR}) {
      call.request.options = one_pass_options(passes);
      ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
      const auto every_spectrum_scored = one_pass_hits(call);
      EXPECT_EQ(one_pass_hits(call), every_spectrum_scored) << number << ' ' << int{passes};
    }
  }
}

/// Every fifth query, in the searches that pass over spectra whose score cannot reach the list's
/// last place, against scoring every spectrum. (All 750 take ten minutes.)
TEST(MsmsOnePass, PassingOverSpectraThatCannotEnterTheListKeepsTheHits) {
  const TempFolder folder;
  const Host host(std::vector{write_msms_library(folder / "msms")});
  auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
  SearchCall call(host, 'E', OwnedSpectrum(kAllBuffers));
  call.request.max_hits = 100;
  const auto hits = [&](bool bounded) {
    host.libraries().settings().bounds_msms_scores = bounded;
    return one_pass_hits(call);
  };
  int number = 0;
  constexpr int kEvery = 5;
  for (; queries.read_next({}, *call.query) == formats::Entry::Spectrum; ++number) {
    if (number % kEvery != 0) continue;
    for (const std::uint8_t passes : {RADIDA_SECOND_PASS, RADIDA_ANY_PRECURSOR}) {
      call.request.options = one_pass_options(passes);
      const auto every_spectrum_scored = hits(false);
      EXPECT_EQ(hits(true), every_spectrum_scored) << number << ' ' << int{passes};
    }
  }
  EXPECT_EQ(number, 750);
}

}  // namespace
}  // namespace radida::test
