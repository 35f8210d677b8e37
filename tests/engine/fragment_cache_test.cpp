// The decoded MS/MS spectra that searches keep between them.
#include "engine/comparison/fragment_cache.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <ranges>

#include "support/search_call.h"

namespace radida::engine {
namespace {

using testing::ElementsAre;

/// m/z as the matcher reads them, one bit above the parsed value.
double read_mz(double mz) { return mz * 1.0000000000000002; }

class FragmentCacheTest : public testing::Test {
 protected:
  /// As a search would have read it.
  SpectrumRecord& spectrum(Locator locator) {
    EXPECT_EQ(host.read(locator, *record), 0);
    return *record;
  }

  ComparedSpectrum compared(std::size_t stored_bytes = 1000) const {
    return {.stored_charge = 0, .settled_charge = -2, .name = &name, .stored_bytes = stored_bytes};
  }

  Locator add(std::vector<std::string> lines = {"100.5\t10", "150.25\t20", "201.125\t30"}) {
    return test::add_spectrum(host, 0,
                              {.name = std::string(100, 'x'),
                               .peaks = {{100, 333}, {150, 666}, {201, 999}},
                               .cas = 50000,
                               .precursor = 200.0,
                               .accurate_peaks = std::move(lines)});
  }

  struct Kept {
    std::vector<Locator> spectra;
    Locator unkept;
  };
  /// Spectra of one m/z each, 100.5, 101.5 and on, that a search has kept, and one that it has not.
  Kept keep_spectra(int count) {
    Kept kept;
    for (int i = 0; i < count; ++i) kept.spectra.push_back(add({fmt::format("{}.5\t1", 100 + i)}));
    kept.unkept = add();
    cache.begin_search();
    for (const Locator locator : kept.spectra) cache.remember(spectrum(locator), compared());
    return kept;
  }

