// Reading, listing, searching and filling the SD stores, through their search codes.
#include <gmock/gmock.h>

#include <filesystem>

#include "base/text.h"
#include "chem/stores/library_index.h"
#include "chem/structure/record.h"
#include "support/host.h"
#include "support/library_writer.h"
#include "support/molfiles.h"
#include "support/system.h"

namespace radida::chem {
namespace {

using test::read_file;
using test::Sketch;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The last two fields are the name and the comment line. The run of blanks in the comment is there
// to be squeezed: listings show "Methanol/a solvent".
const Sketch kMethanol{"C O", "1-2", "", "Methanol", "a   solvent"};
const Sketch kUnnamed{"C N", "1-2"};
const Sketch kEthene{"C C", "1=2"};

// Reads an index file as 32-bit words: the count of entries first, then the number at which each
// entry starts.
std::vector<std::uint32_t> words_of(const std::string& path) {
  const std::string content = read_file(path);
  std::vector<std::uint32_t> words;
  for (ByteReader reader(bytes_of(content)); !reader.at_end();) words.push_back(reader.u32());
  return words;
}

/// A user library, and a host's file of three entries in an open slot.
class Stores : public testing::Test {
 protected:
  Stores() {
    // The three entries differ in where a name comes from: the header line, nowhere, and a NAME
    // data field after the molfile.
    open_slot(
        {kMethanol.entry(), kUnnamed.entry(), kEthene.molfile() + "> <NAME>\nEthene\n\n$$$$\n"});
  }
  // Runs before the members are destroyed, so the file is closed while its folder still exists.
  ~Stores() override { close_slot(); }

  void open_slot(const std::vector<std::string>& entries) {
    // The slot still holds the previous file, and the new text goes to the same path.
    close_slot();
    std::string text;
    numbers_.clear();
    for (const std::string& entry : entries) {
      // An entry's number is its byte position in the file, counted from 1: the first entry is 1,
      // and one that follows 200 bytes is 201.
      numbers_.push_back(static_cast<std::int32_t>(text.size() + 1));
      text += entry;
    }
    // The number that a further entry would have; no entry starts there.
    end_ = static_cast<std::int32_t>(text.size() + 1);
    radida_request request = host_.request(folder_.write("mix.sdf", text));
    request.numbers = &slot_;
    ASSERT_EQ(newsearch(&request, RADIDA_OPEN_STRUCTURE_FILE), 0);
  }

  int close_slot() {
    radida_request request{.numbers = &slot_};
    return newsearch(&request, RADIDA_CLOSE_STRUCTURE_FILE);
  }

  StructureRef in_slot(int index) const { return {numbers_.at(index), RADIDA_STORE_SLOT}; }

  /// Leaves the answers in request_.
  int run(std::uint32_t code, StructureRef ref, std::string_view text = "") {
    // Replaces the whole request, so no answer or pointer of an earlier call is carried over. The
    // slot has to be attached after this.
    request_ = {.ref_locator = ref, .structure = &structure_};
    copy_bounded(request_.text, text);
    if (ref.kind == RADIDA_STORE_SLOT) request_.numbers = &slot_;
    return newsearch(&request_, code);
  }

  // Copies an entry and returns the place where it now stands. As a target, "-1" is the user's
  // store, "0" the library of the fixture, "-103" the temporary store and a quoted path a file to
  // export to. A quoted name may follow a number.
  StructureRef transfer(StructureRef source, std::string_view target) {
    EXPECT_EQ(run(RADIDA_TRANSFER_STRUCTURE, source, target), 0) << target;
    return request_.ref_locator;
  }

  // Gives the result code as text when the call fails, so "82" in a test is a code and not a name.
  std::string name_of(StructureRef ref, std::int32_t size = 200) {
    char name[200] = "";
    radida_request request{.ref_locator = ref, .out_text = name, .entry_size = size};
    const int result = newsearch(&request, RADIDA_READ_STRUCTURE_NAME);
    return result == 0 ? name : std::to_string(result);
  }

  // Starts a fresh request, so callers fill in their other fields afterwards. The user library is
  // the one scope here that is passed as a list of libraries, hence its count of 1.
  void select(std::uint8_t scope, std::string_view text) {
    request_ = {.library_kinds = {scope}, .library_count = scope == RADIDA_USER_LIBRARY ? 1 : 0};
    if (scope == RADIDA_IN_SLOT_FILE) request_.numbers = &slot_;
    copy_bounded(request_.text, text);
  }

