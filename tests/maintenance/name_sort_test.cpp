// Rebuilding the name sort.
#include "maintenance/edited_library.h"

namespace radida::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Rebuilds the name sort of a small library and compares it with what the edits had kept up by
// themselves. The progress callback gets only the message, so the texts it hears and the
// percentage at which it cancels are kept in these two globals, which the fixture's rebuild sets
// anew for each request. Lists pair a key with the ID found at its position, not with the position
// itself, as a rebuild may move the records.
std::vector<std::string> messages;
int cancel_at_percent = 0;

void listen(radida_progress* message) {
  if (message->type == RADIDA_PROGRESS_PERCENT) messages.emplace_back(message->body.text);
  if (message->type == RADIDA_PROGRESS_CANCEL_QUERY) {
    message->answer = message->percent >= cancel_at_percent ? 1 : 0;
  }
}

class NameSort : public EditedLibrary {
 protected:
  // Percentages end at 100, so the default of 101 never cancels.
  std::int32_t rebuild(int cancel_at = 101) {
    messages.clear();
    cancel_at_percent = cancel_at;
    radida_request request = host.request();
    request.progress_callback = listen;
    return newsearch(&request, RADIDA_BUILD_NAME_SORT);
  }

  /// Each key with the ID that it leads to.
  std::vector<std::string> listed(std::string_view index) {
    std::vector<std::string> list;
    for (const auto& [key, position] : keys(index)) {
      list.push_back(key + record("namesort.dbu", position).substr(0, 4));
    }
    return list;
  }
};

TEST_F(NameSort, ARebuildGivesTheKeysOfTheEditsAndSortsTheRecords) {
  ASSERT_EQ(add({.name = "Zinc", .tags = {"cis-2-Butene", "$:03[M+H]+", "#7 oil"}}), RADIDA_OK);
  ASSERT_EQ(add({.name = ".ALPHA.-Pinene", .tags = {"N,N-Dimethylformamide (Related)"}}),
            RADIDA_OK);
  const auto alphanumeric = listed("alnumnam.inu");
  const auto alphabetic = listed("alphanam.inu");
  remove_files({"alphanam.inu"});

  ASSERT_EQ(rebuild(), RADIDA_OK);
  EXPECT_EQ(listed("alnumnam.inu"), alphanumeric);
  EXPECT_EQ(listed("alphanam.inu"), alphabetic);
  // A record is four bytes of ID and then the name. Keyed by position, the map gives the names in
  // their order in the file.
  std::map<std::uint32_t, std::string> in_file_order;
  for (const auto& [key, position] : keys("alnumnam.inu")) {
    in_file_order[position] = record("namesort.dbu", position).substr(4);
  }
  using testing::_;
  using testing::Pair;
  EXPECT_THAT(in_file_order,
              ElementsAre(Pair(_, "#7 oil"), Pair(_, "\xE0-Pinene"), Pair(_, "cis-2-Butene"),
                          Pair(_, "N,N-Dimethylformamide (Related)"), Pair(_, "Zinc")));

  ASSERT_EQ(add({.tags = {"$:26PEPTIDEK", "$:212"}}), RADIDA_OK);
  ASSERT_EQ(rebuild(), RADIDA_OK);
  // The deletes have to find every key that the rebuild wrote, or one would be left over.
  for (const std::uint32_t id : {1, 2, 3}) ASSERT_EQ(remove(id), RADIDA_OK);
  EXPECT_THAT(all_indexes(), IsEmpty());
}

TEST_F(NameSort, ReportsEveryTenthItemAndLeavesNoNameSortWhenCancelled) {
  for (int i = 25; i > 0; --i) ASSERT_EQ(add({.name = "N" + std::to_string(i)}), RADIDA_OK);
  // Each pass counts for half: 20 of 25 is 40 % in the first and 50 + 40 = 90 % in the second,
  // where the callback asks to cancel.
  EXPECT_EQ(rebuild(90), RADIDA_E_CANCELLED);
  EXPECT_THAT(
      messages,
      ElementsAre("pass 1 of 2: 10 of 25 spectra (20%)", "pass 1 of 2: 20 of 25 spectra (40%)",
                  "pass 2 of 2: 10 of 25 names (70%)", "pass 2 of 2: 20 of 25 names (90%)"));
  for (const char* name : {"namesort.dbu", "alnumnam.inu", "alphanam.inu", "namesort.db$"}) {
    EXPECT_FALSE(has_file(name)) << name;
  }
  ASSERT_EQ(add({.name = "N26"}), RADIDA_OK);
  ASSERT_EQ(host.run(RADIDA_BUILD_NAME_SORT), RADIDA_OK);
  EXPECT_EQ(keys("alnumnam.inu").size(), 26U);
}

}  // namespace
}  // namespace radida::test
