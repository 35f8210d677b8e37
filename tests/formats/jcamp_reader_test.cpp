// Reading JCAMP-DX blocks.
#include "formats/reading.h"

namespace radida::formats {
namespace {

using namespace test;

class JcampReader : public Reading {
 protected:
  // The appended one-pair table turns each set of records into a readable block, so a case differs
  // from the others only in its labels. ASSERT_EQ leaves just this helper on failure, and the
  // caller's own checks still run on whatever the record then holds.
  void read_records(const std::string& records) {
    ASSERT_EQ(read(records + "\n##NPOINTS=1\n##PEAK TABLE=(XY..XY)\n41.26,5\n##END=\n"),
              Entry::Spectrum)
        << records;
  }
};

TEST_F(JcampReader, ChoosesTheName) {
  // A generic title such as MASS SPECTRUM leaves the name empty. A line ending in = is joined to
  // the next and $$ starts a remark, so "long=" and "er $$ note" give "longer", while the line
  // after DATE does not reach the name. NAMES replaces the title at 4.24 but not at 4.10, and CAS
  // NAME outranks both NAMES and a later TITLE.
  const std::pair<std::string, std::string> cases[] = {
      {"##TITLE=MASS SPECTRUM", ""},
      {"##TITLE=long=\ner $$ note\n##DATE=today\nor so", "longer"},
      {"##TITLE=a\n##NAME=b", "b"},
      {"##TITLE=a\n##JCAMP-DX=4.10\n##NAME=b\n##NAMES=c", "a"},
      {"##TITLE=a\n##JCAMP-DX=4.24\n##NAMES=b\nc", "b"},
      {"##TITLE=a\n##JCAMP-DX=5.01\n##NAMES=b\n##CAS NAME=c\n d\n##TITLE=e", "c d"},
      {"##TITLE=a\n##DATA TYPE=LINK\n##TITLE=b\n##JCAMP-CS=3\n##MW=5\n##TITLE=c", "c"},
  };
  for (const auto& [records, expected] : cases) {
    read_records(records);
    EXPECT_EQ(name(), expected) << records;
  }
}

TEST_F(JcampReader, ChoosesTheWeight) {
  // A nominal mass outranks the formula, and the formula outranks MW: C H4 weighs 12 + 4 = 16
  // against the 78 rounded from 77.6. A formula that cannot be weighed falls back to MW.
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"##MW=77.6", 78},
      {"##MW=77.6\n##MOLFORM=C H4\n##BP=-161", 16},
      {"##MW=77.6\n##MOLFORM=C H4\n##.NOMINAL MASS=17", 17},
      {"##MW=77.6\n##MOLFORM=not stated", 78},
  };
  for (const auto& [records, weight] : cases) {
    read_records("##TITLE=a\n" + records);
    // The unary plus makes a promoted copy, so gtest's reference parameters need not bind to the
    // record's member itself.
    EXPECT_EQ(+record->mw, weight) << records;
  }
}

TEST_F(JcampReader, ReadsTaggedFieldsOnlyInLaterVersions) {
  // Two values run over a line end here. "some =" joins "notes" as "some notes", and 100.12
  // followed by 3456 becomes 100.123456, which is stored rounded as 100.1235.
  const std::string records =
      "\n##ORIGIN=here\n##OWNER=me\n##CAS NAME=a\n##NAMES=synonym\n$:17some =\nnotes\n"
      "##.INLET=GC\n##$Precursor_m/z=100.12\n3456\n##$Other=1";
  options.keep_synonyms = true;
  for (const std::string version : {"4.24", "4.00 +VG"}) {
    read_records("##TITLE=t\n##JCAMP-DX=" + version + records);
    EXPECT_EQ(tags(), (Strings{"synonym", "$:17some notes", "$:09GC", "$:04100.1235"}));
    EXPECT_NEAR(precursor(), 100.1235, 1e-5);
    EXPECT_EQ(comment(), "here / me");
    EXPECT_EQ(lines(), Strings{"41.26\t999.00"});
  }
  // At 4.10 the same records yield neither tags nor accurate peak lines. The title, displaced as
  // the name by CAS NAME, ends up behind origin and owner in the comment.
  read_records("##TITLE=t\n##JCAMP-DX=4.10" + records);
  EXPECT_EQ(tags(), Strings{});
  EXPECT_EQ(comment(), "here / me / t");
  EXPECT_EQ(lines(), Strings{});
}