  /// Each as "ordinal name", or the result code.
  std::vector<std::string> list(std::uint8_t scope, std::uint32_t ordinal,
                                std::uint32_t capacity = 9, std::string_view filter = "",
                                StructureRef start = {}) {
    constexpr std::size_t kNameSize = 90;
    // The names are written into one block, in fields of 90 bytes each; name i starts at i times
    // 90.
    std::vector<char> names(capacity * kNameSize);
    std::vector<std::int32_t> ordinals(capacity);
    // Kept in the fixture, so that a test can check the locators after the call.
    listed_.resize(capacity);
    select(scope, filter);
    // The listing starts either at this locator or at the ordinal below. A test leaves one of them
    // empty, as giving both or neither is refused.
    request_.ref_locator = start;
    request_.work.words.position = ordinal;
    request_.capacity = capacity;
    request_.locators2 = listed_.data();
    request_.scores = ordinals.data();
    request_.out_text = names.data();
    request_.out_size = static_cast<std::uint32_t>(names.size());
    request_.entry_size = kNameSize;
    if (const int result = newsearch(&request_, RADIDA_LIST_STRUCTURES)) {
      return {std::to_string(result)};
    }
    std::vector<std::string> lines;
    for (int i = 0; i < request_.count; ++i) {
      lines.push_back(std::to_string(ordinals[i]) + ' ' + &names[i * kNameSize]);
    }
    return lines;
  }

  int find(std::uint8_t scope, std::string_view name, const Sketch& sketch) {
    structure_ = sketch.drawing();
    // Must come before the structure is attached, because it resets the request.
    select(scope, name);
    request_.structure = &structure_;
    return newsearch(&request_, RADIDA_FIND_IDENTICAL_STRUCTURE);
  }

  std::string user_file(std::string_view name) const { return host_.user_folder() / name; }

  test::TempFolder folder_;
  // Declared after the folder, since the library it is given is written there while the members
  // are being initialized.
  test::Host host_{{test::write_library(folder_ / "lib", LibraryKind::User, {{}})}};
  radida_file_slot slot_{};
  std::vector<std::int32_t> numbers_;
  std::int32_t end_ = 0;
  radida_request request_{};
  StructureRecord structure_{};
  std::vector<StructureRef> listed_;
};

TEST_F(Stores, ReadsEntriesByNumber) {
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, in_slot(2)), 0);
  EXPECT_TRUE(are_identical(structure_, kEthene.drawing()));
  // The offset field returns the length of the entry read, here from the start of the third entry
  // to the end of the file.
  EXPECT_EQ(+request_.work.words.offset, end_ - numbers_[2]);

  // Past the last entry the code is 96 and the structure is emptied, so that no earlier drawing is
  // taken for the answer. Number 0 is refused because numbers start at 1, and 81 tells that the
  // user's store has no file yet.
  EXPECT_EQ(run(RADIDA_READ_STRUCTURE, {end_, RADIDA_STORE_SLOT}), 96);
  EXPECT_FALSE(has_points(structure_));
  EXPECT_EQ(run(RADIDA_READ_STRUCTURE, {0, RADIDA_STORE_SLOT}), -1);
  EXPECT_EQ(run(RADIDA_READ_STRUCTURE, {1, RADIDA_STORE_USER}), 81);

  transfer(in_slot(0), "-1");
  transfer(in_slot(1), "0");
  // With an empty locator the text says what to read: "@-1" finds the entry in the user's store
  // and "@1" the one in the library.
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, {}, "@-1"), 0);
  EXPECT_TRUE(are_identical(structure_, kMethanol.drawing()));
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE_PAIR, {}, "@1"), 0);
  EXPECT_TRUE(are_identical(structure_, kUnnamed.drawing()));
}

