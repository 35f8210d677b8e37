// The sorted name list against a model, through the exports.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "base/text.h"
#include "lookup/names/notice.h"
#include "platform/text_file.h"
#include "support/host.h"
#include "support/library_writer.h"
#include "support/manual_clock.h"

namespace radida {
namespace {

using testing::ElementsAre;

// None of the list sizes below is a multiple of 7, so the last page of each list is a partial one.
constexpr int kPage = 7;
constexpr int kEntrySize = 16;

// Name number n is the nth in order, and belongs to the spectrum with ID n + 1.
std::string name_of(int n) { return fmt::format("Name{:05}", 2 * n); }

struct ListShape {
  LibraryKind kind;
  bool long_keys;
  int size;
};

// Main libraries with short keys keep their names as lines of a text file, the others as records.
// Either way the names are stored in shuffled order, so only the index, whose keys are padded with
// spaces to a fixed width, can give them back sorted.
LibraryFolder write_names(const std::string& folder, const ListShape& shape) {
  using enum FileKind;
  test::LibraryWriter writer(folder, shape.kind);
  const bool as_lines = shape.kind == LibraryKind::Main && !shape.long_keys;
  std::vector<int> order(shape.size);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(1));
  // The padding moves the first name to offset 8, so that no index entry points to 0.
  std::string lines = "padding\n";
  for (const int n : order) {
    ByteWriter entry;
    entry.u32(n + 1).text(name_of(n));
    auto position = static_cast<std::uint32_t>(lines.size());
    lines += std::string(text_of(entry.view())) + "\r\n";
    // The -3 comes back in second_scores, where list() looks for it; short keys give 0 there.
    if (shape.long_keys) entry.u8(0).i16(-3).u8(0);
    if (!as_lines) {
      position = writer.add_record(shape.long_keys ? LongNameSortData : NameSortData, entry.view());
    }
    const std::string key =
        fmt::format("{:{}}", upper_case(name_of(n)), shape.long_keys ? 251 : 18);
    writer.add_key(shape.long_keys ? LongAlphanumericNameIndex : AlphanumericNameIndex,
                   bytes_of(key), position);
    if (shape.long_keys) writer.add_key(LongAlphabeticNameIndex, bytes_of(key), position);
  }
  if (shape.long_keys) writer.add_record(NameSuffixData, bytes_of("suffix"));
  EXPECT_TRUE(!as_lines || platform::write_file(folder + "/NAMESORT.ASC", lines));
  return writer.finish();
}

class NameList : public testing::TestWithParam<ListShape> {
 protected:
  /// The numbers of the listed names.
  std::vector<int> list(std::uint32_t code, std::string_view text, int expected_result = 0) {
    // The request is made anew for each call, so between calls only the host and the fixture's
    // arrays carry anything over. Tests set ids[0] and positions[0] beforehand where a call reads
    // them.
    request = host.request(text);
    request.option_word = GetParam().long_keys ? RADIDA_NAMES_LONG_KEYS : 0;
    request.max_hits = code == RADIDA_LOCATE_NAME ? 1 : kPage;
    request.scores = ids;
    request.second_scores = values;
    request.probabilities = with_positions ? positions : nullptr;
    request.out_text = names[0];
    request.entry_size = kEntrySize;
    request.progress_callback = callback;
    EXPECT_EQ(newsearch(&request, code), expected_result) << text;

    std::vector<int> listed;
    for (int row = 0; row < request.count; ++row) {
      listed.push_back(ids[row] - 1);
      if (code == RADIDA_LOCATE_NAME) break;
      EXPECT_EQ(names[row], name_of(listed.back()));
      EXPECT_EQ(values[row], GetParam().long_keys ? -3 : 0);
      // Where a list is opened by a name, the position of its first row is not compared here.
      if (with_positions && (row > 0 || text.empty() || text[0] == '\r')) {
        EXPECT_EQ(positions[row], position_of(listed.back()));
      }
    }
    return listed;
  }

  std::vector<int> page_from(int first) const {
    std::vector<int> page(std::clamp(size - first, 0, kPage));
    std::iota(page.begin(), page.end(), first);
    return page;
  }

  // Positions stand for at most 101 names spread evenly from first to last. With 200 names,
  // position 2 is name 199 * 2 / 100 = 3 and position 100 is name 199.
  int sample(int number) const { return size <= 101 ? number : (size - 1) * number / 100; }

  // This is the first position whose name is not before n: with 200 names, number 2 lies between
  // the samples 1 and 3 and gets position 2. The last name gets bound instead, 101 rather than
  // 100.
  int position_of(int n) const {
    int below = 0;
    while (sample(below) < n) ++below;
    return n == size - 1 ? bound : below;
  }