TEST_F(JcampReader, TakesNamesLinesOfAnUnnamedSpectrumOnlyAsItsName) {
  const std::tuple<std::string, std::string, Strings> cases[] = {
      {"4.24", "$:17note", {}},
      {"4.00 +VG", "", {}},
  };
  for (const auto& [version, named, tagged] : cases) {
    // MASS SPECTRUM does not count as a name, which leaves the place open for the NAMES line. At
    // 4.24 that line fills it and so is not stored a second time as a tag.
    read_records("##TITLE=MASS SPECTRUM\n##JCAMP-DX=" + version + "\n##NAMES=$:17note");
    EXPECT_EQ(name(), named) << version;
    EXPECT_EQ(tags(), tagged) << version;
  }
}

TEST_F(JcampReader, KeepsCommentMarksAfterACasNameOnlyWhenAsked) {
  const std::string records = "##TITLE=t\n##JCAMP-DX=4.24\n##CAS NAME=a\n##$Notes=b $$ c";
  read_records(records);
  EXPECT_EQ(tags(), Strings{"$:17b"});
  // Options belong to the fixture and last until the test ends, so the same text can be read again
  // with just this one changed.
  options.keep_synonyms = true;
  read_records(records);
  EXPECT_EQ(tags(), Strings{"$:17b $$ c"});
}

TEST_F(JcampReader, ReadsTheTable) {
  // Each m/z is scaled and then shifted: 994 * 0.1 + 0.5 = 99.9 gives 100, and 500 gives 50.5 and
  // so 51. Pairs behind $$ do not count towards NPOINTS, so 600 is the third pair and 700 is left
  // out.
  options.calibration.mz_offset = 0.5;
  read(
      "##TITLE=a\n##XFACTOR=0.1\n##NPOINTS=3\n##XYDATA=(XY..XY)\n"
      "994,10 \"b2 y1\"; 500 20 $$ 1 2\n$$ 3 4\n600 40 \"y2\"\n700 80\n");
  EXPECT_EQ(peaks(), (PeakList{{51, 500}, {61, 999}, {100, 250}}));
}

TEST_F(JcampReader, TellsEmptyAndBadBlocksFromOtherData) {
  // None means that the text is not taken for a mass spectrum, as with another table form or a
  // missing or negative NPOINTS. A count far above the pairs present does no harm.
  const std::pair<std::string, Entry> cases[] = {
      {"##NPOINTS=1\n##XYDATA=(X++(Y..Y))\n41 1\n", Entry::None},
      {"##XYDATA=(XY..XY)\n41 1\n", Entry::None},
      {"##NPOINTS=-4\n##XYDATA=(XY..XY)\n41 1\n", Entry::None},
      {"##DATA TYPE=INFRARED SPECTRUM\n##NPOINTS=1\n##XYDATA=(XY..XY)\n41 1\n", Entry::None},
      {"##NPOINTS=2000000000\n##XYDATA=(XY..XY)\n41 1\n", Entry::Spectrum},
      {"##NPOINTS=1\n##XYDATA=(XY..XY)\n0 0\n", Entry::Empty},
      {"##END=\n", Entry::Unusable},
  };
  for (const auto& [text, entry] : cases) EXPECT_EQ(read("##TITLE=a\n" + text), entry) << text;
}

TEST_F(JcampReader, ABlockReadsOnPastATableWithoutPairs) {
  const std::string table = "##NPOINTS=1\n##XYDATA=(XY..XY)\n";
  // A later TITLE names the spectrum only while no CAS NAME has.
  ASSERT_EQ(read("##TITLE=a\n" + table + "##END=\n##TITLE=b\n" + table + "41 1\n"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "b");
  EXPECT_EQ(peaks(), (PeakList{{41, 999}}));
  ASSERT_EQ(read("##TITLE=a\n##CAS NAME=first\n" + table + "##TITLE=b\n" + table + "41 1\n"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "first");

  ASSERT_EQ(read("##TITLE=a\n" + table + "##END=\n"), Entry::Unusable);
  // A block without pairs still leaves one placeholder peak at 0, not an empty list.
  EXPECT_EQ(peaks(), (PeakList{{0, 0}}));
}

}  // namespace
}  // namespace radida::formats