TEST_F(Stores, TrustsOnlySlotsThatItFilled) {
  EXPECT_STREQ(slot_.name, "MIX.SDF");
  // Listing is what creates the slot's index file; its name is recorded in the slot, and closing
  // the slot removes it.
  list(RADIDA_IN_SLOT_FILE, 1);
  EXPECT_STREQ(slot_.index_name, "ustrin32.000");
  // Taken while the file is open, so after the close it holds a file pointer that is no longer
  // valid.
  const radida_file_slot copy = slot_;
  EXPECT_EQ(close_slot(), 0);
  EXPECT_FALSE(std::filesystem::exists(user_file("ustrin32.000")));

  slot_ = copy;
  EXPECT_EQ(run(RADIDA_READ_STRUCTURE, in_slot(0)), -1);
  EXPECT_EQ(close_slot(), 1);
  // Opening into such a slot must not use the old pointer either. When the new file is missing,
  // the pointer has to end up null.
  slot_ = copy;
  EXPECT_EQ(run(RADIDA_OPEN_STRUCTURE_FILE, in_slot(0), folder_ / "missing.sdf"), 1);
  EXPECT_TRUE(slot_.file == nullptr);
}

TEST_F(Stores, ListsInPagesAndIndexesWhatItHasSeen) {
  // An entry without a name is listed under its file name and ordinal.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 2, 1), ElementsAre("2 MIX.SDF #2."));
  // The index reaches as far as the scan did: two entries, although the file has three.
  EXPECT_THAT(words_of(user_file("ustrin32.000")), ElementsAre(2, 1, numbers_[1]));
  EXPECT_EQ(+request_.work.words.position, 3U);
  EXPECT_EQ(request_.ref_locator.library, 0x9A);
  // The locator left by the first page is the start of the next one. After the last entry it
  // points to the first again, number 1.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 0, 9, "", request_.ref_locator), ElementsAre("3 Ethene"));
  EXPECT_EQ(+request_.ref_locator.number, 1);

  // The filter ignores case and matches inside a name, so "eTh" also finds Methanol.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 1, 9, "eTh"),
              ElementsAre("1 Methanol/a solvent", "3 Ethene"));
  EXPECT_EQ(+listed_[1].number, numbers_[2]);
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 0, 1, "", in_slot(1)), ElementsAre("2 MIX.SDF #2."));
  // A filter that matches nothing gives the code 1, whereas a start past the end, or a store
  // without a file, gives an empty list and no error.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 1, 9, "benzene"), ElementsAre("1"));
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 4), ElementsAre());
  EXPECT_THAT(list(RADIDA_IN_USER_STRUCTURES, 1), ElementsAre());
  // These numbers fall inside an entry rather than at its start, so they are refused.
  for (const std::int32_t inside : {5, numbers_[2] + 5}) {
    EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 0, 9, "", {inside, RADIDA_STORE_SLOT}),
                ElementsAre("-1"));
  }
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 0), ElementsAre("-1"));
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 1, 9, "", in_slot(1)), ElementsAre("-1"));
}

TEST_F(Stores, ListsUpToAnEntryThatCannotBeRead) {
  open_slot({kMethanol.molfile(), "bad\n\n\ncounts line\n$$$$\n", kEthene.entry()});
  // The entry before the bad one is still delivered, with number 0 in the locator in place of a
  // next page. The third entry lies beyond the bad one, so neither a listing nor a search gets to
  // it.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 1), ElementsAre("1 Methanol/a solvent"));
  EXPECT_EQ(+request_.ref_locator.number, 0);
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 3), ElementsAre("-2"));
  EXPECT_EQ(find(RADIDA_IN_SLOT_FILE, "x", kEthene), -1);
}

TEST_F(Stores, MendsTheUsersIndex) {
  host_.user_folder().write("ustruc32.dbt", read_file(folder_ / "mix.sdf"));
  // Cut short; and with an entry that was written but never counted.
  for (ByteWriter index : {ByteWriter().u32(5).u32(1), ByteWriter().u32(1).u32(1).u32(77)}) {
    host_.user_folder().write("ustruc32.idt", text_of(index.view()));
    EXPECT_THAT(list(RADIDA_IN_USER_STRUCTURES, 2), ElementsAre("2 UserTempLib #2.", "3 Ethene"));
    EXPECT_THAT(words_of(user_file("ustruc32.idt")), ElementsAre(3, 1, numbers_[1], numbers_[2]));
  }
}

