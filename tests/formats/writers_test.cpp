// Writing MSP and JCAMP-DX, and reading the result back.
#include <gmock/gmock.h>

#include "formats/jcamp_writer.h"
#include "formats/msp_writer.h"
#include "formats/reading.h"
#include "formats/ri_export.h"
#include "storage/spectrum/tag_area.h"

namespace radida::formats {
namespace {

using namespace test;
using testing::HasSubstr;

class Writers : public Reading {
 protected:
  void fill(const Strings& tag_list, std::string_view comment_text = "") {
    record.reset();
    for (const std::string& tag : tag_list) append_tag(*record, tag);
    copy_bounded(record->comment, comment_text);
  }

  void fill_compound() {
    fill({"\xE0-form", "$:18hidden", "$:28KEY"}, "a comment");
    copy_bounded(record->name, "\xE1-Pinene");
    copy_bounded(record->formula, "C10H16");
    record->mw = 136;
    record->cas = 127913;
    set_spectrum_record_id(*record, 0x10002);
    add_ri_slot(record->ri, RiType::SemiStandardNonPolar, PackedRi{979, 2, 5}.word());
    set_peak_list(*record, kPeaks);
  }

  /// The lines between the name and the ID.
  std::string msp_keys(std::uint8_t ri_options = 0) {
    const std::string text = msp_text(*record, {.ri_options = ri_options});
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.find("DB#") - start);
  }

