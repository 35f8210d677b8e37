// MS/MS searches that pass over library spectra that cannot match, or that cannot score enough to
// enter the hit list, give what scoring every spectrum gives. The first search after the files are
// closed reads them all.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <array>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "base/text.h"
#include "isam/instance.h"
#include "platform/path.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using test::SearchCall;

constexpr const char* kDoublyCharged = "PEPTIDEK/2";

/// The intensities of the accurate peaks, scaled to a base peak of 999, are the nominal peaks.
struct RandomSpectrum {
  double precursor = 0.0;
  /// Named as a peptide of charge 2, for which the shifted pass also tries half the difference.
  bool doubly_charged = false;
  std::vector<std::pair<double, double>> peaks;  ///< m/z and intensity, ascending
  /// Lines that no comparison uses, among the peak lines.
  std::vector<std::string> unused_lines;
  /// Peak lines from the highest m/z down, which nothing forbids.
  bool descending_lines = false;

  test::StoredSpectrum stored(std::uint32_t id) const {
    test::StoredSpectrum spectrum{
        .id = id,
        .name = doubly_charged ? kDoublyCharged : "spectrum " + std::to_string(id),
        .precursor_mz = dbl_to_packed_f32(precursor)};
    double strongest = 0.0;
    for (const auto& [mz, intensity] : peaks) strongest = std::max(strongest, intensity);
    for (const std::string& line : unused_lines) spectrum.peak_text += line + "\n";
    std::string lines;
    for (const auto& [mz, intensity] : peaks) {
      const std::string line = fmt::format("{:.5f}\t{:.1f}\n", mz, intensity);
      lines = descending_lines ? line + lines : lines + line;
      const auto whole = static_cast<std::uint32_t>(std::lround(mz));
      const auto abundance =
          static_cast<std::uint32_t>(std::max(1L, std::lround(999 * intensity / strongest)));
      if (!spectrum.peaks.empty() && spectrum.peaks.back().mz == whole) {
        spectrum.peaks.back().abundance = std::max(spectrum.peaks.back().abundance, abundance);
      } else {
        spectrum.peaks.push_back({whole, abundance});
      }
    }
    spectrum.peak_text += lines;
    return spectrum;
  }

  test::NewSpectrum query() const {
    test::NewSpectrum spectrum{
        .name = doubly_charged ? kDoublyCharged : "query", .peaks = {}, .precursor = precursor};
    for (const NominalPeak& peak : stored(1).peaks) spectrum.peaks.push_back(peak);
    for (const auto& [mz, intensity] : peaks) {
      spectrum.accurate_peaks.push_back(fmt::format("{:.5f}\t{:.1f}", mz, intensity));
    }
    return spectrum;
  }
};

/// Library spectra whose peaks lie, some of them, near the query's peaks or near them shifted by
/// the difference of the precursors, or half of it: within the tolerance, on its edge, or just
/// beyond it.
class Spectra {
 public:
  explicit Spectra(std::uint32_t seed) : random_(seed) {}

  RandomSpectrum query() {
    RandomSpectrum query{.precursor = uniform(250.0, 450.0), .doubly_charged = count(0, 1) == 0};
    add_random_peaks(query, count(4, 12));
    return query;
  }

  RandomSpectrum library_spectrum(const RandomSpectrum& query) {
    RandomSpectrum spectrum{.precursor = uniform(150.0, 500.0),
                            .doubly_charged = query.doubly_charged && count(0, 2) != 0};
    add_random_peaks(spectrum, count(0, 8));
    const std::size_t near = count(0, 3);
    const double shift = spectrum.precursor - query.precursor;
    for (std::size_t i = 0; i < near; ++i) {
      const double mz = query.peaks[count(0, query.peaks.size() - 1)].first;
      const double offset =
          std::array{0.0, 0.004, 0.0099, 0.0101, 0.0125, 0.013, 0.02, 0.5}[count(0, 7)] *
          (count(0, 1) == 0 ? -1 : 1);
      const double shifted_by = std::array{0.0, shift, shift / 2}[count(0, 2)];
      spectrum.peaks.push_back({mz + offset + shifted_by, uniform(1, 1000)});
    }
    std::erase_if(spectrum.peaks, [](const auto& peak) { return peak.first < 30.0; });
    std::ranges::sort(spectrum.peaks);
    // Below all others: a line without a tab, one without a number, and one at m/z 0.
    if (count(0, 3) == 0) spectrum.unused_lines = {"20.5 7", "none", "0\t5"};
    spectrum.descending_lines = count(0, 4) == 0;
    return spectrum;
  }

