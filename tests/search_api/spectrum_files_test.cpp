// The search codes for spectrum files and the query's peaks.
#include <gmock/gmock.h>

#include "base/text.h"
#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"
#include "support/spectrum_content.h"
#include "support/spectrum_file_host.h"

namespace radida::test {
namespace {

using testing::HasSubstr;

// Reads, indexes and writes spectrum files through the search codes, and converts the peaks of a
// query in place. The file tests write small texts to a temporary folder, list the spectra with
// index and fetch them by offset or by number; both ways must give the same name and peaks.
// Abundances are scaled to a base peak of 999 on reading. Further tests cover options, failing
// reads and writes, a callback that calls back in, and retention indexes. The helpers here turn
// one text into its other encodings.
std::string with_cr_lf(std::string_view text) {
  std::string result;
  for (const char c : text) result += c == '\n' ? "\r\n" : std::string(1, c);
  return result;
}

// Puts a zero byte after each character, low byte first, which is right for ASCII text. The caller
// adds the byte order mark.
std::string in_utf16(std::string_view text) {
  std::string result;
  for (const char c : text) result += {c, '\0'};
  return result;
}

const std::string kMsp = "Name: a\nNum Peaks: 3\n41 100; 43.25 400\n58 200\n\n";
const std::string kMassList = "mass intensity %base\n41 100 25\n43 400 100\n58 200 50\n$$$$\n";
// The heights 100, 400 and 200 become 249.75, 999 and 499.5, rounded to 250, 999 and 500, and
// 43.25 counts as 43.
const PeakList kPeaks = {{41, 250}, {43, 999}, {58, 500}};

TEST(SpectrumFiles, GiveTheSameSpectraInEveryFormatByOffsetAndByNumber) {
  const std::string lines = "41 100\n43.25 400\n58 200\n";
  const auto thrice = [](const std::string& entry) { return entry + entry + entry; };
  // Each file holds the same three peaks three times over. A card packs a peak into six digits, so
  // 041100 is 41 with 100, and zeros fill it up to the two digits at the end, 80 columns in all.
  const std::pair<std::string, std::string> files[] = {
      {"a.msp", thrice(kMsp)},
      {"b.msp", with_cr_lf(thrice(kMsp))},
      {"c.msp", "\xFF\xFE" + in_utf16(with_cr_lf(thrice(kMsp)))},
      {"cards", thrice("header\n041100043400058200" + std::string(60, '0') + "01\n")},
      {"a.jdx", thrice("##TITLE=a\n##NPOINTS=3\n##XYDATA=(XY..XY)\n" + lines + "##END=\n")},
      {"scans", "Scan 1\n-\n" + lines + "Scan 2\n-\n" + lines + "Scan 3\n-\n" + lines},
      {"a.pkl", with_cr_lf(thrice("100 5 1\n" + lines + "\n"))},
      {"a.dta", thrice("100 1\n" + lines + "\n")},
      {"a.mgf", thrice("BEGIN IONS\nPEPMASS=100\n" + lines + "END IONS\n")},
      {"a.mzXML", "<mzXML>\n" +
                      thrice("<scan msLevel='1' peaksCount='3'>\n"
                             "<peaks>QiQAAELIAABCLQAAQ8gAAEJoAABDSAAA</peaks></scan>\n") +
                      "</mzXML>\n"},
  };
  const TempFolder folder;
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    SpectrumFileHost host(folder.write(name, content));
    const std::vector<IndexLine> index = host.index();
    ASSERT_EQ(index.size(), 3U);
    for (std::uint32_t n = 0; n < 3; ++n) {
      EXPECT_EQ(host.read_at(index[n].offset), 0);
      EXPECT_EQ(host.record->name, index[n].name);
      EXPECT_EQ(peak_list_of(*host.record), kPeaks);
      EXPECT_EQ(host.read_nth(n), 0);
      EXPECT_EQ(host.record->name, index[n].name);
      EXPECT_EQ(peak_list_of(*host.record), kPeaks);
    }
    // Numbers count from 0, so 3 is one past the last spectrum.
    EXPECT_EQ(host.read_nth(3), -603);
    newsearch(&host.request, RADIDA_LIST_FILE_NAMES);
    EXPECT_EQ(+host.request.file_number, 3U);
  }

