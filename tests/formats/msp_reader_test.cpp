// Reading MSP entries.
#include "formats/reading.h"

namespace radida::formats {
namespace {

using namespace test;
using MspReader = Reading;

// The count is a copy that runs down, and zero or less gives an empty string.
std::string repeated(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

TEST_F(MspReader, ReadsTheKeys) {
  // Keys may share a line when a semicolon parts them, a second comment replaces the first, and
  // pairs may stand in brackets with a comma, colon or space between the numbers.
  ASSERT_EQ(read("name:  Caffeine \nSynon: Theine\nFormula: C8H10N4O2; MW: 194\n"
                 "CAS#: 58-08-2;  ZIRKNO: 77\nID: 12\nCOMPOUND_ID: 5\nCOMPOUND_HASH: abc\n"
                 "Comments: first\nComment: second\nRIDATA_01: NA\nRIDATA_1: no\nRIDATA_02: 1 2 \n"
                 "Num Peaks: 2\n(194, 999) (109:500) (110 1)\n"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "Caffeine");
  EXPECT_EQ(formula(), "C8H10N4O2");
  EXPECT_EQ(comment(), "second");
  // Widening all to 64 bits lets fields of different types be compared in one list.
  EXPECT_EQ((std::vector<std::int64_t>{record->mw, record->cas, record->library_number,
                                       record->id_low, record->compound_id, record->source}),
            (std::vector<std::int64_t>{194, 58082, 77, 12, 5, 8}));
  EXPECT_STREQ(record->compound_hash, "abc");
  // No exact mass is given, so this one comes from the formula: 8 * 12 + 10 * 1.007825 + 4 *
  // 14.003074 + 2 * 15.994915 = 194.0804.
  EXPECT_NEAR(packed_f32_to_dbl(record->exact_mass), 194.08038, 1e-5);
  // Entries are the two digits of the key and the value, each closed by a zero byte. NA leaves
  // "01" without a value, and the one-digit key RIDATA_1 is not stored. The literal is split
  // because \0 followed by 02 would be read as one octal escape, and the length is given because
  // of the zeros inside.
  EXPECT_EQ(std::string(record->ridata, 10), std::string("01\0"
                                                         "021 2\0\0",
                                                         10));
  EXPECT_EQ(+record->ridata_count, 2);
  EXPECT_EQ(peaks(), (PeakList{{109, 500}, {194, 999}}));
  EXPECT_EQ(tags(), Strings{});
  EXPECT_EQ(lines(), Strings{});
}

TEST_F(MspReader, ReadsOddValues) {
  const auto read_keys = [&](const std::string& keys) {
    ASSERT_EQ(read("Name: x\n" + keys + "\nNum Peaks: 1\n41 1\n"), Entry::Spectrum) << keys;
  };
  // With no usable formula, an MW that has decimals supplies the exact mass. The minus before the
  // CAS number survives into the stored value.
  read_keys("Formula: <not available>\nMW: 194.0804\nCAS#: -58-08-2");
  EXPECT_EQ(formula(), "");
  EXPECT_NEAR(packed_f32_to_dbl(record->exact_mass), 194.0804, 1e-5);
  EXPECT_EQ(+record->cas, -58082);
  // A stated exact mass wins over the one from CH4. It can be compared exactly because 16.5 has an
  // exact binary form.
  read_keys("ExactMass: 16.5\nFormula: CH4\nMW: 9999\nCOMPOUND_REP: 123");
  EXPECT_EQ(packed_f32_to_dbl(record->exact_mass), 16.5);
  EXPECT_EQ(+record->mw, 0U);
  EXPECT_EQ(+record->cas, -123);
  // The comment keeps 2047 characters of the 2100, and "Num 5" at the end of the long line does
  // not stop the entry from being read.
  read_keys("Comment: " + repeated("c", 2100) + " Num 5");
  EXPECT_EQ(comment(), repeated("c", 2047));
}

TEST_F(MspReader, ReadsATandemSpectrum) {
  // The whole options object is assigned, so fields that are not named return to their defaults.
  options = {.precursor_decimals = 3, .product_decimals = 2, .keep_synonyms = true};
  ASSERT_EQ(read("Name: x\nSynon: plain\nSynon: $:03[M-H]-\nPrecursorMZ: 303.050123\n"
                 "Collision_energy: 35\nNum Peaks: 3\n"
                 "100.126\t10\t\" y1, b2 \"\n100.4 30; 200 80 \"open\n"),
            Entry::Spectrum);
  // The precursor text keeps its last zero, 303.050, to show three decimals. The charge and
  // polarity checked below have no key of their own in this entry; the ion text [M-H]- implies
  // them.
  EXPECT_EQ(tags(), (Strings{"plain", "$:03[M-H]-", "$:04303.050", "$:0535"}));
  EXPECT_NEAR(precursor(), 303.05, 1e-5);
  EXPECT_EQ(record->charge, -1);
  EXPECT_EQ(record->polarity, 'N');
  EXPECT_EQ(+record->precursor_type, 0x1003);
  // Nominal peaks that share an m/z are summed: (10 + 30) / 80 * 999 = 499.5, stored as 500.
  // Keeping only the larger would give 375.
  EXPECT_EQ(peaks(), (PeakList{{100, 500}, {200, 999}}));
  // Decimals are cut down but not padded: 100.126 becomes 100.13 and 100.4 stays. A label whose
  // quote is not closed runs to the end of its line.
  EXPECT_EQ(lines(), (Strings{"100.13\t124.87\ty1, b2", "100.4\t374.62", "200\t999.00\topen"}));
}

TEST_F(MspReader, MarksAccurateSpectraWithoutAPrecursor) {
  options = {.other_decimals = 1, .kind = SpectrumKind::Accurate};
  read("Name: x\nNum Peaks: 1\n41.26 1\n");
  EXPECT_EQ(tags(), Strings{"$:00accurate m/z"});
  EXPECT_EQ(+record->precursor_mz, 0x3C000000U);
  EXPECT_EQ(lines(), Strings{"41.3\t999.00"});
  // A stated spectrum type takes the place of the general accurate tag, but MS1 leaves that tag as
  // it was.
  read("Name: x\nSpectrum_type: in-source\nNum Peaks: 1\n41.26 1\n");
  EXPECT_EQ(tags(), Strings{"$:00in-source"});
  read("Name: x\nSpectrum_type: MS1\nNum Peaks: 1\n41.26 1\n");
  EXPECT_EQ(tags(), Strings{"$:00accurate m/z"});
}

TEST_F(MspReader, NamesPeptidesAndMergesRetentionIndexes) {
  options.ri_hint = RiType::StandardPolar;
  // A name of ? is replaced by sequence, charge and modifications, PEPK/2_0, with the charge taken
  // from the comment. The comment's RI does not say which column type it belongs to, so the hint
  // in the options decides.
  read(
      "Name: ?\nPeptide_sequence: PEPK\nPeptide_mods: 0\nComment: Charge=2 RI=1234\n"
      "Num Peaks: 1\n41 1\n");
  EXPECT_EQ(name(), "PEPK/2_0");
  EXPECT_EQ(record->ri.types[0], 'P');
  EXPECT_EQ(ri_slot(record->ri, 0).value, 1234U);
}

TEST_F(MspReader, SaysWhenAccuratePeaksWereLeftOut) {
  // The record has room for one peak line, so 43 with 80 stays and 41 with 10 goes. The comment
  // then reports 10 / 80 = 12.500%, while the nominal list still holds both peaks.
  record = OwnedSpectrum({.peak_text = 100, .peak_lines = 1});
  read("Name: x\nComment: Parent=99.5\nNum Peaks: 2\n41 10 43 80\n");
  EXPECT_EQ(comment(), "Parent=99.5 IntensityThresholdUsed=12.500%");
  EXPECT_EQ(peaks().size(), 2U);
}

TEST_F(MspReader, AppliesTheCalibration) {
  // The heavier peak shows the factor at work: 999.9 * 1.001 - 0.3 = 1000.6 gives 1001, where the
  // shift alone would give 1000. The weak peaks at 41 and 42 are dropped.
  options.calibration = {0.001, -0.3, 0.1, 30};
  read("Name: x\nNum Peaks: 4\n500.2 100\n999.9 200\n41 25\n42 19\n");
  EXPECT_EQ(peaks(), (PeakList{{500, 500}, {1001, 999}}));
}

TEST_F(MspReader, TellsEmptyAndBadEntriesFromOtherFormats) {
  const std::string peaks_part = "Num Peaks: 1\n41 1\n";
  // Five lines may precede the name and a sixth refuses the text, with blank lines not counted;
  // within the entry three lines without a key are allowed. An entry cut off by the next Name is
  // Empty, but one cut off by the end of the text is None. A lone 0 0 pair is Empty too, whereas 0
  // 5 is Unusable.
  const std::pair<std::string, Entry> cases[] = {
      {repeated("x\n\n", 5) + "Name: a\n" + peaks_part, Entry::Spectrum},
      {repeated("x\n", 6) + "Name: a\n" + peaks_part, Entry::None},
      {"Name: a\n" + repeated(" ;\n", 3) + peaks_part, Entry::Spectrum},
      {"Name: a\n" + repeated(" ;\n", 4) + peaks_part, Entry::None},
      {"Name: a\nSynon: " + repeated("s", 2100) + "\n" + peaks_part, Entry::None},
      {"Name: a\nMW: 5\n", Entry::None},
      {"Name: a\nMW: 5\nName: b\n", Entry::Empty},
      {"Name: a\nNum Peaks: 1\n0 0\n", Entry::Empty},
      {"Name: a\nNum Peaks: 1\n0 5\n", Entry::Unusable},
      {"Name: a\nNum Peaks: 0\n", Entry::Unusable},
      {"Name: a\nNum Peaks: -1\n41 1\n", Entry::Unusable},
      {"Name: a\nNum Peaks: 99999999999\nnan inf\n1e999 1\n41 1e99\n1e30 1\n", Entry::Unusable},
  };
  for (const auto& [text, entry] : cases) EXPECT_EQ(read(text), entry) << text;
}

TEST_F(MspReader, TooLargeACountSparesTheNextEntry) {
  // The reader must stop at the next entry and not go on looking for the promised peaks, or it
  // would swallow b.
  ASSERT_EQ(read("Name: a\nNum Peaks: 2000000000\n41 1\n\nName: b\nNum Peaks: 1\n43 1\n"),
            Entry::Spectrum);
  EXPECT_EQ(peaks(), (PeakList{{41, 999}}));
  ASSERT_EQ(read_next(), Entry::Spectrum);
  EXPECT_EQ(name(), "b");
}

TEST_F(MspReader, LabelsWithoutQuotesCostNoPeaks) {
  // The digits in b4/0 and 2+ must not be taken for further pairs. The line with 42 alone does not
  // use up the count of 3, so 44 is still read and 45 is not.
  read("Name: a\nNum Peaks: 3\n41 1 b4/0\n42\n43 2 y1 2+\n44 4\n45 1\n");
  EXPECT_EQ(peaks(), (PeakList{{41, 250}, {43, 500}, {44, 999}}));
}

TEST_F(MspReader, ReadsALongLineOfPeaks) {
  std::string text = "Name: a\nNum Peaks: 700\n";
  PeakList expected;
  // Abundances run from 300 to 999, so the largest already has the normalized value and the
  // expected peaks equal the written ones. All 700 pairs share one line of 5492 characters.
  for (std::uint32_t mz = 1; mz <= 700; ++mz) {
    text += std::to_string(mz) + "\t" + std::to_string(mz + 299) + "\t";
    expected.emplace_back(mz, mz + 299);
  }
  read(text);
  EXPECT_EQ(peaks(), expected);
}

}  // namespace
}  // namespace radida::formats