TEST_F(Stores, ReportsEveryHundredthEntryOfAScan) {
  open_slot(std::vector(250, kEthene.entry()));
  // Static, because the callback is a plain function pointer and its lambda cannot capture
  // anything.
  static std::vector<std::string> messages;
  // No name contains this, so the scan passes through the 250 entries. Messages are due at 100 and
  // 200, with none for the last 50.
  select(RADIDA_IN_SLOT_FILE, "absent");
  request_.work.words.position = 1;
  request_.capacity = 1;
  request_.progress_callback = [](radida_progress* message) {
    messages.emplace_back(message->body.text);
  };
  EXPECT_EQ(newsearch(&request_, RADIDA_LIST_STRUCTURES), 1);
  // Taking the messages out leaves the static list empty for a repeated run of the test.
  EXPECT_THAT(std::exchange(messages, {}),
              ElementsAre("SCANNED 100 STRUCTURES", "SCANNED 200 STRUCTURES"));
}

TEST_F(Stores, FindsAnEntryByNameAndDrawing) {
  ASSERT_EQ(find(RADIDA_IN_SLOT_FILE, "MIX.SDF #2.", kUnnamed), 0);
  EXPECT_EQ(+request_.ref_locator.number, numbers_[1]);
  EXPECT_EQ(+request_.work.words.position, 2U);
  EXPECT_EQ(+request_.work.words.offset, kUnnamed.entry().size());
  // Name and drawing must both agree. Unlike the filter of a listing, the name has to match in
  // case as well.
  EXPECT_EQ(find(RADIDA_IN_SLOT_FILE, "Ethene", kUnnamed), 1);
  EXPECT_EQ(find(RADIDA_IN_SLOT_FILE, "ethene", kEthene), 1);
  EXPECT_EQ(find(RADIDA_IN_SLOT_FILE, "", kEthene), -1);
  EXPECT_EQ(find(RADIDA_USER_LIBRARY, "Ethene", kEthene), -1);

  // Puts methanol into the library under the name Ethene. The search then meets two entries with
  // that name and has to go on to the second, where the drawing agrees too.
  transfer(in_slot(0), "0 \"Ethene\"");
  const StructureRef stored = transfer(in_slot(2), "0");
  ASSERT_EQ(find(RADIDA_USER_LIBRARY, "Ethene", kEthene), 0);
  EXPECT_EQ(+request_.ref_locator.number, +stored.number);
  EXPECT_EQ(+request_.work.words.position, 2U);
}

TEST_F(Stores, StoresEachStructureOnceUnderItsName) {
  // The same rules hold for the user's store and for a library, so both targets go through the
  // same steps.
  for (const auto& [target, file] :
       {std::pair{"-1", user_file("ustruc32.dbt")}, std::pair{"0", folder_ / "lib/usrstruc.db"}}) {
    const StructureRef ethene = transfer(in_slot(2), target);
    const StructureRef unnamed = transfer(in_slot(1), target);
    const std::string content = read_file(file);
    EXPECT_THAT(content, StartsWith("Ethene\r\n  test\r\n\r\n"));
    // A structure without a name is stored under its source file and number, which lets a later
    // transfer recognize it.
    EXPECT_THAT(content,
                HasSubstr("M  END\r\n$$$$\r\nMIX.SDF @" + std::to_string(numbers_[1]) + ".\r\n"));
    // Transferring again, even from the stored copy itself, finds the existing entry, and the file
    // does not grow.
    EXPECT_EQ(+transfer(in_slot(2), target).number, +ethene.number);
    EXPECT_EQ(+transfer(in_slot(1), target).number, +unnamed.number);
    EXPECT_EQ(+transfer(unnamed, target).number, +unnamed.number);
    EXPECT_EQ(read_file(file), content);

    // A new name makes a new entry. The leading blank is dropped, the double blank is squeezed,
    // and the carriage return splits the text into name and comment, which are shown with a slash
    // between them.
    const StructureRef renamed =
        transfer(in_slot(2), target + std::string(" \" C2  H4\r\"gas\"\""));
    EXPECT_EQ(name_of(renamed), "C2 H4/\"gas\"");
    // A negative size returns the two lines with the carriage return kept. With a size of 9 the
    // comment does not fit, and it is left out whole instead of being cut.
    EXPECT_EQ(name_of(renamed, -200), "C2 H4\r\"gas\"");
    EXPECT_EQ(name_of(renamed, 9), "C2 H4");
    // 82 stands for a number beyond the end of a file that exists; a missing file gives 81.
    EXPECT_EQ(name_of({99999, renamed.kind}), "82");
  }
}