  // A mass list can be read at offset 0, but it has no index and cannot be read by number.
  SpectrumFileHost host(folder.write("report", kMassList));
  EXPECT_EQ(host.read_at("0"), 0);
  EXPECT_EQ(peak_list_of(*host.record), kPeaks);
  EXPECT_EQ(host.read_nth(0), 1);
  EXPECT_TRUE(host.index().empty());
}

TEST(SpectrumFiles, JcampBlockWhoseTableHoldsNoPairTakesTheNextTable) {
  const std::string table = "##NPOINTS=1\n##XYDATA=(XY..XY)\n";
  const TempFolder folder;
  SpectrumFileHost host(folder.write(
      "a.jdx", "##TITLE=First\n" + table + "##END=\n##TITLE=Second\n" + table + "77 5\n##END=\n"));
  const std::vector<IndexLine> index = host.index();
  ASSERT_EQ(index.size(), 1U);
  EXPECT_EQ(index[0].name, "Second");
  // The entry starts at the first block, although the name and the peak come from the second.
  // Reading at that offset must skip the empty table in the same way.
  EXPECT_EQ(index[0].offset, "0");
  EXPECT_EQ(host.read_at(index[0].offset), 0);
  EXPECT_EQ(host.record->name, std::string("Second"));
  EXPECT_EQ(peak_list_of(*host.record), (PeakList{{77, 999}}));
}

TEST(SpectrumFiles, ReadsThatFail) {
  const TempFolder folder;
  SpectrumFileHost missing(folder / "missing");
  EXPECT_EQ(missing.read_at("0"), -600);
  EXPECT_EQ(missing.read_nth(0), -600);

  SpectrumFileHost host(folder.write("a.msp", "Name: empty\nName: bad\nNum Peaks: 1\n41 0\n"));
  // The offset must be plain digits, so the leading blank is refused. The next one is a number,
  // but lies far beyond the end of the file.
  EXPECT_EQ(host.read_at(" 0"), -102);
  EXPECT_EQ(host.read_at("99999999999"), -603);
  // "Name: empty" and its line end take 12 bytes, so this offset is the spectrum whose one peak
  // has no abundance.
  EXPECT_EQ(host.read_at("12"), -602);
  EXPECT_EQ(host.read_at("0"), 0);
  // The same read succeeded just before; the threshold alone makes it fail.
  host.request.work.calibration.min_abundance = 1;
  EXPECT_EQ(host.read_at("0"), -602);
}

TEST(SpectrumFiles, AreReadByTheOptionWord) {
  const TempFolder folder;
  const std::string peak = "Num Peaks: 1\n41.123456789 1\n";
  SpectrumFileHost tandem(
      folder.write("a", "Name: a\nSynon: b\nPrecursorMZ: 99.123456789\nRI: 900\n" + peak));
  tandem.request.option_word = RADIDA_KEEP_SYNONYMS | 0x03FF;
  tandem.request.options.ri_options = RADIDA_RI_NON_POLAR;
  // Shifts the nominal peak from 41 to 42, while the accurate peak line keeps its m/z.
  tandem.request.work.calibration.mz_offset = 1;
  ASSERT_EQ(tandem.read_at("0"), 0);
  EXPECT_EQ(tag_strings_of(*tandem.record), (Strings{"b", "$:0499.12", "$:29n=900"}));
  EXPECT_EQ(peak_lines_of(*tandem.record), Strings{"41.1234568\t999.00"});
  EXPECT_EQ(peak_list_of(*tandem.record), (PeakList{{42, 999}}));

  SpectrumFileHost single(folder.write("b", "Name: a\nSynon: b\n" + peak));
  // With both kinds asked for, the in-source tag is the one given. The synonym is dropped because
  // its option is not set.
  single.request.option_word = RADIDA_IN_SOURCE_SPECTRUM | RADIDA_ACCURATE_SPECTRUM | 0x020000;
  ASSERT_EQ(single.read_at("0"), 0);
  EXPECT_EQ(tag_strings_of(*single.record), Strings{"$:00in-source"});
  EXPECT_EQ(peak_lines_of(*single.record), Strings{"41.1\t999.00"});
}

/// What a host sees when it calls back in.
struct Reentry {
  // Static because the callback is a plain function that gets nothing but the progress message.
  static inline std::vector<std::int32_t> answers;