  test::TempFolder folder;
  test::Host host{std::vector{test::create_user_library(folder / "user")}};
  OwnedSpectrum record = test::make_spectrum({});
  FragmentCache cache{host.libraries()};
  HitName name{.text = "comparable", .shown = "shown", .has_named_mods = true};
};

TEST_F(FragmentCacheTest, GivesBackWhatItWasGivenUntilTheLibraryChanges) {
  const Locator first = add();
  const Locator second = add({"321.5\t1"});
  cache.begin_search();
  EXPECT_FALSE(cache.recall(first));
  cache.remember(spectrum(first), compared());
  cache.remember(spectrum(second), compared());

  const std::optional<KeptSpectrum> kept = cache.recall(first);
  ASSERT_TRUE(kept);
  EXPECT_THAT(kept->fragments.mzs, ElementsAre(read_mz(100.5), read_mz(150.25), read_mz(201.125)));
  EXPECT_EQ(kept->fragments.precursor_mz, spectrum(first).precursor_mz);
  EXPECT_EQ(kept->fragments.stored_charge, 0);
  EXPECT_EQ(kept->fragments.settled_charge, -2);
  ASSERT_TRUE(kept->record && kept->record->lines);
  EXPECT_THAT(kept->record->lines->intensities, ElementsAre(10.0, 20.0, 30.0));
  EXPECT_THAT(kept->record->lines->numbers, ElementsAre(0U, 1U, 2U));
  ASSERT_TRUE(kept->record->lines->strongest_first);
  EXPECT_THAT(*kept->record->lines->strongest_first, ElementsAre(2, 1, 0));
  EXPECT_THAT(kept->record->nominal_mzs, ElementsAre(100, 150, 201));
  EXPECT_THAT(kept->record->nominal_abundances, ElementsAre(333, 666, 999));
  EXPECT_EQ(kept->record->name, "comparable");
  EXPECT_EQ(kept->record->shown_name, "shown");
  EXPECT_TRUE(kept->record->has_named_mods);
  EXPECT_THAT(cache.recall(second)->fragments.mzs, ElementsAre(read_mz(321.5)));

  add();
  EXPECT_TRUE(cache.recall(first)) << "the revision is checked once a search";
  cache.begin_search();
  EXPECT_FALSE(cache.recall(first));
  EXPECT_FALSE(cache.recall(second));
  EXPECT_EQ(cache.held_bytes(), 0U);
}

TEST_F(FragmentCacheTest, LetsGoOfAllOnAnotherProcessesCommit) {
  const Locator first = add();
  const Locator second = add();
  cache.begin_search();
  cache.remember(spectrum(first), compared());
  cache.remember(spectrum(second), compared());

  // As another process would, through an opening of its own.
  isam::Instance other;
  auto ids =
      other.open(host.libraries().find(0)->path(FileKind::IdIndex).value(), isam::Access::Write);
  const isam::Entry entry = ids->first();
  ASSERT_EQ(ids->remove(entry.key, entry.position), isam::Error::None);
  ASSERT_EQ(ids->commit(), isam::Error::None);
  cache.begin_search();
  EXPECT_FALSE(cache.recall(first));
  EXPECT_FALSE(cache.recall(second));
}

TEST_F(FragmentCacheTest, KeepsNoSpectrumWhoseLinesASearchMightCutShort) {
  const Locator locator = add();
  cache.begin_search();
  host.libraries().settings().sizes.peak_lines = 3;
  cache.remember(spectrum(locator), compared());
  EXPECT_FALSE(cache.recall(locator)) << "as many lines as the least room for them";
  host.libraries().settings().sizes.peak_lines = 4;
  cache.remember(spectrum(locator), compared());
  EXPECT_TRUE(cache.recall(locator));
}

TEST_F(FragmentCacheTest, KeepsNoSpectrumWhosePeakTextDidNotFit) {
  const Locator locator = add();
  // Less room than its three lines take: a search with more room reads them all.
  constexpr std::size_t kShortText = 16;
  host.libraries().settings().sizes.peak_text = kShortText;
  OwnedSpectrum short_of_room({.peak_text = kShortText, .peak_lines = 100});
  ASSERT_EQ(host.read(locator, *short_of_room), 0);
  ASSERT_LT(short_of_room->peak_lines_count, 0) << "the text was too long to read";
  cache.begin_search();
  cache.remember(*short_of_room, compared());
  EXPECT_FALSE(cache.recall(locator));
}

TEST_F(FragmentCacheTest, KeepsLinesWithoutATabOrAnMzAsTheMatcherWouldReadThem) {
  const Locator locator = add({"90.5 7", "no number", "0\t5", "120.25\t8\tlabel", "130.5\t9"});
  cache.begin_search();
  cache.remember(spectrum(locator), compared());
  const std::optional<KeptSpectrum> kept = cache.recall(locator);
  ASSERT_TRUE(kept && kept->record && kept->record->lines);
  const msms::ParsedPeakLines& lines = *kept->record->lines;
  EXPECT_THAT(lines.mzs, ElementsAre(read_mz(90.5), read_mz(120.25), read_mz(130.5)));
  ASSERT_EQ(lines.intensities.size(), 3U);
  EXPECT_TRUE(std::isnan(lines.intensities[0])) << "a line without a tab is never used";
  EXPECT_THAT(lines.intensities.subspan(1), ElementsAre(8.0, 9.0));
  EXPECT_THAT(lines.numbers, ElementsAre(0U, 3U, 4U));
  ASSERT_TRUE(lines.strongest_first);
  EXPECT_THAT(*lines.strongest_first, ElementsAre(2, 1)) << "the line without a tab is no peak";

  restore_kept_record(*kept, locator, *record);
  EXPECT_EQ(record->peak_lines_count, 0) << "the matcher must take the kept lines";
  EXPECT_EQ(record->num_peaks, 3);
  EXPECT_EQ(record->abundance[2], 999U);
  EXPECT_EQ(record->charge, -2);
  EXPECT_EQ(record->cas, 50000);
}

TEST_F(FragmentCacheTest, HoldsNoMoreThanTheSettingOrTwiceThePeaksThatItStandsFor) {
  std::vector<Locator> spectra;
  const std::vector<std::string> lines(100, "321.5\t10");
  for (int i = 0; i < 6; ++i) spectra.push_back(add(lines));
  // How many it keeps whole, and how many by their fragments alone.
  const auto fill = [&](std::size_t stored_bytes) {
    cache = FragmentCache(host.libraries());
    cache.begin_search();
    std::pair<int, int> kept;
    for (const Locator locator : spectra) {
      cache.remember(spectrum(locator), compared(stored_bytes));
      const std::optional<KeptSpectrum> entry = cache.recall(locator);
      if (entry) ++(entry->record ? kept.first : kept.second);
    }
    return kept;
  };
  host.libraries().settings().fragment_cache_bytes = 6400;
  EXPECT_EQ(fill(1200), std::pair(3, 0)) << "each whole entry takes some 1,900 bytes";
  EXPECT_LE(cache.held_bytes(), 6400U);
  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  EXPECT_EQ(fill(1200), std::pair(6, 0));
  EXPECT_EQ(fill(500), std::pair(0, 6)) << "fragments take some 890 bytes, whole ones 2,300";
  EXPECT_EQ(fill(300), std::pair(0, 0)) << "twice 300 bytes are less than any entry";
  EXPECT_EQ(cache.held_bytes(), 0U);
}

/// The index of the fragments numbers the spectra as the cache gives them, counts toward the
/// setting and toward twice the peaks, is not made where it would not fit, and goes with the
/// spectra when the library changes.
TEST_F(FragmentCacheTest, ItsFragmentIndexCountsTowardTheBoundAndGoesWithTheSpectra) {
  std::vector<Locator> spectra;
  for (int i = 0; i < 6; ++i) spectra.push_back(add({fmt::format("{}.5\t1", 100 + i)}));
  const auto fill = [&](std::size_t stored_bytes = 1000) {
    cache = FragmentCache(host.libraries());
    cache.begin_search();
    EXPECT_EQ(cache.fragment_index(), nullptr) << "of nothing";
    for (const Locator locator : spectra) cache.remember(spectrum(locator), compared(stored_bytes));
    return cache.held_bytes();
  };
  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  const std::size_t spectra_bytes = fill();
  const msms::FragmentIndex* index = cache.fragment_index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->size(), spectra.size());
  const std::size_t index_bytes = index->held_bytes();
  EXPECT_EQ(cache.held_bytes(), spectra_bytes + index_bytes);
  for (std::uint32_t i = 0; i < spectra.size(); ++i) {
    EXPECT_EQ(cache.recall_fragments(spectra[i])->number, i);
  }