TEST_F(Stores, NeverTakesOneOversizeStructureForAnother) {
  // Both are too large to be read into a record, which gives 73, and they share a name. The second
  // must still get a place of its own, after the first at number 1.
  open_slot({test::chain(300, "wax").entry(), test::chain(301, "wax").entry()});
  EXPECT_EQ(run(RADIDA_READ_STRUCTURE, in_slot(0)), 73);
  for (const char* target : {"0", "-1"}) {
    EXPECT_EQ(+transfer(in_slot(0), target).number, 1);
    EXPECT_GT(+transfer(in_slot(1), target).number, 1);
  }
}

TEST_F(Stores, ExportsStructuresAndGlycansSoThatTheyReadBack) {
  const Sketch ion{"C N O Cl C", "1-2 1>3 1-5", "M  CHG  2   2   1   4  -1\n"};
  open_slot({std::string(test::kGlycan)});
  // The quotes mark the target as a path.
  const std::string to_file = '"' + folder_ / "out.sdf" + '"';
  transfer(in_slot(0), to_file);
  structure_ = ion.drawing();
  // This source is the drawing in the request itself and not an entry of a store.
  const StructureRef written = transfer({0, RADIDA_STORE_REQUEST}, to_file);
  EXPECT_EQ(written.kind, RADIDA_STORE_SLOT);

  // The exported text is copied byte for byte into the slot's file, so the number returned by the
  // export is valid there too.
  open_slot({read_file(folder_ / "out.sdf")});
  // The drawing had no name, so the export made one up with a hash of eight hexadecimal digits.
  EXPECT_THAT(list(RADIDA_IN_SLOT_FILE, 1),
              ElementsAre("1 G00001/Glycan in KEGG Chemical Function (KCF) format",
                          testing::MatchesRegex("2 No Name/.* \\(hash=[0-9a-f]{8}\\)")));
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, written), 0);
  EXPECT_TRUE(are_identical(structure_, ion.drawing()));
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, in_slot(0)), 0);
  // Reading the exported glycan back sets this flag, which the original drawing does not have.
  structure_.flags &= ~0x40000000U;
  EXPECT_TRUE(are_identical(structure_, test::drawing_of(test::kGlycan)));
}

TEST_F(Stores, CopiesAGlycanWhoseNameMakesALongLine) {
  structure_ = test::drawing_of(test::kGlycan);
  const StructureRef stored =
      transfer({0, RADIDA_STORE_REQUEST}, "-1 \"" + std::string(80, 'G') + '"');
  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, stored), 0);
  // Taken from the first reading and not from the original, so the comparison covers just the
  // second copy, from the user's store to the library.
  const StructureRecord expected = structure_;

  ASSERT_EQ(run(RADIDA_READ_STRUCTURE, transfer(stored, "0")), 0);
  EXPECT_TRUE(are_identical(structure_, expected));
}

TEST_F(Stores, RefusesTransfersThatCannotBeMade) {
  // A folder in the place of the store's file makes it impossible to open, which is why "-1"
  // fails.
  std::filesystem::create_directory(user_file("ustruc32.dbt"));
  // The fixture has just library 0, so 1 is refused. So is 256, which would turn into 0 if it were
  // cut to a byte.
  const std::pair<const char*, int> cases[] = {{"", 1},     {"x", 1}, {"\"open", 1}, {"-1", 1},
                                               {"\"\"", 2}, {"1", 2}, {"256", 2}};
  for (const auto& [target, result] : cases) {
    EXPECT_EQ(run(RADIDA_TRANSFER_STRUCTURE, in_slot(1), target), result) << target;
    // A refused transfer leaves the locator at the source entry.
    EXPECT_EQ(+request_.ref_locator.number, numbers_[1]);
  }
  // An entry of this store is not copied: the locator comes back with the kind it had.
  EXPECT_EQ(transfer({5, RADIDA_STORE_MAIN}, "0").kind, RADIDA_STORE_MAIN);
}

