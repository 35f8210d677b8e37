// Indexing spectrum files.
#include "formats/file_index.h"

#include <gtest/gtest.h>

#include "platform/path.h"
#include "platform/text_file.h"
#include "support/manual_clock.h"
#include "support/spectrum_content.h"
#include "support/temp_folder.h"

namespace radida::formats {
namespace {

using namespace test;

// Writes an index of a spectrum file, as names with or without byte offsets, and compares the
// returned count and the text written. Tests run it through `index`, which uses the members
// `input` and `output`, so a test changes its case by assigning these first. `folder` is declared
// before both because their initial values are built from it. For progress and cancelling, host
// structs pass a static callback and a manual clock, which the callback itself moves on.
class FileIndex : public testing::Test {
 protected:
  std::uint32_t index(IndexContent content, const ProgressChannel& channel = {}) {
    return index_spectrum_file(input, output, content, channel);
  }

  /// At the offsets 7, 68 and 129.
  void use_three_scans() {
    // Each scan line is 61 bytes and the opening tag 7, which gives 7, 68 and 129.
    const std::string scan = "<scan msLevel='1' peaksCount='1'><peaks>QiQAAELIAAA=</peaks>\n";
    input = folder.write("in.mzXML", "<mzXML>" + scan + scan + scan);
  }

  TempFolder folder;
  std::string input = folder.write("in.msp",
                                   "Name: a $$ 1\nNum Peaks: 1\n41 1\n"
                                   "Name: bad\nNum Peaks: 1\n41 0\n"
                                   "Name: empty\n"
                                   "Name: b $$ 2\nNum Peaks: 1\n41 1\n");
  std::string output = folder / "out.txt";
};

TEST_F(FileIndex, ListsEmptyEntriesButNotBadOnes) {
  EXPECT_EQ(index(IndexContent::NamesAndOffsets), 3U);
  // The entry "bad" takes bytes 31 to 58 and its only peak has no intensity; it is left out, but
  // the offsets after it still count its bytes. "empty" has no peak list at all and is listed.
  EXPECT_EQ(read_file(output), platform::with_native_line_ends("a $$ 1 0\nempty 59\nb 71\n"));
  EXPECT_EQ(index(IndexContent::Names), 3U);
  EXPECT_EQ(read_file(output), platform::with_native_line_ends("a $$ 1\nempty\nb\n"));
}

TEST_F(FileIndex, EndsAndNamesEntriesAsAFullReadDoes) {
  input = folder.write("mixed.msp",
                       "Name: ?\nPeptide_sequence: PEPK\nPeptide_mods: 0\nCharge: 2\nNum Peaks: 6\n"
                       "41 0\n42 1\r\n43.5\t1\r\n44 1 45 1\n46 1\n47 1\n"
                       "Name: b\nNotes: number 9\nNum Peaks: 9\n41 1\n42 1\n"
                       "Name: c\nNum Peaks: 1\n41 1\n");
  EXPECT_EQ(index(IndexContent::NamesAndOffsets), 3U);
  // The first entry ends after its six announced peaks, the zero one included and two of them on
  // one line. The surplus line "47 1" therefore falls to the next entry, which begins at 104
  // rather than at its name at 109. Entry b announces nine peaks but has two, and the next name
  // ends it at 156. The name "?" gives way to one made of sequence, charge and modifications.
  EXPECT_EQ(read_file(output), platform::with_native_line_ends("PEPK/2_0 0\nb 104\nc 156\n"));
}

TEST_F(FileIndex, EndsAtTheLargestOffset) {
  const auto index_up_to = [&](std::uint64_t max_offset) {
    return index_spectrum_file(input, output, IndexContent::NamesAndOffsets, {}, max_offset);
  };
  // The last entry begins at 71, so a limit of 71 still admits it and 70 doesn't.
  EXPECT_EQ(index_up_to(71), 3U);
  EXPECT_EQ(index_up_to(70), 2U);

  use_three_scans();
  // The limit acts differently on scans: 129, where the third one begins, leaves only the first.
  EXPECT_EQ(index_up_to(130), 3U);
  EXPECT_EQ(index_up_to(129), 1U);
  EXPECT_EQ(read_file(output), platform::with_native_line_ends("ms1 7\n"));
}

TEST_F(FileIndex, NeverOverwritesItsInput) {
  const std::string before = read_file(input);
  // Another spelling of the input's path, with a dot folder and other letter case, must be
  // recognised as the same file.
  output = folder / "./IN.msp";
  EXPECT_EQ(index(IndexContent::Names), 0U);
  EXPECT_EQ(read_file(input), before);
}

TEST_F(FileIndex, CountsOnlyWhatWasWritten) {
  // On Linux this device opens normally and fails writes for lack of space, so entries found but
  // not written must not be counted.
  output = "/dev/full";
  EXPECT_EQ(index(IndexContent::Names), 0U);
  output = folder.write("old.txt", "old");
  input = folder / "missing.msp";
  EXPECT_EQ(index(IndexContent::Names), 0U);
  // The old text is gone: the output is emptied even when the input is missing.
  EXPECT_EQ(read_file(output), "");
}

/// A host whose every cancel query takes 200 ms, and which stops at the third.
struct SlowHost {
  static inline ManualClock clock;
  static inline Strings messages;
  // Never reset, so only the third query since the program began cancels. The second run of the
  // test starts beyond it and goes through to the end.
  static inline int queries = 0;