 private:
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::size_t count(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random_);
  }
  void add_random_peaks(RandomSpectrum& spectrum, std::size_t peaks) {
    for (std::size_t i = 0; i < peaks; ++i) {
      spectrum.peaks.push_back({uniform(40.0, spectrum.precursor), uniform(1.0, 1000.0)});
    }
    std::ranges::sort(spectrum.peaks);
  }

  std::mt19937 random_;
};

/// The percentages at which the search under way asked whether to stop, each once. It asks at each
/// rise, and more often as time goes by; the host stops it at the first question from
/// `cancel_percent` on.
struct ProgressLog {
  std::vector<int> percents;
  int cancel_percent = INT_MAX;
};
ProgressLog progress_log;

void log_progress(radida_progress* report) {
  if (report->type != RADIDA_PROGRESS_CANCEL_QUERY) return;
  const int percent = report->percent;
  if (progress_log.percents.empty() || progress_log.percents.back() != percent) {
    progress_log.percents.push_back(percent);
  }
  if (percent >= progress_log.cancel_percent) report->answer = 1;
}

/// All that a host sees of a search.
struct Outcome {
  std::int32_t result;
  std::vector<int> progress;
  std::uint32_t compared;
  std::vector<std::uint32_t> ids;
  std::vector<std::string> names;
  std::vector<std::int32_t> scores;
  std::vector<std::int32_t> reverse_scores;
  std::vector<std::int32_t> probabilities;
  std::vector<std::uint16_t> marks;
  std::vector<std::uint32_t> structures;  ///< their numbers
  std::vector<std::vector<float>> columns;

  bool operator==(const Outcome&) const = default;
};

Outcome search(SearchCall& call, int cancel_percent = INT_MAX) {
  call.request.count = 0;
  call.request.compared_count = 0;
  call.request.progress_callback = log_progress;
  progress_log = {.cancel_percent = cancel_percent};
  Outcome outcome{.result = call.run_one_pass(), .progress = std::move(progress_log.percents)};
  outcome.compared = call.request.compared_count;
  outcome.ids = call.ids();
  outcome.names = call.names();
  outcome.scores = call.filled(call.scores);
  outcome.reverse_scores = call.filled(call.reverse_scores);
  outcome.probabilities = call.filled(call.probabilities);
  outcome.marks = call.filled(call.marks);
  for (const auto& structure : call.filled(call.structures)) {
    outcome.structures.push_back(structure.number);
  }
  for (const std::string& name : call.column_names()) outcome.columns.push_back(call.column(name));
  return outcome;
}

struct Mode {
  const char* name;
  std::uint8_t pass_options;
  std::uint8_t dynamic_programming;
  float product_tolerance;  ///< in hundredths
  /// 0 begins the comparison where the later spectrum does; with another value, where it begins
  /// is known before a spectrum is read.
  std::int32_t min_mz = 0;
};

constexpr Mode kModes[] = {
    {"hybrid", RADIDA_SECOND_PASS, 0, 1},
    {"hybrid, optimal", RADIDA_SECOND_PASS, 1, 1},
    {"hybrid, coarse", RADIDA_SECOND_PASS, 0, 30},
    {"hybrid, whole spectra", RADIDA_SECOND_PASS, 0, 1, 1},
    {"hybrid, from m/z 120", RADIDA_SECOND_PASS, 0, 1, -120},
    // Fine enough that the bins of some queries span too many numbers for a table of them.
    {"hybrid, fine", RADIDA_SECOND_PASS, 0, 0.5F},
    {"any precursor", RADIDA_ANY_PRECURSOR, 0, 1},
    {"any precursor, optimal", RADIDA_ANY_PRECURSOR, 1, 2},
    {"any precursor, whole spectra", RADIDA_ANY_PRECURSOR, 0, 2, 1},
};

/// Without annotation and with precursors within 2,000 ppm, as every search here; the lowest m/z
/// stays as it is.
void search_in(const Mode& mode, SearchCall& call) {
  radida_search_options& options = call.request.options;
  options.msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM;
  options.pass_options = mode.pass_options;
  options.dynamic_programming = mode.dynamic_programming;
  options.precursor_tolerance = 2000;
  options.product_tolerance = mode.product_tolerance;
}

