// Finding and decoding the scans of mzXML files.
#include "mzxml/scan_reader.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace radida::mzxml {
namespace {

using Numbers = std::vector<double>;

// Feeds small mzXML texts to a ScanReader and checks what it finds and what it refuses. Each test
// writes its text to a temporary file through open(); numbers() goes on to decode the peaks of a
// single scan into a flat list. The reader moves the very FileReader that the fixture holds in
// file, so it serves until the next open(), and the tests can see where a read stopped.
class Scans : public testing::Test {
 protected:
  std::optional<ScanReader> open(std::string_view content) {
    file.reset();
    file = platform::FileReader::open(folder.write("run.mzXML", content));
    return ScanReader::open(*file);
  }

  /// Of a file with one scan.
  std::optional<Numbers> numbers(const std::string& count, const std::string& peaks_element) {
    // The scan starts at 7, just behind the seven characters of "<mzXML>".
    const auto peaks =
        open("<mzXML><scan peaksCount='" + count + "'>" + peaks_element).value().read_peaks(7);
    if (!peaks) return std::nullopt;
    Numbers flat;
    for (const Peak peak : *peaks) flat.insert(flat.end(), {peak.mz, peak.intensity});
    return flat;
  }

  // Declared before file, so that the file is closed before its folder goes.
  test::TempFolder folder;
  std::optional<platform::FileReader> file;
};

TEST_F(Scans, OpenOnlyInMzxmlWithoutADocumentType) {
  EXPECT_TRUE(open("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><!-- c --><mzXML>"));
  EXPECT_TRUE(open("<?xml version='1.0' encoding='windows-1252'?><msRun>"));
  for (const auto other :
       {"", "Name: x\n", "<mzML><scan num='1'/>", "<!DOCTYPE mzXML [<!ENTITY a 'b'>]><mzXML>"}) {
    EXPECT_FALSE(open(other)) << other;
  }
}

TEST_F(Scans, AreFoundByTheirTags) {
  // The last start tag straddles the end of the first buffer.
  std::string text =
      "<mzXML><!-- <scan num='0'> --><scan num='1'><scanOrigin/><scan\nnum='2'/></scan>";
  text.resize(4093, ' ');
  text += "<scan num='3'/></mzXML>";
  ScanReader scans = open(text).value();
  // 7 for the root and 23 for the comment give 30; 14 for the first tag and 13 for scanOrigin give
  // 57. Neither the commented scan nor the longer name may count.
  EXPECT_EQ(scans.read_index(UINT64_MAX), (std::vector<std::uint64_t>{30, 57, 4093}));
  // The limit takes in a scan that starts right at it.
  EXPECT_EQ(scans.read_index(57).size(), 2U);
  EXPECT_EQ(scans.read_header(30).number, 1);
  // A header ends where the nested scan begins.
  EXPECT_EQ(file->tell(), 57U);
  EXPECT_FALSE(scans.read_peaks(4093));
  EXPECT_EQ(file->tell(), text.size());
}

TEST_F(Scans, HaveAHeader) {
  const ScanHeader scan =
      open(
          "<mzXML><scan msLevel='3' retentionTime='PT1H2M3.5S' filterLine='a&amp;\xE0&#10;b'>"
          "<nativeScanRef><coordinate name='cycle' value='0'/></nativeScanRef>"
          "<precursorMz precursorCharge='2'> 57.5 </precursorMz><precursorMz>351</precursorMz>"
          "<maldi spotID='A1'/></scan>")
          .value()
          .read_header(7);
  EXPECT_EQ(scan.retention_seconds, 3723.5);
  // The entity is decoded, while the stray byte and the line feed are dropped.
  EXPECT_EQ(scan.filter_line, "a&b");
  // -1 stands for a value that the file does not give, as 0 is a real cycle.
  EXPECT_EQ(std::pair(scan.cycle, scan.period), std::pair(0, -1));
  EXPECT_EQ(std::pair(scan.precursor_mz, scan.precursor_charge), std::pair(57.5, 2));
  EXPECT_EQ(scan.spot, "A1");
}

const std::string kZlib32 =
    "<peaks compressionType='zlib'>eJxzUmFgcDoBxLoMDM4gOgNIezAwAAA2zwQg</peaks>";

TEST_F(Scans, HavePeaksInFourEncodings) {
  for (const std::string& element : std::vector<std::string>{
           "<peaks precision='32'>QiQAAELIAABCLQAA\n  Q8gAAEJoAABDSAAA</peaks>", kZlib32,
           "<peaks precision='64'>"
           "QESAAAAAAABAWQAAAAAAAEBFoAAAAAAAQHkAAAAAAABATQAAAAAAAEBpAAAAAAAA</peaks>",
           "<peaks precision='64' compressionType='zlib'>"
           "eJxzcGlgAAGHSAYI7boAQldC+b5QOhNCAwCIlwSy</peaks>"}) {
    EXPECT_EQ(numbers("3", element), (Numbers{41, 100, 43.25, 400, 58, 200})) << element;
    // The declared count is an upper bound: a huge one must not set the size of the result.
    EXPECT_EQ(numbers("2147483647", element).value().size(), 6U);
  }
}

TEST_F(Scans, WithDamagedPeaksHaveNone) {
  EXPECT_FALSE(numbers("2", kZlib32));
  // In turn: nine bytes where a pair takes eight, no end tag, no base64, an odd precision, an odd
  // content type, and peaks that belong to a nested scan.
  for (const auto element : {"<peaks>QiQAAELIAABC</peaks>", "<peaks>QiQAAELIAAA=",
                             "<peaks>*</peaks>", "<peaks precision='16'>QiQAAELIAAA=</peaks>",
                             "<peaks contentType='m/z'>QiQAAELIAAA=</peaks>",
                             "<scan peaksCount='1'><peaks>QiQAAELIAAA=</peaks>"}) {
    EXPECT_FALSE(numbers("3", element)) << element;
  }
  // (NaN, 1), (50, infinity), (-1, 5), (60, 7)
  EXPECT_EQ(numbers("4", "<peaks>f8AAAD+AAABCSAAAf4AAAL+AAABAoAAAQnAAAEDgAAA=</peaks>"),
            (Numbers{60, 7}));
}

}  // namespace
}  // namespace radida::mzxml