  // The order of these fields matters: bound needs size, and host needs the folder, which must
  // also outlive it.
  const int size = GetParam().size;
  const int bound = std::min(size, 101);
  test::TempFolder folder;
  test::Host host{std::vector{write_names(folder / "names", GetParam())}};
  bool with_positions = true;
  radida_progress_callback callback = nullptr;
  radida_request request{};
  std::int32_t ids[kPage]{};
  std::int32_t values[kPage]{};
  std::int32_t positions[kPage]{};
  char names[kPage][kEntrySize]{};
};

TEST_P(NameList, PagesThroughAllNames) {
  with_positions = GetParam().kind != LibraryKind::Main || size != 200;
  EXPECT_EQ(list(RADIDA_LIST_NAMES, "a"), page_from(0));
  EXPECT_EQ(+request.work.words.position, with_positions ? bound : 0);
  // The last round starts beyond the end and must give an empty page: with 10 names the pages
  // start at 7 and 14, the first of them with 3 names.
  for (int first = kPage; first < size + kPage; first += kPage) {
    ASSERT_EQ(list(RADIDA_NEXT_NAMES, ""), page_from(first));
  }
  // Going back starts before the last name and lists the nearest first.
  EXPECT_THAT(list(RADIDA_PREVIOUS_NAMES, ""),
              ElementsAre(size - 2, size - 3, size - 4, size - 5, size - 6, size - 7, size - 8));
}

TEST_P(NameList, OpensOneNameEarlyOrAtAPosition) {
  for (const int n : {size - 1, 1, size / 2}) {
    // The page starts one name early, so that the name asked for is in its second row.
    EXPECT_EQ(list(RADIDA_LIST_NAMES, name_of(n)), page_from(n - 1));
  }
  EXPECT_EQ(list(RADIDA_LIST_NAMES, "zz"), page_from(size - 1));
  EXPECT_EQ(positions[0], bound);
  // A carriage return and a number open the list at a position. With 200 names, 3 gives name 199 *
  // 3 / 100 = 5, and 500 is held to the last position.
  for (const int position : {0, 3, bound - 1, 500}) {
    EXPECT_EQ(list(RADIDA_LIST_NAMES, fmt::format("\r{}", position)),
              page_from(sample(std::min(position, bound - 1))));
  }
}

TEST_P(NameList, ScrollsAndLocates) {
  list(RADIDA_LIST_NAMES, name_of(size - 3));
  // The page started at size - 4. Of the 5 steps asked for, 3 reach the last name, and the 2 left
  // over come back in offset.
  EXPECT_EQ(list(RADIDA_NEXT_NAMES, "\r5"), page_from(size - 1));
  EXPECT_EQ(+request.work.words.offset, 2U);
  EXPECT_EQ(list(RADIDA_NEXT_NAMES, "\r-4"), page_from(size - 5));
  EXPECT_EQ(+request.work.words.offset, 0U);

  ids[0] = -1;
  // With -5 the page would start 5 names before the located one. 3 - 5 = -2 lies before the list,
  // so -2 comes back and the next scroll by 0 shows the names from 0.
  positions[0] = -5;
  EXPECT_THAT(list(RADIDA_LOCATE_NAME, name_of(3)), ElementsAre(3));
  EXPECT_EQ(positions[0], -2);
  EXPECT_EQ(list(RADIDA_NEXT_NAMES, "\r0"), page_from(0));
  // Name number 3 has ID 4, so asking for it with ID 9 finds nothing.
  ids[0] = 9;
  EXPECT_THAT(list(RADIDA_LOCATE_NAME, name_of(3), -306), ElementsAre());
}

TEST_P(NameList, SurvivesACancelButNotAnEdit) {
  callback = [](radida_progress* message) {
    EXPECT_STREQ(message->body.notice.text, "zz");
    message->answer = 1;
  };
  EXPECT_THAT(list(RADIDA_LIST_NAMES, "zz", -606), ElementsAre());
  callback = nullptr;
  EXPECT_EQ(list(RADIDA_LIST_NAMES, "zz"), page_from(size - 1));
  // Once the library's names are invalidated there is no list to continue, and the next page fails
  // with -102.
  host.engine().names.invalidate(*host.libraries().find(0));
  list(RADIDA_NEXT_NAMES, "", -102);
}

INSTANTIATE_TEST_SUITE_P(, NameList,
                         testing::Values(ListShape{LibraryKind::Main, false, 10},
                                         ListShape{LibraryKind::Main, false, 200},
                                         ListShape{LibraryKind::Main, true, 6000},
                                         ListShape{LibraryKind::User, true, 10},
                                         ListShape{LibraryKind::User, true, 200},
                                         ListShape{LibraryKind::User, false, 6000}),
                         [](const auto& run) {
                           return fmt::format(
                               "{}{}{}", run.param.kind == LibraryKind::Main ? "Main" : "User",
                               run.param.long_keys ? "Long" : "Short", run.param.size);
                         });

// A list without positions is of the main library's short keys.
using MainNameList = NameList;

// The list with positions stands at size / 2 - 1 when the other one is opened, and must go on from
// there. Had the second list replaced it, the next page would start at 7.
TEST_P(MainNameList, NextPagesKeepToTheListWithPositions) {
  list(RADIDA_LIST_NAMES, name_of(size / 2));
  with_positions = false;
  EXPECT_EQ(list(RADIDA_LIST_NAMES, "a"), page_from(0));
  with_positions = true;
  EXPECT_EQ(list(RADIDA_NEXT_NAMES, ""), page_from(size / 2 - 1 + kPage));
}

INSTANTIATE_TEST_SUITE_P(, MainNameList,
                         testing::Values(ListShape{LibraryKind::Main, false, 10},
                                         ListShape{LibraryKind::Main, false, 200}),
                         [](const auto& run) { return fmt::format("Short{}", run.param.size); });

TEST(SearchNotice, AnnouncesASlowSearchOnceAndItsEnd) {
  // A lambda can become a plain callback pointer only if it captures nothing, so types is static,
  // and is cleared in case the test runs again.
  static std::string types;
  types.clear();
  test::ManualClock clock;
  const auto listen = [](radida_progress* message) { types += std::to_string(+message->type); };
  {
    lookup::SearchNotice notice({.callback = listen, .clock = &clock}, {});
    // The steps fall at 0, 499, 500 and 1500 on the manual clock. The block then ends the notice,
    // so that its last messages are in types before the comparison.
    for (const int wait : {499, 1, 1000, 0}) {
      EXPECT_FALSE(notice.step());
      clock.advance(wait);
    }
  }
  EXPECT_EQ(types, "1121131");
}

}  // namespace
}  // namespace radida