  static void callback(radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_TEXT) messages.emplace_back(message->body.text);
    if (message->type == RADIDA_PROGRESS_PERCENT)
      messages.push_back(std::to_string(message->percent));
    if (message->type != RADIDA_PROGRESS_CANCEL_QUERY) return;
    clock.advance(200);
    message->answer = ++queries == 3 ? 1 : 0;
  }
};

TEST_F(FileIndex, ReportsNowAndThenAndCanBeCancelled) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "Name: a\nNum Peaks: 1\n41 1\n";
  input = folder.write("ten.msp", text);
  EXPECT_EQ(index(IndexContent::NamesAndOffsets,
                  {.callback = SlowHost::callback, .clock = &SlowHost::clock}),
            4U);
  // Each entry is 26 of 260 bytes, so 10% is one entry and 40% is four. The cancel stops the run
  // there; the four entries found are still written, and the closing report repeats the last
  // figures.
  EXPECT_EQ(SlowHost::messages,
            (Strings{"Scanned 10%, found 1 spectrum", "10", "Scanned 40%, found 4 spectra", "40",
                     "Scanned 40%, found 4 spectra", "40"}));
  EXPECT_EQ(read_file(output), platform::with_native_line_ends("a 0\na 26\na 52\na 78\n"));

  // In an mzXML file 100 % is where the last scan begins.
  use_three_scans();
  SlowHost::messages.clear();
  EXPECT_EQ(index(IndexContent::NamesAndOffsets,
                  {.callback = SlowHost::callback, .clock = &SlowHost::clock}),
            3U);
  // The first scan begins at byte 7 of 129, which is 5%.
  EXPECT_EQ(SlowHost::messages,
            (Strings{"Scanned 5%, found 1 spectrum", "5", "Scanned 100%, found 3 spectra", "100",
                     "Scanned 100%, found 3 spectra", "100"}));
}

/// A host whose every cancel query takes six seconds.
struct PatientHost {
  static inline ManualClock clock;
  static inline Strings percents;

  static void callback(radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_PERCENT) {
      percents.push_back(std::to_string(message->percent));
    }
    // The answer is left untouched, so this host doesn't ask to stop.
    if (message->type == RADIDA_PROGRESS_CANCEL_QUERY) clock.advance(6000);
  }
};

TEST_F(FileIndex, ReportsMzxmlScansOnlyWhenThePercentMoves) {
  const std::string scan = "<scan msLevel='1' peaksCount='1'><peaks>QiQAAELIAAA=</peaks>\n";
  // The scans begin at 7, 68, 129 and 100190. The first three are all at 0%, so the second and
  // third bring no report although six seconds pass with each query.
  input =
      folder.write("far.mzXML", "<mzXML>" + scan + scan + scan + std::string(100000, ' ') + scan);
  EXPECT_EQ(index(IndexContent::NamesAndOffsets,
                  {.callback = PatientHost::callback, .clock = &PatientHost::clock}),
            4U);
  EXPECT_EQ(PatientHost::percents, (Strings{"0", "100", "100"})) << "the last is the final report";
}

}  // namespace
}  // namespace radida::formats