TEST(UnmatchedSpectra, PassingOverThemChangesNothingThatAHostSees) {
  constexpr int kLibrarySize = 300;
  constexpr int kQueries = 12;
  Spectra spectra(19);
  std::vector<RandomSpectrum> queries;
  for (int i = 0; i < kQueries; ++i) queries.push_back(spectra.query());
  std::vector<test::StoredSpectrum> library;
  for (std::uint32_t id = 1; id <= kLibrarySize; ++id) {
    library.push_back(spectra.library_spectrum(queries[id % kQueries]).stored(id));
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});

  int passed_over = 0;
  for (const Mode& mode : kModes) {
    for (const std::uint32_t max_hits : {1U, 5U, 40U}) {
      for (const RandomSpectrum& query : queries) {
        SearchCall call(host, 'E', test::make_spectrum(query.query()));
        call.request.max_hits = max_hits;
        search_in(mode, call);
        call.request.options.min_mz = mode.min_mz;
        SCOPED_TRACE(fmt::format("{}, {} hits, query at {}", mode.name, max_hits, query.precursor));

        ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
        host.libraries().settings().bounds_msms_scores = false;
        const Outcome every_spectrum_scored = search(call);
        host.libraries().settings().bounds_msms_scores = true;
        ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
        EXPECT_EQ(search(call), every_spectrum_scored)
            << "all read, those that fall short unscored";
        EXPECT_EQ(search(call), every_spectrum_scored) << "the unmatched ones unread, too";
        EXPECT_EQ(every_spectrum_scored.compared, std::uint32_t{kLibrarySize});
        EXPECT_GT(every_spectrum_scored.progress.size(), 50U);
        passed_over += every_spectrum_scored.ids.size() < max_hits ? 0 : 1;
      }
    }
  }
  EXPECT_GT(passed_over, 0) << "some lists must fill, or nothing is passed over";
}

/// A search whose walk and spectra are all kept scores first the spectra that rate highest before
/// they are read, so that the bar stands high from the start. Here those are the query's copy and
/// spectra that hold every query peak weakly, beside a strong peak of their own; two copies of a
/// spectrum that holds half of them at full strength come later, and tie. Had the copy of the
/// query counted twice toward the bar, they would fall below it. (ACancelTakesEffectWhereItWould
/// shows that each is counted as compared in its turn.)
TEST(UnmatchedSpectra, SpectraScoredAheadCountOnceAndAreKeptInTheirTurn) {
  const RandomSpectrum query{.precursor = 400.0,
                             .peaks = {{100.05, 1000.0},
                                       {150.1, 800.0},
                                       {200.15, 600.0},
                                       {250.2, 500.0},
                                       {300.25, 400.0},
                                       {350.3, 300.0}}};
  std::vector<RandomSpectrum> spectra;
  for (int i = 0; i < 8; ++i) {
    RandomSpectrum weak{.precursor = 400.0};
    for (const auto& [mz, intensity] : query.peaks) weak.peaks.emplace_back(mz, 5.0);
    weak.peaks.emplace_back(380.0 + i, 1000.0);
    spectra.push_back(weak);
  }
  // Second, as the cache keeps only the fragments of the first spectrum that it takes.
  spectra.insert(spectra.begin() + 1, query);
  const RandomSpectrum half{.precursor = 400.0,
                            .peaks = {query.peaks[0], query.peaks[1], query.peaks[2]}};
  spectra.insert(spectra.end(), {half, half});
  std::vector<test::StoredSpectrum> library;
  for (const RandomSpectrum& spectrum : spectra) {
    library.push_back(spectrum.stored(static_cast<std::uint32_t>(library.size() + 1)));
    library.back().cas = 1000 + static_cast<std::int32_t>(library.size());
    library.back().structure_number = 10 * static_cast<std::int32_t>(library.size());
  }
  // A hit takes its structure's number and its CAS number from its own record, which the walk must
  // restore when it comes to a spectrum scored ahead: each structure has a number of its own, and
  // the probabilities, where a search gives them, tell compounds apart by their CAS numbers. The
  // first spectrum, which the walk reads before it comes to the query's copy, is of the compound of
  // the two later copies.
  library[0].cas = library[9].cas = library[10].cas = 50;
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});

  for (const Mode& mode : kModes) {
    for (const std::uint32_t max_hits : {2U, 3U}) {
      SearchCall call(host, 'E', test::make_spectrum(query.query()));
      call.request.max_hits = max_hits;
      search_in(mode, call);
      call.request.options.min_mz = mode.min_mz;
      SCOPED_TRACE(fmt::format("{}, {} hits", mode.name, max_hits));

      ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
      host.libraries().settings().bounds_msms_scores = false;
      const Outcome every_spectrum_scored = search(call);
      host.libraries().settings().bounds_msms_scores = true;
      ASSERT_EQ(every_spectrum_scored.ids.size(), max_hits);
      EXPECT_EQ(every_spectrum_scored.ids[0], 2U);
      EXPECT_EQ(every_spectrum_scored.ids[1], 10U) << "the first copy of half the query";
      search(call);
      EXPECT_EQ(search(call), every_spectrum_scored);
    }
  }
}