TEST_F(Stores, KeepsOneEntryInTheTemporaryStore) {
  const auto copy = [&](std::uint32_t ordinal, std::string_view name) {
    select(RADIDA_IN_SLOT_FILE, name);
    request_.work.words.position = ordinal;
    return newsearch(&request_, RADIDA_COPY_TO_TEMPORARY_STORE) == 0 ? name_of(request_.ref_locator)
                                                                     : "none";
  };
  // The entry's own name wins over the one passed in, which serves only entries without a name.
  EXPECT_EQ(copy(3, "other"), "Ethene");
  EXPECT_EQ(copy(2, ""), "MIX.SDF #2.");
  // The text after the slash is dropped when the name ends in a number such as "#7.", while the
  // slash in "cis/trans" belongs to the name.
  EXPECT_EQ(copy(2, "FILE #7./comment"), "FILE #7.");
  EXPECT_EQ(copy(2, "cis/trans"), "cis/trans");
  EXPECT_EQ(request_.ref_locator.library, 0x99);
  EXPECT_EQ(+request_.work.words.offset, kUnnamed.molfile().size());
  EXPECT_EQ(copy(4, ""), "none");

  host_.user_folder().write("ustruc32.dbt", kUnnamed.entry());
  EXPECT_EQ(name_of(transfer({1, RADIDA_STORE_USER}, "-103")), "No Name 1");
  // Four dollar signs are one end mark, so the file holds a single entry and the earlier copies
  // are gone.
  EXPECT_EQ(std::ranges::count(read_file(user_file("ustruc32.$$$")), '$'), 4);
}

TEST_F(Stores, ExtendsOrRebuildsTheIndexesOfALibrary) {
  const std::string pointers = folder_ / "lib/usrstptr.dbu";
  // Builds the indexes and checks both: the pointers by their words, and the names by finding the
  // first and the last entry.
  const auto expect_complete = [&](std::string_view after) {
    EXPECT_EQ(host_.run(RADIDA_BUILD_STRUCTURE_INDEXES), 0) << after;
    EXPECT_THAT(words_of(pointers), ElementsAre(3, 1, numbers_[1], numbers_[2])) << after;
    EXPECT_EQ(find(RADIDA_USER_LIBRARY, "Methanol/a solvent", kMethanol), 0) << after;
    EXPECT_EQ(find(RADIDA_USER_LIBRARY, "Ethene", kEthene), 0) << after;
  };
  folder_.write("lib/usrstruc.db", kMethanol.entry());
  EXPECT_THAT(list(RADIDA_USER_LIBRARY, 1), ElementsAre("-1"));
  EXPECT_EQ(host_.run(RADIDA_BUILD_STRUCTURE_INDEXES), 0);
  const std::string first_pointers = read_file(pointers);

  // The longer file begins with the same methanol entry, so the old indexes remain right for their
  // part and can be extended. Until then a listing from entry 2 comes back empty.
  folder_.write("lib/usrstruc.db", read_file(folder_ / "mix.sdf"));
  EXPECT_THAT(list(RADIDA_USER_LIBRARY, 2), ElementsAre());
  expect_complete("more entries");
  EXPECT_THAT(list(RADIDA_USER_LIBRARY, 2), ElementsAre("2  #2.", "3 Ethene"));
  // The name index now knows three entries and the pointer index one, so the two disagree.
  folder_.write("lib/usrstptr.dbu", first_pointers);
  expect_complete("keys without pointers");
  // The extra byte makes the size no whole number of 32-bit words.
  folder_.write("lib/usrstptr.dbu", first_pointers + "x");
  expect_complete("a wrong size");
  EXPECT_EQ(run(RADIDA_DELETE_STORE_FILE, {RADIDA_STORE_NAME_INDEX, RADIDA_STORE_LIBRARY}), 0);
  EXPECT_EQ(find(RADIDA_USER_LIBRARY, "Ethene", kEthene), -1);
  expect_complete("no name index");
}

TEST_F(Stores, LetsTheHostCancelALongIndexing) {
  /// Each look at it costs 200 ms.
  struct SlowClock final : Clock {
    std::chrono::milliseconds now() const override {
      // The first look returns 0, the next 200, and so on, so time passes without any waiting. The
      // counter is mutable because this method is const.
      return std::chrono::milliseconds(200 * looks++);
    }
    mutable int looks = 0;
  } clock;
  const auto cancel = [](radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_CANCEL_QUERY) message->answer = 1;
  };
  open_slot(std::vector(10, kEthene.entry()));
  folder_.write("lib/usrstruc.db", read_file(folder_ / "mix.sdf"));

  // The library now has ten entries, and the host answers yes as soon as it is asked whether to
  // cancel. The build still returns true, and the three entries indexed by then remain usable.
  EXPECT_TRUE(
      build_user_structure_index(host_.libraries(), 0, {.callback = cancel, .clock = &clock}));
  EXPECT_THAT(words_of(folder_ / "lib/usrstptr.dbu"), ElementsAre(3, 1, numbers_[1], numbers_[2]));
}

