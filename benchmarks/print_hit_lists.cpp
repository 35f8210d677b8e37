// Prints the hit lists of the corpus queries in full. A change that is only for speed leaves the
// output as it was.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "host.h"

namespace radida::bench {
namespace {

// Runs a fixed table of searches and prints every hit with its scores and columns. Small constexpr
// functions derive the table's options by changing one field in a copy of a shared set. main
// selects rows by library name, and print_run opens the libraries of a row and passes its queries
// through one Searcher. Each result is printed before the next search, which overwrites it.
constexpr radida_search_options with_letter(radida_search_letter letter) {
  radida_search_options options = kIdentity;
  options.search_letter = letter;
  return options;
}

// Also clears the flag, which kPrecursorWindow has set.
constexpr radida_search_options with_one_pass(radida_search_options options, bool one_pass) {
  options.one_pass = one_pass ? 1 : 0;
  return options;
}

constexpr radida_search_options matched_optimally(radida_search_options options) {
  options.dynamic_programming = 1;
  return options;
}

// A row of only a title and options searches the folder ei-0 with all queries. With "large" and 4
// it opens large-0 to large-3.
struct Run {
  const char* title;
  radida_search_options options;
  const char* library = "ei";
  int parts = 1;
  std::size_t every = 1;  ///< slow searches take only some of the queries
};

// Titles repeat, so it takes the library as well to tell two runs apart. An interval of 250 takes
// queries 0, 250, 500 and so on.
constexpr Run kRuns[] = {
    {"identity", kIdentity},
    {"quick identity", with_letter(RADIDA_QUICK_IDENTITY)},
    {"similarity", kSimilarity},
    {"neutral loss", with_letter(RADIDA_NEUTRAL_LOSS)},
    {"MS/MS in EI", with_letter(RADIDA_MSMS_IN_EI)},
    {"hybrid", with_letter(RADIDA_HYBRID), "ei", 1, 10},
    {"identity in one pass", with_one_pass(kIdentity, true), "ei", 1, 25},
    {"identity", kIdentity, "large", 4},
    {"similarity", kSimilarity, "medium", 12},
    {"precursor window", kPrecursorWindow, "msms"},
    {"precursor window, optimal", matched_optimally(kPrecursorWindow), "msms"},
    {"precursor window by presearch", with_one_pass(kPrecursorWindow, false), "msms"},
    {"any precursor", kMsmsAnyPrecursor, "msms", 1, 25},
    {"any precursor, optimal", matched_optimally(kMsmsAnyPrecursor), "msms", 1, 75},
    {"hybrid", kMsmsHybrid, "msms", 1, 75},
    {"hybrid, optimal", matched_optimally(kMsmsHybrid), "msms", 1, 250},
};

void print_hits(const radida_request& found) {
  std::printf("%s: %d hits of %u, %u\n", found.query->name, found.count, found.compared_count,
              found.top_probability);
  for (int hit = 0; hit < found.count; ++hit) {
    const radida_locator locator = found.locators[hit];
    // Names lie in slots of fixed size, so that of hit 3 starts at byte 192. The precision keeps
    // printf inside the slot even if the name fills it.
    std::printf("%d:%u %d %d %d %.*s", locator.library, locator.position, found.scores[hit],
                found.second_scores[hit], found.probabilities[hit], found.entry_size,
                found.names + hit * Searcher::kNameSize);
    for (int column = 0; column < RADIDA_MAX_COLUMNS; ++column) {
      // Hexadecimal floats are exact, so a difference in the last bit shows. Columns without a
      // name are skipped.
      if (found.column_set[column][0] != '\0') std::printf(" %a", found.column_arrays[column][hit]);
    }
    std::printf("\n");
  }
}

void print_run(const Path& data, const Run& run) {
  std::printf("== %s, %s\n", run.title, run.library);
  open_libraries(library_parts(data, run.library, run.parts));
  const bool msms = run.options.search_letter == RADIDA_MSMS;
  SpectrumFile queries(data / (msms ? "msms-queries.msp" : "ei-queries.msp"));
  // The count has to match the libraries just opened, which the searcher addresses by index from
  // 0.
  Searcher searcher(run.options, run.parts);
  for (std::size_t query = 0; query < queries.size(); query += run.every) {
    print_hits(searcher.search(queries.read(query)));
  }
}

}  // namespace
}  // namespace radida::bench

// With libraries named, only the searches of those are printed.
int main(int argc, char** argv) try {
  if (argc < 2) {
    std::cerr << "Usage: print_hit_lists DATA_FOLDER [LIBRARY...]\n";
    return EXIT_FAILURE;
  }
  // With only the data folder given the range is empty, and every run is printed.
  const std::vector<std::string_view> chosen(argv + 2, argv + argc);
  for (const auto& run : radida::bench::kRuns) {
    if (chosen.empty() || std::ranges::find(chosen, run.library) != chosen.end()) {
      radida::bench::print_run(argv[1], run);
    }
  }
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return EXIT_FAILURE;
}