/// Once kept, a spectrum is compared without reading its record, so even peak texts that are lost
/// change nothing. The first search after the files are closed reads them again.
TEST(UnmatchedSpectra, KeptSpectraAreComparedWithoutTheirPeakTexts) {
  constexpr int kFurtherPeaks = 20;
  Spectra spectra(23);
  const RandomSpectrum query = spectra.query();
  std::vector<test::StoredSpectrum> library;
  for (std::uint32_t id = 1; id <= 100; ++id) {
    // The cache keeps whole only spectra that take less than twice their stored peaks.
    RandomSpectrum spectrum = spectra.library_spectrum(query);
    for (int i = 0; i < kFurtherPeaks; ++i) spectrum.peaks.emplace_back(600.0 + i, 10.0 + i);
    library.push_back(spectrum.stored(id));
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});
  const std::string texts =
      folder / "msms" + "/" + file_name(FileKind::PeakTextData, LibraryKind::User);
  const std::string stored_texts = test::read_file(texts);
  for (const Mode& mode : kModes) {
    SearchCall call(host, 'E', test::make_spectrum(query.query()));
    call.request.max_hits = 5;
    search_in(mode, call);
    SCOPED_TRACE(mode.name);

    ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
    const Outcome every_spectrum_read = search(call);
    ASSERT_EQ(every_spectrum_read.result, RADIDA_OK);
    folder.write(texts.substr(folder.path().size() + 1), std::string(stored_texts.size(), '\0'));
    EXPECT_EQ(search(call), every_spectrum_read);
    ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
    EXPECT_NE(search(call), every_spectrum_read);
    folder.write(texts.substr(folder.path().size() + 1), stored_texts);
  }
}