  const PeakList kPeaks = {{27, 1}, {39, 22}, {41, 333}, {69, 4}, {93, 999}, {136, 60}};
};

TEST_F(Writers, MspEntry) {
  fill_compound();
  record->exact_mass = dbl_to_packed_f32(136.125);
  record->library_number = 9;
  record->compound_id = 4;
  copy_bounded(record->compound_hash, "h");
  TextListWriter ridata(buffer_of(record->ridata, record->ridata_size));
  ridata.append("02x y");
  record->ridata_count = 1;
  const std::string text = msp_text(*record, {LibraryKind::Main});
  EXPECT_EQ(text,
            "Name: .beta.-Pinene\nSynon: .alpha.-form\nInChIKey: KEY\n"
            "Retention_index: SemiStdNP=979/2/5\nFormula: C10H16\nMW: 136\nExactMass: 136.125\n"
            "CAS#: 127-91-3;  ZIRK#: 9\nDB#: 65538\nCOMPOUND_ID: 4\nCOMPOUND_HASH: h\n"
            "Comments: a comment\nRIDATA_02:x y\nNum Peaks: 6\n"
            "27 1; 39 22; 41 333; 69 4; 93 999; \n136 60; \n\n");

  options.ri_hint = RiType::Unspecified;
  ASSERT_EQ(read(text), Entry::Spectrum);
  EXPECT_EQ(peaks(), kPeaks);
  EXPECT_EQ(+record->cas, 127913);
  EXPECT_EQ(+record->ri.values[0], (PackedRi{979, 2, 5}.word()));
}

TEST_F(Writers, MspLeavesOutWhatIsEmpty) {
  set_spectrum_record_id(*record, 0x10002);
  EXPECT_EQ(msp_text(*record, {LibraryKind::User}), "Name: \nDB#: 2\nNum Peaks: 0\n\n");
  record->cas = -123;
  record->mw = 12;
  record->exact_mass = dbl_to_packed_f32(12.0);
  EXPECT_EQ(msp_keys(), "MW: 12\nCOMPOUND_REP: 123\n");
}

TEST_F(Writers, MspStatesThePrecursorOnce) {
  const std::uint32_t packed = dbl_to_packed_f32(303.25);
  const struct {
    std::uint32_t precursor;
    Strings tags;
    std::string_view comment;
    std::string_view expected;
  } cases[] = {
      {packed, {}, "", "PrecursorMZ: 303.25\n"},
      {30320, {}, "Parent=303.3", "PrecursorMZ: 303.20\n"},
      {30320, {}, "Parent=303.2", ""},
      {packed, {}, "Parent=1.5 Mz_exact=303.25", ""},
      {packed, {"$:04303.2500"}, "", "PrecursorMZ: 303.2500\n"},
      {packed, {"$:04100"}, "Parent=303.25", "PrecursorMZ: 303.25\n"},
      {packed, {"$:04500 , 100"}, "", "PrecursorMZ: 500 , 100\n"},
      {kFirstPackedValue, {"$:04100"}, "", ""},
  };
  for (const auto& c : cases) {
    fill(c.tags, c.comment);
    record->precursor_mz = c.precursor;
    EXPECT_EQ(msp_keys(), c.expected) << c.comment;
  }
}

TEST_F(Writers, RetentionIndexComesFromBlockTagsOrComment) {
  EXPECT_EQ(ri_tag_text_of_record(*record, RiNames::Short), "");
  fill({}, "at RI=1200.5");
  EXPECT_EQ(msp_keys(4), "Retention_index: StdPolar=1200.5\n");
  fill({"$:29s=1000.4", "$:29p=1500", "$:31x"});
  EXPECT_EQ(
      msp_keys(),
      "Retention_index: s=1000.4\nRetention_index: SemiStdNP=1000.4 StdPolar=1500\nInfo: x\n");

  fill({"$:29u=1000.4"});
  add_ri_slot(record->ri, RiType::StandardNonPolar, PackedRi{1000, 0, 1}.word());
  EXPECT_EQ(ri_tag_text_of_record(*record, RiNames::Short), "$:29n=1000.4");
  record->ri.values[0] = PackedRi{1100, 0, 1}.word();
  EXPECT_EQ(ri_tag_text_of_record(*record, RiNames::Short), "$:29n=1100");
}

TEST_F(Writers, AccuratePeaksReplaceNominalOnes) {
  set_peak_list(*record, {{7, 999}});
  const std::pair<Strings, std::string> cases[] = {
      {{"41.04\t5.00\t b1 y2", "43.1\t999.00"}, "2\n41.04 5.00 \"b1 y2\"\n43.1 999.00\n\n"},
      {{"41.04 5;", "43 9\tx"}, "2\n41.04 5\n43 9\n\n"},
      {{"41.04 5"}, "1\n7 999; \n\n"},
      {{"\x01\t5"}, "1\n7 999; \n\n"},
  };
  for (const auto& [texts, expected] : cases) {
    set_peak_lines(*record, texts);
    EXPECT_THAT(msp_text(*record, {}), testing::EndsWith("Num Peaks: " + expected));
  }
  set_peak_lines(*record, cases[0].first);
  const std::string block = jcamp_text(*record, {});
  EXPECT_THAT(block, testing::EndsWith(" 1 \n41.04 5.00 \"b1 y2\"\n43.1 999.00\n\n##END=\n"));
  read(block);
  EXPECT_EQ(peaks(), (PeakList{{41, 5}, {43, 999}}));
}

TEST_F(Writers, JcampBlock) {
  fill_compound();
  const std::string text = jcamp_text(*record, {LibraryKind::WideUser});
  EXPECT_EQ(text,
            "##TITLE=Library Entry 65538\n##JCAMP-DX=Revision 4.10 \n##DATA TYPE=MASS SPECTRUM\n"
            "##SAMPLE DESCRIPTION=a comment\n##NAMES=HP\n##CAS NAME=.beta.-Pinene\n"
            "##MOLFORM=C10H16\n##CAS REGISTRY NO=127-91-3\n##MP= -300\n##BP= -300\n##MW= 136\n"
            "##$RETENTION INDEX=979\n##$CONDENSED SPECTRUM=NO\n##NPOINTS= 6\n"
            "##XYDATA=(XY..XY) 1 \n"
            "    27          1\n    39         22\n    41        333\n    69          4\n"
            "    93        999\n   136         60\n##END=\n");

  ASSERT_EQ(read(text + text), Entry::Spectrum);
  EXPECT_EQ(name(), ".beta.-Pinene");
  EXPECT_EQ(comment(), "a comment / Library Entry 65538");
  EXPECT_EQ(tags(), Strings{"$:29u=979"});
  EXPECT_EQ(ri_slot(record->ri, 0).value, 979U);
  EXPECT_EQ(+record->cas, 127913);
  EXPECT_EQ(peaks(), kPeaks);
  EXPECT_EQ(read_next(), Entry::Spectrum);
}

TEST_F(Writers, JcampWritesNoFalseCasNumber) {
  for (const int cas : {0, 1234, -123}) {
    record->cas = cas;
    EXPECT_THAT(jcamp_text(*record, {}), HasSubstr("##CAS REGISTRY NO=0\n"));
  }
  record->cas = static_cast<std::int32_t>(2'628'280'408U);  // negative, but a true one
  EXPECT_THAT(jcamp_text(*record, {}), HasSubstr("##CAS REGISTRY NO=2628280-40-8\n"));
}

TEST_F(Writers, JcampWrapsLongValues) {
  const std::string full(55, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"", "Exported from ZIRK Spectrova"},
      {full + "y###z", full + "\ny#z"},
      {"##" + full.substr(4) + "  y", "##" + full.substr(4) + "\n  y"},
      {"x  ", "x"},
      {"x" + std::string(150, ' ') + "y", "x\n y"},
  };
  for (const auto& [text, expected] : cases) {
    fill({}, text);
    EXPECT_THAT(jcamp_text(*record, {}), HasSubstr("DESCRIPTION=" + expected + "\n##NAMES"));
  }
}

}  // namespace
}  // namespace radida::formats
