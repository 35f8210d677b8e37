// The rows of the table in docs/performance.md. Each times some work and its yardstick by turns,
// so that their ratio holds even on a machine that is busy with other things.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iostream>

#include "growth.h"
#include "yardsticks.h"

namespace radida::bench {
namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

constexpr int kRounds = 3;
constexpr std::size_t kEiSize = 11368;
constexpr std::size_t kLargeSize = 60000;

/// Of processor time, the kernel's included. Nothing here waits for the disk, and the time that
/// other programs take would burden long pieces of work more than their short yardsticks.
class Stopwatch {
 public:
  template <typename Work>
  void time(Work work) {
    const std::clock_t start = std::clock();
    work();
    laps_.push_back(std::clock() - start);
  }

  double median_seconds() {
    std::ranges::sort(laps_);
    return static_cast<double>(laps_.at(laps_.size() / 2)) / CLOCKS_PER_SEC;
  }

 private:
  std::vector<std::clock_t> laps_;
};

/// Does a batch of work, and times each piece of it.
using Round = std::function<void(Stopwatch&)>;

/// The row's time is the median piece of work. The first round only warms files and caches.
void compare(State& state, const Round& work, const Round& yardstick) {
  Stopwatch ignored;
  work(ignored);
  yardstick(ignored);
  while (state.KeepRunning()) {
    Stopwatch work_watch;
    Stopwatch yardstick_watch;
    for (int round = 0; round < kRounds; ++round) {
      work(work_watch);
      yardstick(yardstick_watch);
    }
    state.SetIterationTime(work_watch.median_seconds());
    state.counters["yardstick_ms"] = 1000 * yardstick_watch.median_seconds();
    state.counters["ratio"] = work_watch.median_seconds() / yardstick_watch.median_seconds();
  }
}

/// Times `answer` on every so many queries of a file.
template <typename Answer>
Round queries_of(const Path& path, Answer answer, std::size_t every = 1) {
  return [queries = std::make_shared<SpectrumFile>(path), answer, every](Stopwatch& watch) {
    for (std::size_t number = 0; number < queries->size(); number += every) {
      radida_spectrum& query = queries->read(number);
      watch.time([&] { DoNotOptimize(answer(query)); });
    }
  };
}

Round searches(const Path& data, const radida_search_options& options,
               const std::vector<Path>& libraries, std::size_t every = 1) {
  const auto searcher = std::make_shared<Searcher>(options, libraries.size());
  const char* queries =
      options.search_letter == RADIDA_MSMS ? "msms-queries.msp" : "ei-queries.msp";
  open_libraries(libraries);
  return queries_of(
      data / queries, [searcher](radida_spectrum& query) { return searcher->search(query).count; },
      every);
}

/// Each search is the first after the files were closed, and so reads every spectrum from its file.
/// The round ends with one more search, which leaves the caches full again.
Round first_searches(const Path& data, const radida_search_options& options,
                     const std::vector<Path>& libraries, std::size_t every) {
  const auto searcher = std::make_shared<Searcher>(options, libraries.size());
  const auto queries = std::make_shared<SpectrumFile>(data / "msms-queries.msp");
  return [searcher, queries, every](Stopwatch& watch) {
    for (std::size_t number = 0; number < queries->size(); number += every) {
      radida_spectrum& query = queries->read(number);
      close_files();
      watch.time([&] { DoNotOptimize(searcher->search(query).count); });
    }
    searcher->search(queries->read(0));
  };
}

Round cosine_scans(const Path& data, std::size_t size) {
  SpectrumFile library(data / "ei-library.msp");
  const auto scan = std::make_shared<CosineScan>(library, size);
  return queries_of(data / "ei-queries.msp",
                    [scan](const radida_spectrum& query) { return scan->best_match(query); });
}

Round repeated(int count, const std::function<void()>& work) {
  return [=](Stopwatch& watch) {
    for (int i = 0; i < count; ++i) watch.time(work);
  };
}

/// An empty folder for what a row writes.
Path scratch(const Path& data) {
  open_libraries({});
  std::filesystem::remove_all(data / "scratch");
  std::filesystem::create_directory(data / "scratch");
  return data / "scratch";
}

/// Opens copies of the libraries of 1,000 and 60,000 spectra, in that order.
Path open_copies(const Path& data) {
  const Path folder = scratch(data);
  std::filesystem::copy(data / "small-0", folder / "small");
  std::filesystem::copy(data / "large-0", folder / "large");
  open_libraries({folder / "small", folder / "large"});
  return folder;
}

/// Every library is given the same spectra, from all over the file.
Round additions(const Path& data, int library) {
  constexpr int kBatch = 50;
  constexpr std::size_t kStride = 53;
  return [file = std::make_shared<SpectrumFile>(data / "ei-library.msp"), library,
          number = kLargeSize](Stopwatch& watch) mutable {
    for (int i = 0; i < kBatch; ++i, number += kStride) {
      radida_spectrum& spectrum = grown_spectrum(*file, number);
      watch.time([&] { add_spectrum(spectrum, library); });
    }
  };
}

/// That of the whole process, and so only true of the first row that runs.
void peak_memory(State& state, const Path& data) {
  Stopwatch watch;
  open_libraries(library_parts(data, "large", 4));
  SpectrumFile queries(data / "ei-queries.msp");
  while (state.KeepRunning()) {
    for (const radida_search_options& options : {kIdentity, kSimilarity}) {
      Searcher searcher(options, 4);
      for (std::size_t number = 0; number < queries.size(); ++number) {
        watch.time([&] { searcher.search(queries.read(number)); });
      }
    }
    state.SetIterationTime(watch.median_seconds());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void identity_11368(State& state, const Path& data) {
  compare(state, searches(data, kIdentity, library_parts(data, "ei")), cosine_scans(data, kEiSize));
}

void identity_60000(State& state, const Path& data) {
  compare(state, searches(data, kIdentity, library_parts(data, "large")),
          cosine_scans(data, kLargeSize));
}

void identity_240000(State& state, const Path& data) {
  compare(state, searches(data, kIdentity, library_parts(data, "large", 4)),
          cosine_scans(data, 4 * kLargeSize));
}

void similarity_60000(State& state, const Path& data) {
  compare(state, searches(data, kSimilarity, library_parts(data, "large")),
          cosine_scans(data, kLargeSize));
}

void twelve_libraries_against_four(State& state, const Path& data) {
  // Each round opens its own libraries, and so has to warm them again.
  const auto identity_in = [&](const std::vector<Path>& libraries) {
    return [&data, libraries](Stopwatch& watch) {
      const Round round = searches(data, kIdentity, libraries);
      Stopwatch ignored;
      round(ignored);
      round(watch);
    };
  };
  compare(state, identity_in(library_parts(data, "medium", 12)),
          identity_in(library_parts(data, "large", 4)));
}

void msms_precursor_window(State& state, const Path& data) {
  compare(state, searches(data, kPrecursorWindow, library_parts(data, "msms")),
          cosine_scans(data, kEiSize));
}

void msms_hybrid_one_pass(State& state, const Path& data) {
  constexpr std::size_t kEvery = 75;
  SpectrumFile library(data / "msms-library.msp");
  DeflatedPeaks peaks(library, scratch(data) / "peaks");
  compare(state, searches(data, kMsmsHybrid, library_parts(data, "msms"), kEvery),
          repeated(5, [&] { peaks.read_and_inflate_all(); }));
}

void msms_hybrid_query(State& state, const Path& data) {
  constexpr std::size_t kEvery = 75;
  const std::vector<Path> libraries = library_parts(data, "msms");
  compare(state, searches(data, kMsmsHybrid, libraries, kEvery),
          first_searches(data, kMsmsHybrid, libraries, kEvery));
}

void add_60000th_against_1000th(State& state, const Path& data) {
  open_copies(data);
  compare(state, additions(data, 1), additions(data, 0));
}

void add_spectrum_against_sqlite(State& state, const Path& data) {
  const Path database = open_copies(data) / "yardstick.db";
  compare(state, additions(data, 1), repeated(50, [&] { insert_into_sqlite(database); }));
}

void index_msp_file(State& state, const Path& data) {
  const Path file = data / "ei-library.msp";
  const Path index = scratch(data) / "index";
  compare(state, repeated(5, [&] { index_spectrum_file(file, index); }),
          repeated(5, [&] { DoNotOptimize(count_lines(file)); }));
}

constexpr std::pair<const char*, void (*)(State&, const Path&)> kRows[] = {
    {"peak_memory", peak_memory},
    {"identity_11368", identity_11368},
    {"identity_60000", identity_60000},
    {"identity_240000", identity_240000},
    {"similarity_60000", similarity_60000},
    {"twelve_libraries_against_four", twelve_libraries_against_four},
    {"msms_precursor_window", msms_precursor_window},
    {"msms_hybrid_one_pass", msms_hybrid_one_pass},
    {"msms_hybrid_query", msms_hybrid_query},
    {"add_60000th_against_1000th", add_60000th_against_1000th},
    {"add_spectrum_against_sqlite", add_spectrum_against_sqlite},
    {"index_msp_file", index_msp_file},
};

}  // namespace
}  // namespace radida::bench

int main(int argc, char** argv) try {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::cerr << "Usage: benchmarks [--benchmark_filter=PATTERN] DATA_FOLDER\n";
    return EXIT_FAILURE;
  }
  for (const auto& [name, row] : radida::bench::kRows) {
    benchmark::RegisterBenchmark(name, row, radida::bench::Path(argv[1]))
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return EXIT_FAILURE;
}