/// A kept spectrum comes with the strongest-first order of its peak lines, whichever search kept
/// it; a search with other limits that compares it must find what it finds when it reads it anew.
/// Equal intensities, intensities of 0 or below, lines without a tab, the lowest m/z and the
/// excluded precursor all bear on which lines become peaks, and in what order.
TEST(UnmatchedSpectra, KeptSpectraScoreAlikeInSearchesWithOtherLimits) {
  std::mt19937 random(31);
  const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
  constexpr double kQueryMzs[] = {120.05, 180.1, 250.2, 300.15, 420.3};
  constexpr double kOffsets[] = {-0.004, 0.0, 0.0, 0.003, 0.03};
  constexpr const char* kIntensities[] = {"10", "10.0", "10", "50", "999", "0", "-4"};
  constexpr double kQueryPrecursor = 450.0;
  std::vector<test::StoredSpectrum> library;
  for (std::uint32_t id = 1; id <= 80; ++id) {
    const double precursor = pick(std::array{400.0, 425.0, kQueryPrecursor});
    std::vector<std::pair<double, std::string>> lines;
    for (int i = 0; i < 12; ++i) {
      const double shift = random() % 3 == 0 ? kQueryPrecursor - precursor : 0.0;
      const double mz = pick(kQueryMzs) + pick(kOffsets) - shift;
      const std::string number = fmt::format("{:.4f}", mz);
      const auto kind = random() % 10;
      lines.emplace_back(mz, kind == 0   ? number + " 7"
                             : kind == 1 ? "0\t5"
                                         : number + "\t" + pick(kIntensities));
    }
    std::ranges::stable_sort(lines, {}, &std::pair<double, std::string>::first);
    test::StoredSpectrum spectrum{.id = id,
                                  .name = "spectrum " + std::to_string(id),
                                  .precursor_mz = dbl_to_packed_f32(precursor)};
    for (const auto& [mz, line] : lines) {
      spectrum.peak_text += line + "\n";
      const auto whole = static_cast<std::uint32_t>(std::lround(mz));
      if (spectrum.peaks.empty() || spectrum.peaks.back().mz < whole) {
        spectrum.peaks.push_back({whole, 1 + static_cast<std::uint32_t>(random() % 999)});
      }
    }
    library.push_back(std::move(spectrum));
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});
  test::NewSpectrum query{.name = "query", .peaks = {}, .precursor = kQueryPrecursor};
  for (const double mz : kQueryMzs) {
    query.peaks.push_back({static_cast<std::uint32_t>(std::lround(mz)), 500});
    query.accurate_peaks.push_back(fmt::format("{:.4f}\t{}", mz, 100 + random() % 900));
  }
  SearchCall call(host, 'E', test::make_spectrum(query));
  call.request.max_hits = 5;

  const struct Limits {
    Mode mode;
    std::uint8_t exclude_precursor = 0;
    std::int32_t min_abundance = 0;
  } kLimits[] = {{kModes[0]}, {kModes[4]}, {kModes[0], 1}, {kModes[0], 0, 30},
                 {kModes[5]}, {kModes[7]}, {kModes[5], 1}, {kModes[1]}};
  const auto search_with = [&](const Limits& limits) {
    search_in(limits.mode, call);
    call.request.options.min_mz = limits.mode.min_mz;
    call.request.options.exclude_precursor = limits.exclude_precursor;
    call.request.options.min_abundance = limits.min_abundance;
    return search(call);
  };
  for (std::size_t kept = 0; kept < std::size(kLimits); ++kept) {
    for (std::size_t compared = 0; compared < std::size(kLimits); ++compared) {
      SCOPED_TRACE(fmt::format("kept by {}, compared by {}", kept, compared));
      ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
      const Outcome every_spectrum_read = search_with(kLimits[compared]);
      ASSERT_EQ(every_spectrum_read.result, RADIDA_OK);
      EXPECT_FALSE(every_spectrum_read.ids.empty());
      ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
      search_with(kLimits[kept]);
      EXPECT_EQ(search_with(kLimits[compared]), every_spectrum_read);
    }
  }
}

/// As another process would remove an entry, through an opening of its own.
void remove_entry_elsewhere(const test::Host& host, FileKind index, Locator spectrum) {
  isam::Instance other;
  auto opened = other.open(host.libraries().find(0)->path(index).value(), isam::Access::Write);
  for (isam::Entry entry = opened->first(); entry; entry = opened->next()) {
    if (entry.position != spectrum.position) continue;
    ASSERT_EQ(opened->remove(entry.key, entry.position), isam::Error::None);
    ASSERT_EQ(opened->commit(), isam::Error::None);
    return;
  }
  FAIL() << "no entry for the spectrum";
}

/// What a search keeps between searches, its candidates and their peaks, gives way to each edit at
/// once: the next search sees what the first search after the files are closed sees.
TEST(UnmatchedSpectra, EachEditShowsInTheNextSearch) {
  Spectra spectra(29);
  const RandomSpectrum query = spectra.query();
  const test::TempFolder folder;
  const test::Host host(std::vector{test::create_user_library(folder / "msms")});
  for (int i = 0; i < 40; ++i) {
    test::NewSpectrum spectrum = spectra.library_spectrum(query).query();
    spectrum.name = "spectrum " + std::to_string(i);
    test::add_spectrum(host, 0, spectrum);
  }
  // Equal to the query, so that it is the best hit while it is there.
  Locator best{};
  const auto read_best = [&] {
    OwnedSpectrum spectrum(test::kAllBuffers);
    EXPECT_EQ(host.read(best, *spectrum), RADIDA_OK);
    return spectrum;
  };
  const auto rename_best = [&](const char* name) {
    OwnedSpectrum spectrum = read_best();
    copy_bounded(spectrum->name, name);
    ASSERT_EQ(test::edit(host, RADIDA_REPLACE_SPECTRUM, 0, *spectrum), RADIDA_OK);
    best = spectrum->locator;
  };
  const auto add_as_best = [&](const char* name) {
    test::NewSpectrum added = query.query();
    added.name = name;
    best = test::add_spectrum(host, 0, added);
  };
  struct Edit {
    const char* name;
    std::function<void()> make;
    int compared_more;
    const char* best_hit;  ///< null: not the spectrum that equals the query
  };
  const Edit edits[] = {
      {"an addition", [&] { add_as_best("added"); }, 1, "added"},
      {"a replacement", [&] { rename_best("replaced"); }, 0, "replaced"},
      {"a deletion",
       [&] { ASSERT_EQ(test::edit(host, RADIDA_DELETE_SPECTRUM, 0, *read_best()), RADIDA_OK); }, -1,
       nullptr},
      {"an addition again", [&] { add_as_best("added again"); }, 1, "added again"},
      {"another process's commit to the precursor index",
       [&] { remove_entry_elsewhere(host, FileKind::PrecursorIndex, best); }, -1, nullptr},
      // It replaces files beside the precursor index, which it leaves as it found it.
      {"an index build", [&] { ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK); }, 0,
       nullptr},
  };

  SearchCall call(host, 'E', test::make_spectrum(query.query()));
  call.request.max_hits = 3;
  search_in(kModes[0], call);
  Outcome before = search(call);
  ASSERT_EQ(search(call), before);
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    edit.make();
    const Outcome after = search(call);
    ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
    EXPECT_EQ(search(call), after);
    EXPECT_EQ(static_cast<int>(after.compared),
              static_cast<int>(before.compared) + edit.compared_more);
    ASSERT_FALSE(after.names.empty());
    if (edit.best_hit != nullptr) {
      EXPECT_EQ(after.names.front(), edit.best_hit);
    } else {
      EXPECT_THAT(after.names, testing::Not(testing::Contains(testing::StartsWith("added"))));
    }
    before = after;
  }
}