  host.libraries().settings().fragment_cache_bytes = spectra_bytes + index_bytes - 1;
  EXPECT_EQ(fill(), spectra_bytes) << "the spectra fit";
  EXPECT_EQ(cache.fragment_index(), nullptr);
  EXPECT_EQ(cache.held_bytes(), spectra_bytes);

  // The peaks of each spectrum for which twice those of all six hold the spectra and the index.
  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  const std::size_t room = (spectra_bytes + index_bytes + 11) / 12;
  EXPECT_EQ(fill(room - 1), spectra_bytes) << "the spectra fit";
  EXPECT_EQ(cache.fragment_index(), nullptr);
  EXPECT_EQ(fill(room), spectra_bytes);
  EXPECT_NE(cache.fragment_index(), nullptr);

  host.libraries().settings().fragment_cache_bytes = spectra_bytes + index_bytes;
  fill();
  ASSERT_NE(cache.fragment_index(), nullptr);
  const std::uint64_t generation = cache.generation();
  add();
  cache.begin_search();
  EXPECT_FALSE(cache.recall_fragments(spectra[0]));
  EXPECT_NE(cache.generation(), generation);
  EXPECT_EQ(cache.held_bytes(), 0U);
  EXPECT_EQ(cache.fragment_index(), nullptr);
}

/// The index is made anew once many spectra came after it; where the new one would not fit, the
/// one before stays, and finds the spectra that it holds by the same numbers.
TEST_F(FragmentCacheTest, AnIndexMadeAnewThatWouldNotFitLeavesTheOneBefore) {
  std::vector<Locator> spectra;
  for (int i = 0; i < 16; ++i) spectra.push_back(add({fmt::format("{}.5\t1", 100 + 7 * i)}));
  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  cache.begin_search();
  for (int i = 0; i < 8; ++i) cache.remember(spectrum(spectra[i]), compared());
  ASSERT_NE(cache.fragment_index(), nullptr);
  for (int i = 8; i < 16; ++i) cache.remember(spectrum(spectra[i]), compared());

  // The new index holds more, and so does not fit beside the spectra.
  host.libraries().settings().fragment_cache_bytes = cache.held_bytes();
  const msms::FragmentIndex* index = cache.fragment_index();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->size(), 8U);
  EXPECT_EQ(cache.recall_fragments(spectra[15])->number, 15U);
  EXPECT_LE(cache.held_bytes(), host.libraries().settings().fragment_cache_bytes);
}

TEST_F(FragmentCacheTest, KeepsAsManyWhereverTheyLieInTheDataFile) {
  // Long records before them, so that the spectra kept lie far into the data file.
  test::NewSpectrum filler{.name = std::string(200, 'f'), .peaks = {}};
  for (std::uint32_t mz = 1; mz <= 700; ++mz) filler.peaks.push_back({mz, mz * 7 % 999 + 1});
  for (int i = 0; i < 20; ++i) test::add_spectrum(host, 0, filler);
  std::vector<Locator> spectra;
  for (int i = 0; i < 6; ++i) spectra.push_back(add());
  ASSERT_GT(spectra.front().position, 20000U);

  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  cache.begin_search();
  // The walk goes in precursor order, so the last in the file may come first.
  for (const Locator locator : spectra | std::views::reverse) {
    cache.remember(spectrum(locator), compared(300));
  }
  for (const Locator locator : spectra) {
    const std::optional<KeptSpectrum> kept = cache.recall(locator);
    EXPECT_TRUE(kept && kept->record) << "at " << locator.position;
  }
  EXPECT_LE(cache.held_bytes(), 6 * 2 * 300U);
}