  static void callback(radida_progress* message) {
    radida_request nested{};
    // A braced list is evaluated from left to right, so nested.result is read after the second
    // entry has stored its -15 there. Asking whether a search is running is answered even now, and
    // without a request.
    answers = {static_cast<std::int32_t>(message->tag), newsearch(nullptr, RADIDA_IS_RUNNING),
               newsearch(&nested, RADIDA_PEAKS_FROM_TEXTS),
               newsearch_CLI(&nested, RADIDA_PEAKS_FROM_TEXTS), nested.result};
  }
};

TEST(SpectrumFiles, ACallbackFindsTheLibraryBusy) {
  const TempFolder folder;
  SpectrumFileHost host(folder.write("a.msp", kMsp + kMsp));
  host.request.progress_callback = Reentry::callback;
  host.request.work.words.progress_tag = 77;
  for (const auto entry : {newsearch, newsearch_CLI}) {
    // Cleared so that the answers from the first entry cannot pass for those of the second.
    Reentry::answers.clear();
    host.request.result = 5;
    EXPECT_EQ(entry(&host.request, RADIDA_INDEX_FILE), 5);  // success leaves the result alone
    EXPECT_EQ(+host.request.file_number, 2U);
    EXPECT_THAT(Reentry::answers, testing::ElementsAre(77, 1, -15, -15, -15));
    // The busy state must end with the call, or later requests would be refused.
    EXPECT_EQ(entry(nullptr, RADIDA_IS_RUNNING), 0);
  }
}

TEST(SpectrumFiles, AreAppendedToOrTheWriterSaysNo) {
  const TempFolder folder;
  for (const std::uint32_t code : {RADIDA_WRITE_MSP, RADIDA_WRITE_JCAMP}) {
    SpectrumFileHost host(folder / std::to_string(code));
    set_peak_list(*host.record, kPeaks);
    radida_request request{.query = host.record.get()};
    const auto write_to = [&](const std::string& path) {
      // The request borrows the characters of path, which last until the call returns.
      request.output_file = path.c_str();
      return newsearch(&request, code);
    };
    EXPECT_EQ(write_to(host.path), 0);
    EXPECT_EQ(write_to(host.path), 0);
    EXPECT_EQ(write_to(folder / "no/such"), 1);
    // On Linux this device opens normally and fails when data is written, so the writer has to
    // notice errors after opening.
    EXPECT_EQ(write_to("/dev/full"), 1);
    // The writer refuses this count, and the index below still shows just the two spectra written
    // before.
    host.record->num_peaks = 801;
    EXPECT_EQ(write_to(host.path), 1);
    EXPECT_EQ(host.index().size(), 2U);
  }
}

TEST(SpectrumFiles, GetTheRetentionIndexOfTheChosenColumn) {
  const TempFolder folder;
  const std::string path = folder / "a.jdx";
  OwnedSpectrum record;
  add_ri_slot(record->ri, RiType::SemiStandardNonPolar, PackedRi{900, 0, 1}.word());
  add_ri_slot(record->ri, RiType::StandardPolar, PackedRi{1400, 0, 1}.word());
  radida_request request{.query = record.get(), .output_file = path.c_str()};
  // Both columns have a value, 900 and 1400; the option picks the polar one for the file. The tag
  // text further down lists both whatever the option says.
  request.options.ri_options = RADIDA_RI_POLAR | RADIDA_RI_PENALTY;
  ASSERT_EQ(newsearch(&request, RADIDA_WRITE_JCAMP), 0);
  EXPECT_THAT(read_file(path), HasSubstr("INDEX=1400"));

  EXPECT_EQ(newsearch(&request, RADIDA_RI_TAG_TEXT), 0);
  EXPECT_STREQ(request.text, "$:29SemiStdNP=900 StdPolar=1400");
  // Switches the column names in the tag to single letters.
  request.option_word = 1;
  newsearch(&request, RADIDA_RI_TAG_TEXT);
  EXPECT_STREQ(request.text, "$:29s=900 p=1400");
}

TEST(QueryPeaks, AreConvertedInPlace) {
  radida_request request{};
  // The failures come in steps: first no query at all, then a query without any peaks.
  EXPECT_EQ(newsearch(&request, RADIDA_PEAKS_FROM_TEXTS), 1);
  OwnedSpectrum record(kAllBuffers);
  request.query = record.get();
  EXPECT_EQ(newsearch(&request, RADIDA_PEAKS_FROM_TEXTS), 1);
  EXPECT_EQ(newsearch(&request, RADIDA_SCALE_PEAKS), 1);
  EXPECT_EQ(newsearch(&request, RADIDA_NORMALIZE_PEAK_TEXTS), -14);

  set_peak_lines(*record, {"50 4", "41.2 1"});
  EXPECT_EQ(newsearch(&request, RADIDA_NORMALIZE_PEAK_TEXTS), 0);
  // The lines come back sorted by m/z and scaled: 1 / 4 * 999 = 249.75.
  EXPECT_EQ(peak_lines_of(*record), (Strings{"41.2\t249.75", "50\t999.00"}));

  set_peak_lines(*record, {"50 4", "41.2 1", "40.9 1"});
  append_tag(*record, "$:03[M+2H]2+");
  EXPECT_EQ(newsearch(&request, RADIDA_ANNOTATE_PEPTIDE), 0);
  EXPECT_EQ(record->charge, 2);
  EXPECT_EQ(peak_lines_of(*record), (Strings{"40.9\t249.75", "41.2\t249.75", "50\t999.00"}));
  // 40.9 and 41.2 both round to 41. Option word 0 gives the height of a single peak, 250, and 1
  // gives the sum, 499.5 rounded to 500. The peak lines remain in the record, so both passes start
  // from the same texts.
  for (const auto& [option_word, abundance] : {std::pair(0U, 250U), {1U, 500U}}) {
    request.option_word = option_word;
    EXPECT_EQ(newsearch(&request, RADIDA_PEAKS_FROM_TEXTS), 0);
    EXPECT_EQ(peak_list_of(*record), (PeakList{{41, abundance}, {50, 999}}));
  }
  EXPECT_EQ(newsearch(&request, RADIDA_SCALE_PEAKS), 0);
}

}  // namespace
}  // namespace radida::test