/// A search whose candidates all come from kept walks screens the kept spectra before its walk. The
/// first that it recalls of a library checks that library's revision, and an edit there lets the
/// cache go of every spectrum, also those of other libraries that it recalled before: the search
/// finds what one after opening the libraries anew finds.
TEST(UnmatchedSpectra, ScreensAnewWhereAnEditLetsTheKeptSpectraGo) {
  Spectra spectra(29);
  const RandomSpectrum query = spectra.query();
  const test::TempFolder folder;
  const test::Host host(std::vector{test::create_user_library(folder / "a"),
                                    test::create_user_library(folder / "b")});
  for (int library = 0; library < 2; ++library) {
    for (int i = 0; i < 60; ++i) {
      test::NewSpectrum spectrum = spectra.library_spectrum(query).query();
      spectrum.name = "spectrum " + std::to_string(library) + " " + std::to_string(i);
      // Long peak texts, so that the fragment index fits the cache's bound.
      spectrum.accurate_peaks.insert(spectrum.accurate_peaks.begin(), std::string(300, 'x'));
      test::add_spectrum(host, library, spectrum);
    }
  }
  SearchCall call(host, 'E', test::make_spectrum(query.query()));
  call.request.max_hits = 3;
  search_in(kModes[0], call);
  search(call);
  const Outcome warm = search(call);
  test::NewSpectrum added = spectra.library_spectrum(query).query();
  added.name = "added";
  test::add_spectrum(host, 1, added);
  // A search that keeps no fragments keeps the walks anew, so that the next one finds them all.
  call.request.options.subset_penalty = 1;
  search(call);
  call.request.options.subset_penalty = 0;
  const Outcome after = search(call);
  ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
  EXPECT_EQ(search(call), after);
  EXPECT_EQ(after.compared, warm.compared + 1);
}

/// Also where the warm searches score spectra ahead of their walk: those are counted as compared
/// only in their turn.
TEST(UnmatchedSpectra, ACancelTakesEffectWhereItWould) {
  Spectra spectra(17);
  const RandomSpectrum query = spectra.query();
  std::vector<test::StoredSpectrum> library;
  for (std::uint32_t id = 1; id <= 200; ++id) {
    library.push_back(spectra.library_spectrum(query).stored(id));
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});
  SearchCall call(host, 'E', test::make_spectrum(query.query()));
  call.request.max_hits = 2;
  search_in(kModes[0], call);
  std::uint32_t compared_before = 0;
  for (const int cancel_percent : {2, 20, 50, 80}) {
    ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
    const Outcome every_spectrum_scored = search(call, cancel_percent);
    EXPECT_EQ(search(call), search(call)) << "the cache is full after a cancelled search";
    EXPECT_EQ(search(call, cancel_percent), every_spectrum_scored) << cancel_percent;
    EXPECT_TRUE(every_spectrum_scored.ids.empty());
    EXPECT_GT(every_spectrum_scored.compared, compared_before) << "each cancel comes later";
    compared_before = every_spectrum_scored.compared;
  }
  EXPECT_LT(compared_before, 200U);
}