TEST_F(FragmentCacheTest, GivesEachSpectrumItsOwnEntryInWhateverOrderItIsAskedFor) {
  const auto [spectra, unkept] = keep_spectra(5);

  // As kept, each twice as a comparison asks; backwards; and past ones that are not there.
  const std::size_t orders[][7] = {
      {0, 0, 1, 1, 2, 3, 4}, {4, 3, 2, 1, 0, 0, 4}, {1, 3, 0, 2, 4, 1, 2}};
  for (const auto& order : orders) {
    for (const std::size_t i : order) {
      const std::optional<KeptFragments> kept = cache.recall_fragments(spectra[i]);
      ASSERT_TRUE(kept) << i;
      EXPECT_THAT(kept->mzs, ElementsAre(read_mz(100.5 + static_cast<double>(i)))) << i;
      Locator other_kind = spectra[(i + 1) % spectra.size()];
      ++other_kind.file_kind;
      EXPECT_FALSE(cache.recall(other_kind)) << i;
      EXPECT_FALSE(cache.recall(unkept)) << i;
    }
  }
}

TEST_F(FragmentCacheTest, FindsASpectrumByItsNumberOnlyWhereTheNumberStillNamesIt) {
  const auto [spectra, unkept] = keep_spectra(3);
  std::vector<std::uint32_t> numbers;
  for (const Locator locator : spectra) numbers.push_back(cache.recall_fragments(locator)->number);

  // Its own number, another's, and numbers that name none: each finds the spectrum itself.
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    for (const std::uint32_t number : {numbers[i], numbers[(i + 1) % spectra.size()],
                                       static_cast<std::uint32_t>(spectra.size()), UINT32_MAX}) {
      const std::optional<KeptFragments> kept = cache.recall_fragments(spectra[i], number);
      ASSERT_TRUE(kept) << i << " by " << number;
      EXPECT_THAT(kept->mzs, ElementsAre(read_mz(100.5 + static_cast<double>(i))));
      EXPECT_EQ(kept->number, numbers[i]);
      // The record comes from the same entry.
      EXPECT_EQ(cache.recall_record(spectra[i])->name, "comparable");
    }
    Locator other_kind = spectra[i];
    ++other_kind.file_kind;
    EXPECT_FALSE(cache.recall_fragments(other_kind, numbers[i]));
    EXPECT_FALSE(cache.recall_fragments(unkept, numbers[i]));
  }

  // A number from before the library changed finds nothing once the next search has checked it.
  add();
  cache.begin_search();
  EXPECT_FALSE(cache.recall_fragments(spectra[0], numbers[0]));
  EXPECT_EQ(cache.held_bytes(), 0U);
}

/// The spectra of two libraries lie alike in their files, and a search asks for them in turn.
TEST(FragmentCacheOfTwoLibraries, TellsApartSpectraThatLieAlike) {
  test::TempFolder folder;
  const test::Host host{std::vector{test::create_user_library(folder / "a"),
                                    test::create_user_library(folder / "b")}};
  const auto add = [&](int library, std::string line) {
    return test::add_spectrum(
        host, library, {.name = "x", .peaks = {{100, 999}}, .accurate_peaks = {std::move(line)}});
  };
  const Locator first_a = add(0, "100.5\t1");
  const Locator second_a = add(0, "101.5\t1");
  const Locator first_b = add(1, "200.5\t1");
  const Locator second_b = add(1, "201.5\t1");
  ASSERT_EQ(first_a.position, first_b.position);
  ASSERT_EQ(second_a.position, second_b.position);

  FragmentCache cache{host.libraries()};
  OwnedSpectrum record = test::make_spectrum({});
  const HitName name{.text = "x", .shown = "x", .has_named_mods = false};
  cache.begin_search();
  for (const Locator locator : {first_a, second_a, first_b}) {
    ASSERT_EQ(host.read(locator, *record), 0);
    cache.remember(*record, {.settled_charge = 1, .name = &name, .stored_bytes = 1000});
  }
  const auto mzs_of = [&](Locator locator) {
    const std::optional<KeptFragments> kept = cache.recall_fragments(locator);
    return kept ? std::vector(kept->mzs.begin(), kept->mzs.end()) : std::vector<double>{};
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_THAT(mzs_of(first_a), ElementsAre(read_mz(100.5)));
    EXPECT_THAT(mzs_of(second_b), ElementsAre()) << "kept only in the other library";
    EXPECT_THAT(mzs_of(second_a), ElementsAre(read_mz(101.5)));
    EXPECT_THAT(mzs_of(first_b), ElementsAre(read_mz(200.5)));
    EXPECT_THAT(mzs_of(second_b), ElementsAre());
  }
}

}  // namespace
}  // namespace radida::engine