TEST_F(Stores, LeavesNoPartOfAnEntryOnAFullDisk) {
  transfer(in_slot(0), "-1");
  const std::string before = read_file(user_file("ustruc32.dbt"));
  int result = 0;
  const auto append = [&] { result = run(RADIDA_TRANSFER_STRUCTURE, in_slot(2), "-1"); };
  // Twenty bytes more than the file has now are too few for an entry, so the write stops part way.
  // The piece already written has to be taken off again.
  if (!test::with_full_disk(before.size() + 20, append)) GTEST_SKIP() << "no limit on file sizes";

  EXPECT_EQ(result, 1);
  EXPECT_EQ(read_file(user_file("ustruc32.dbt")), before);
}

TEST_F(Stores, SaysWhenItsIndexesCannotBeWritten) {
  folder_.write("lib/usrstruc.db", kMethanol.entry());
  int result = 0;
  const auto build = [&] { result = host_.run(RADIDA_BUILD_STRUCTURE_INDEXES); };
  // A pointer index for one entry needs 8 bytes, a count and a start, so it cannot be written
  // within 4.
  if (!test::with_full_disk(4, build)) GTEST_SKIP() << "no limit on file sizes";
  EXPECT_EQ(result, -10);

  // The failed build must leave nothing behind that would hinder the next one.
  EXPECT_EQ(host_.run(RADIDA_BUILD_STRUCTURE_INDEXES), 0);
  EXPECT_EQ(find(RADIDA_USER_LIBRARY, "Methanol/a solvent", kMethanol), 0);
}

TEST_F(Stores, NamesAndDeletesItsFiles) {
  const test::TempFolder& user = host_.user_folder();
  // Negative numbers in a locator name a store's files instead of entries: -1 is the data, -2 the
  // pointers and -4 the name index.
  const std::tuple<StructureRef, const test::TempFolder&, std::string_view> files[] = {
      {{-1, RADIDA_STORE_LIBRARY}, folder_, "lib/usrstruc.db"},
      {{-2, RADIDA_STORE_LIBRARY}, folder_, "lib/usrstptr.dbu"},
      {{-4, RADIDA_STORE_LIBRARY}, folder_, "lib/usrstcrc.inu"},
      {{-1, RADIDA_STORE_USER}, user, "ustruc32.dbt"},
      {{-2, RADIDA_STORE_USER}, user, "ustruc32.idt"},
      {{-1, RADIDA_STORE_TEMPORARY}, user, "ustruc32.$$$"},
      {{-2, RADIDA_STORE_TEMPORARY}, user, "ustruc32.in$"},
  };
  // The path handed back names the file on this system.
  for (const auto& [ref, folder, name] : files) {
    // Files that do not exist yet are created empty, so that there is something to delete.
    if (!std::filesystem::exists(folder / name)) folder.write(name, "");
    EXPECT_EQ(run(RADIDA_STORE_FILE_PATH, ref), 0);
    EXPECT_THAT(request_.text, testing::EndsWith(platform::file_name_of(name)));
    EXPECT_TRUE(std::filesystem::is_regular_file(request_.text)) << request_.text;
    EXPECT_EQ(run(RADIDA_DELETE_STORE_FILE, ref), 0);
    EXPECT_FALSE(std::filesystem::exists(request_.text)) << request_.text;
  }
  const StructureRef stored = transfer(in_slot(0), "-1");
  // A positive number stands for an entry, and a single entry cannot be deleted this way.
  EXPECT_EQ(run(RADIDA_DELETE_STORE_FILE, stored), -1);
  EXPECT_EQ(run(RADIDA_STORE_FILE_PATH, {-1, RADIDA_STORE_SLOT}), -1);
  EXPECT_EQ(run(RADIDA_DELETE_STORE_FILE, {-1, RADIDA_STORE_USER}), 0);
  EXPECT_EQ(name_of(stored), "81");
}

}  // namespace
}  // namespace radida::chem