/// Overwrites one page of an index file in place and marks the file as changed, as another process
/// that damaged it would.
void damage_page(const std::string& path, std::size_t page) {
  std::string bytes = test::read_file(path);
  const std::size_t page_size =
      (static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8) |
      static_cast<unsigned char>(bytes[17]);
  ASSERT_GE(bytes.size(), page * page_size);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * page_size), page_size, '\0');
  ++bytes[27];  // the low byte of the change counter
  std::ofstream file(platform::system_path(path), std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

/// A walk that fails ends its group, so the libraries after it in the group are not searched,
/// whether or not an earlier search kept their walks.
TEST(UnmatchedSpectra, AWalkThatFailsPassesOverTheLibrariesAfterItAsBefore) {
  Spectra spectra(31);
  const RandomSpectrum query = spectra.query();
  const test::TempFolder folder;
  std::vector<LibraryFolder> libraries;
  for (const char* name : {"first", "second"}) {
    std::vector<test::StoredSpectrum> library;
    for (std::uint32_t id = 1; id <= 40; ++id) {
      library.push_back(spectra.library_spectrum(query).stored(id));
    }
    libraries.push_back(test::write_library(folder / name, LibraryKind::User, library));
  }
  const test::Host host(libraries);
  SearchCall call(host, 'E', test::make_spectrum(query.query()));
  call.request.max_hits = 5;
  search_in(kModes[0], call);
  const Outcome whole = search(call);
  ASSERT_EQ(whole.compared, 80U);

  // Its table of entries, after the schema and the table of the format.
  damage_page(host.libraries().find(0)->path(FileKind::PrecursorIndex).value(), 3);
  const Outcome after = search(call);
  ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
  const Outcome uncached = search(call);
  EXPECT_EQ(uncached.compared, 0U) << "the walk fails in the first library, and ends";
  EXPECT_EQ(after, uncached);
}

/// Each library is compared in its own binning, wherever it stands among those searched, and the
/// searches that pass over spectra keep to it too.
TEST(UnmatchedSpectra, EachLibraryIsComparedInItsOwnBinning) {
  constexpr std::uint32_t kLibrarySize = 45;
  constexpr std::uint32_t kOtherIds = 1000;
  Spectra spectra(41);
  std::vector<RandomSpectrum> queries;
  for (int i = 0; i < 6; ++i) queries.push_back(spectra.query());
  std::vector<test::StoredSpectrum> coarse;
  std::vector<test::StoredSpectrum> exact;
  for (std::uint32_t id = 1; id <= kLibrarySize; ++id) {
    const RandomSpectrum spectrum = spectra.library_spectrum(queries[id % queries.size()]);
    coarse.push_back(spectrum.stored(id));
    exact.push_back(spectrum.stored(kOtherIds + id));
  }
  const test::TempFolder folder;
  // A folder so named holds spectra of low resolution, which are compared in bins of their own.
  const LibraryFolder low = test::write_library(folder / "LR_msms", LibraryKind::User, coarse);
  const LibraryFolder high = test::write_library(folder / "msms", LibraryKind::User, exact);
  test::Host host(std::vector{low});
  using Scores = std::map<std::uint32_t, std::int32_t>;
  const auto scores_of = [](const Outcome& outcome) {
    Scores scores;
    for (std::size_t i = 0; i < outcome.ids.size(); ++i) scores[outcome.ids[i]] = outcome.scores[i];
    return scores;
  };

  int differing = 0;
  for (const Mode& mode : kModes) {
    for (const RandomSpectrum& query : queries) {
      SCOPED_TRACE(fmt::format("{}, query at {}", mode.name, query.precursor));
      const auto run = [&](const std::vector<LibraryFolder>& folders, std::uint32_t max_hits,
                           bool bounds) {
        EXPECT_EQ(host.open(folders), RADIDA_OK);
        SearchCall call(host, 'E', test::make_spectrum(query.query()));
        call.request.max_hits = max_hits;
        search_in(mode, call);
        call.request.options.min_mz = mode.min_mz;
        host.libraries().settings().bounds_msms_scores = bounds;
        const Outcome cold = search(call);
        EXPECT_EQ(search(call), cold) << "warm";
        host.libraries().settings().bounds_msms_scores = true;
        return cold;
      };
      Scores alone = scores_of(run({low}, 100, true));
      alone.merge(scores_of(run({high}, 100, true)));
      for (const auto& folders : {std::vector{low, high}, std::vector{high, low}}) {
        EXPECT_EQ(scores_of(run(folders, 100, true)), alone);
        for (const std::uint32_t hits : {1U, 5U}) {
          EXPECT_EQ(run(folders, hits, true), run(folders, hits, false)) << hits << " hits";
        }
      }
      for (std::uint32_t id = 1; id <= kLibrarySize; ++id) {
        if (alone[id] != alone[kOtherIds + id]) ++differing;
      }
    }
  }
  EXPECT_GT(differing, 0) << "the two binnings must give some spectrum different scores";
}

/// Kept spectra are screened through an index of their fragments; whether none, one or all of
/// them reach the query, the hits are those of a search that reads and scores every spectrum.
/// Every library spectrum has a peak at 888 but the first, which has two at 700 and 777 and its
/// precursor at 400. No other peak reaches these, as it is or shifted up by the difference to the
/// query's higher precursor, nor 900 and 977, where the second pass moves the first spectrum's:
/// once the others fill the list, only the index's shifted m/z keep that spectrum, which scores
/// highest, from being passed over.
TEST(UnmatchedSpectra, SpectraThatTheIndexRulesOutCouldNotBeListed) {
  constexpr int kLibrarySize = 60;
  Spectra spectra(47);
  const RandomSpectrum far{.precursor = 600.0, .peaks = {{31.0, 500.0}, {33.0, 700.0}}};
  // Whose peaks the library's lie near only above their own precursors, and are cut there.
  const RandomSpectrum elsewhere{.precursor = 2000.0, .peaks = {{2000.0, 1.0}}};
  std::vector<test::StoredSpectrum> library;
  for (std::uint32_t id = 1; id <= kLibrarySize; ++id) {
    RandomSpectrum spectrum = spectra.library_spectrum(elsewhere);
    spectrum.doubly_charged = false;
    // A line that no comparison uses leaves the cache room for the index within twice the peaks.
    spectrum.unused_lines = {std::string(200, 'x')};
    if (id == 1) spectrum.precursor = 400.0;
    std::erase_if(spectrum.peaks,
                  [&](const auto& peak) { return peak.first > spectrum.precursor; });
    if (id == 1) {
      spectrum.peaks.insert(spectrum.peaks.end(), {{700.0, 1000.0}, {777.0, 1000.0}});
    } else {
      spectrum.peaks.emplace_back(888.0, 300.0);
    }
    library.push_back(spectrum.stored(id));
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "msms", LibraryKind::User, library)});

  RandomSpectrum one = far;
  one.peaks.emplace_back(777.0, 900.0);
  RandomSpectrum all = one;
  all.peaks.emplace_back(888.0, 900.0);
  RandomSpectrum shifted = far;
  shifted.peaks.insert(shifted.peaks.end(), {{888.0, 20.0}, {900.0, 900.0}, {977.0, 900.0}});
  const struct {
    const RandomSpectrum& query;
    std::size_t listed;  ///< with room for all, in a second pass
  } cases[] = {{far, 0}, {one, 1}, {all, kLibrarySize}, {shifted, kLibrarySize}};
  for (const Mode& mode : kModes) {
    for (const auto& [query, listed] : cases) {
      for (const std::uint32_t max_hits : {1U, 5U, 100U}) {
        SearchCall call(host, 'E', test::make_spectrum(query.query()));
        call.request.max_hits = max_hits;
        search_in(mode, call);
        call.request.options.min_mz = mode.min_mz;
        SCOPED_TRACE(fmt::format("{}, {} reached, {} hits", mode.name, listed, max_hits));

        ASSERT_EQ(host.run(RADIDA_CLOSE_FILES), 0);
        host.libraries().settings().bounds_msms_scores = false;
        const Outcome every_spectrum_scored = search(call);
        host.libraries().settings().bounds_msms_scores = true;
        EXPECT_EQ(search(call), every_spectrum_scored);
        EXPECT_EQ(search(call), every_spectrum_scored);
        EXPECT_EQ(every_spectrum_scored.compared, std::uint32_t{kLibrarySize});
        // Other searches may leave out the peaks above the precursors.
        if (mode.pass_options == RADIDA_SECOND_PASS && mode.min_mz == 0 && max_hits == 100U) {
          EXPECT_EQ(every_spectrum_scored.ids.size(), listed);
        }
      }
    }
  }
}

}  // namespace
}  // namespace radida
