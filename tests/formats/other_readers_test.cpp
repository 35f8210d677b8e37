// Reading MGF, DTA, PKL, scan blocks, cards, mass list reports and mzXML.
#include <fmt/format.h>

#include "formats/reading.h"

namespace radida::formats {
namespace {

using namespace test;
using OtherReaders = Reading;

TEST_F(OtherReaders, MgfKeysFillNameCommentAndPrecursor) {
  // Keys may still follow the first peaks. A charge behind a peak is not kept as a label, but a
  // quoted text is.
  ASSERT_EQ(read("# note\nFORMAT=Mascot generic\nBEGIN IONS\nTITLE=Scan 1\nPEPMASS=445.12345678\n"
                 "CHARGE=2+\n100.5 10 2+\nRT IN SECONDS=5 6\n200 20 \"y1\"\nEND IONS\n"
                 "BEGIN IONS\nPEPMASS=300.5 77\nCHARGE=3-\n41 1\nEND IONS\n",
                 "run1.mgf"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "Scan 1");
  // Keys without a field of their own go into the comment, with blanks in the key turned into
  // underscores and quotes around a value that has a blank.
  EXPECT_EQ(comment(), "Parent=445.1235 Charge=2 RT_IN_SECONDS=\"5 6\"");
  EXPECT_NEAR(precursor(), 445.1235, 1e-5);
  // Both parts are promoted to int, so the two pairs have the same type.
  EXPECT_EQ(std::pair(+record->charge, +record->polarity), std::pair(2, +'P'));
  EXPECT_EQ(lines(), (Strings{"100.5\t499.50", "200\t999.00\ty1"}));

  ASSERT_EQ(read_next(), Entry::Spectrum);
  // An entry without a title is named by its file and position. The offset lies just behind the
  // BEGIN IONS line: 135 bytes up to the end of the first entry and 11 more make 146, or 0x92.
  EXPECT_EQ(name(), "run1.mgf file offset = 0x000092");
  // The first number of PEPMASS is the precursor. The full value is kept beside it because the
  // second number would otherwise be lost.
  EXPECT_EQ(comment(), "Parent=300.5 PEPMASS=\"300.5 77\" Charge=-3");
  EXPECT_EQ(std::pair(+record->charge, +record->polarity), std::pair(-3, +'N'));
}

TEST_F(OtherReaders, MgfPepmassWithoutAPrecursorIsKeptOnlyWhenQuoted) {
  // Values below 1 and text give no precursor, yet the entry is still read as a spectrum.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"PEPMASS=0", ""},
      {"PEPMASS=0.99", ""},
      {"PEPMASS=abc", ""},
      {"PEPMASS=\"0.5 12\"", "PEPMASS=\"0.5 12\""},
  };
  for (const auto& [line, stored] : cases) {
    ASSERT_EQ(read(fmt::format("BEGIN IONS\nTITLE=t\n{}\n41 1\nEND IONS\n", line)), Entry::Spectrum)
        << line;
    EXPECT_EQ(comment(), stored) << line;
    EXPECT_EQ(record->precursor_mz, 0) << line;
  }
}

TEST_F(OtherReaders, MgfEntryThatIsCutShortSparesTheNext) {
  // A second BEGIN IONS ends the open entry and must stay available as the start of the next, or
  // the good entry would be lost with the bad one.
  ASSERT_EQ(read("BEGIN IONS\n41 1\nBEGIN IONS\nTITLE=good\n43 1\nEND IONS\n"), Entry::Unusable);
  ASSERT_EQ(read_next(), Entry::Spectrum);
  EXPECT_EQ(name(), "good");
}

TEST_F(OtherReaders, MgfIsRefused) {
  const std::string entry = "BEGIN IONS\n41 1\nEND IONS\n";
  // Nine lines may stand before BEGIN IONS; the tenth makes the reader give up.
  const std::string nine_lines = "a\nb\nc\nd\ne\nf\ng\nh\ni\n";
  EXPECT_EQ(read(nine_lines + entry), Entry::Spectrum);
  EXPECT_EQ(read(nine_lines + "j\n" + entry), Entry::None);
  EXPECT_EQ(read("FORMAT=Others generic\n" + entry), Entry::None);
  EXPECT_EQ(read("BEGIN IONS\n41 1\n#" + std::string(3000, 'x')), Entry::Unusable);
}

TEST_F(OtherReaders, DtaGivesThePrecursorOfItsCharge) {
  // Five lines, which is as many as may precede the first of a deck of cards.
  const std::string peak_lines = "41 1\n42 1 \n43 1\n44 2\n";
  ASSERT_EQ(read("1001.5 2\n" + peak_lines, "a.Dta"), Entry::Spectrum);
  EXPECT_EQ(name(), "m(MH+)=1001.5 Charge=2 a.Dta");
  // With a mass M for the singly charged ion, the precursor is (M - 1 + z) / |z|. Charge 2 gives
  // 1002.5 / 2 = 501.25, and charge -2 gives 998.5 / 2 = 499.25.
  EXPECT_EQ(comment(), "DTAMass=1001.5 Charge=2 Parent=501.25");
  EXPECT_EQ(precursor(), 501.25);
  EXPECT_EQ(lines().size(), 4U);
  read("1001.5 -2\n" + peak_lines + "  \n", "a.dta");
  EXPECT_EQ(precursor(), 499.25);

  // The header looks like a plain pair, so the file extension, in either case, and a whole nonzero
  // charge have to confirm the format.
  EXPECT_EQ(read("1001.5 2\n" + peak_lines, "a.txt"), Entry::None);
  EXPECT_EQ(read("1001.5 0\n" + peak_lines, "a.dta"), Entry::None);
  EXPECT_EQ(read("1001.5 2.0\n" + peak_lines, "a.dta"), Entry::None);  // a peak, not a header
  EXPECT_EQ(read("1001.5 2\ntext\n", "a.dta"), Entry::None);
  EXPECT_EQ(read("1001.5 2\n\n41 1\n", "a.dta"), Entry::Unusable);
}

TEST_F(OtherReaders, PklHoldsSeveralSpectra) {
  ASSERT_EQ(read("\n\n814.27 22673800 0\n41 1 2\n\n500 1.5 2.0\n43 1\n", "b.pkl"), Entry::Spectrum);
  EXPECT_EQ(name(), "Precursor m/z=814.27 Intensity=2.27e+07 Charge=0 b.pkl");
  EXPECT_EQ(peaks(), (PeakList{{41, 999}}));
  ASSERT_EQ(read_next(), Entry::Spectrum);
  EXPECT_EQ(comment(), "Parent=500 Intensity=1.50 Charge=2");
  // The second header starts behind two blank lines, 18 bytes of header, 7 of peaks and one more
  // blank line, 2 + 18 + 7 + 1 = 28.
  EXPECT_EQ(file->entry_start(), 28U);
  EXPECT_EQ(read_next(), Entry::None);
}

TEST_F(OtherReaders, ScanBlockEndsAtAnotherHeading) {
  // A repeated heading continues its block, and the line below a heading is passed over as column
  // titles even when it holds numbers, as 9 9 does. The 7 without a partner is dropped.
  ASSERT_EQ(read("Scan 1\n9 9\n41 10 42 20 7\nScan 1\nm/z\n43 40\nSCAN 2\ntitles\n50 1\n"),
            Entry::Spectrum);
  EXPECT_EQ(peaks(), (PeakList{{41, 250}, {42, 500}, {43, 999}}));
  ASSERT_EQ(read_next(), Entry::Spectrum);
  EXPECT_EQ(name(), "SCAN 2");
}

TEST_F(OtherReaders, CardsMustBeInSequence) {
  std::string first;
  // A card has 80 columns: 13 pairs of three-digit m/z and abundance fill 78, and the last two
  // hold the sequence number.
  for (int mz = 101; mz <= 113; ++mz) first += std::to_string(mz) + "999";
  first += "01\n";
  // The pair of zeros is no peak, so this card adds one to the 13 of the first. The blanks bring
  // it to 78 columns, ready for its number.
  const std::string last = " 41 50  0  0" + std::string(66, ' ');
  ASSERT_EQ(read("skipped\nA header of more than 19\n" + first + last + "02\n"), Entry::Spectrum);
  // The line directly above the first card gives the name, cut to 19 characters.
  EXPECT_EQ(name(), "A header of more th");
  EXPECT_EQ(peaks().size(), 14U);
  EXPECT_EQ(peaks().front(), std::pair(41U, 50U));
  EXPECT_EQ(read(first), Entry::Spectrum);
  EXPECT_EQ(read("1\n2\n3\n4\n5\n" + last + "01\n"), Entry::Spectrum);
  EXPECT_EQ(read(first + last + "03\n"), Entry::None);
  // Moving 41 one column to the left breaks the right-aligned field, and the whole deck is
  // refused.
  EXPECT_EQ(read(first + "41 " + last.substr(3) + "02\n"), Entry::None);
}

TEST_F(OtherReaders, MassListIsNamedByItsKeywords) {
  const std::string table = "Mass  Intensity  %Base\n41 10 25\n43\t40\t100\n44 1 2.5\n";
  options.calibration.min_abundance = 5;
  // The table ends at the Comment line: 45 with abundance 9 would pass the minimum of 5 but is not
  // read. The $$$$ line ends the entry, so the comment behind it does not replace "late".
  ASSERT_EQ(read("FileName: run1.d\nScan: 112\nRetTime: 5.23 min\n" + table +
                 "Comment: late\n45 9 9\n$$$$\nComment: next\n"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "RUN1.D - Scan 112 RetTime = 5.23 min");
  EXPECT_EQ(comment(), "late");
  EXPECT_EQ(peaks(), (PeakList{{41, 250}, {43, 999}}));
  read("filename: a\nrettime: 5\n" + table);
  EXPECT_EQ(name(), "A - RetTime = 5");
}

TEST_F(OtherReaders, MzxmlScansAreDescribed) {
  const std::string list = "<peaks>QiQAAELIAABCLQAAQ8gAAEJoAABDSAAA</peaks>";
  options.kind = SpectrumKind::Accurate;
  // Scan 10 has no peaks and is passed over. Scan 12 lies inside scan 11 but is read as an entry
  // of its own, after its parent.
  ASSERT_EQ(read("<mzXML><scan num='10' msLevel='1' peaksCount='0'/>"
                 "<scan num='11' msLevel='1' peaksCount='3' filterLine='FTMS'>" +
                 list +
                 "<scan num='12' msLevel='2' peaksCount='3' retentionTime='PT90S' "
                 "collisionEnergy='35'><precursorMz precursorScanNum='11' precursorCharge='2'>"
                 "445.123456789</precursorMz>" +
                 list +
                 "</scan></scan>"
                 "<scan num='13' msLevel='1' peaksCount='3'><peaks>!</peaks></scan></mzXML>"),
            Entry::Spectrum);
  EXPECT_EQ(name(), "ms1 Scan:11 FTMS");
  EXPECT_EQ(tags(), Strings{"$:00accurate m/z"});
  EXPECT_EQ(lines(), (Strings{"41\t249.75", "43.25\t999.00", "58\t499.50"}));

  ASSERT_EQ(read_next(), Entry::Spectrum);
  // The retention time is given in seconds and shown in minutes, 90 / 60 = 1.500.
  EXPECT_EQ(name(), "ms2 Scan:12 RT:1.500 CE:35.00 PrecursorScan:11");
  EXPECT_EQ(comment(), "Parent=445.1235 Charge=2 Collision_energy=35");
  EXPECT_NEAR(precursor(), 445.1235, 1e-5);
  EXPECT_EQ(record->charge, 2);
  // A peak list that cannot be decoded spoils only its own scan; the reader then goes on and finds
  // the end of the data.
  EXPECT_EQ(read_next(), Entry::Unusable);
  EXPECT_EQ(read_next(), Entry::None);
}

}  // namespace
}  // namespace radida::formats
