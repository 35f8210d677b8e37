// Real spectrum files: every spectrum is listed, and is the same by offset and by number.
#include <gtest/gtest.h>

#include "base/text.h"
#include "corpus/main.h"
#include "formats/msp_writer.h"
#include "formats/spectrum_file.h"
#include "support/host.h"
#include "support/spectrum_content.h"
#include "support/spectrum_file_host.h"

namespace radida::test {
namespace {

// Runs the spectrum file readers over real files of several formats and checks what they list and
// return. The table pairs each file with the number of spectra that its index must hold, and the
// first test walks it, reading entries back by offset and by number through a SpectrumFileHost.
// The other tests look at scans without any intensity, at the base peaks of mzXML scans and at a
// round trip through the MSP writer. A host keeps one record that each read fills again, so
// results must be taken from it before the next read.
constexpr std::pair<std::string_view, std::size_t> kFiles[] = {
    {"ei-library.msp", 11368},
    {"ei-queries.msp", 750},
    {"msms-library.msp", 20000},
    {"msms-queries.msp", 750},
    {"files/peptides-prosit.msp", 99},
    {"files/peptides-ms2pip.msp", 9},
    {"files/peptides-pdeep.msp", 5},
    {"files/plain32-indexed.mzXML", 2},
    {"files/plain32-v2-indexed.mzXML", 2},
    {"files/plain64-indexed.mzXML", 2},
    {"files/plain64-ms3.mzXML", 227 - 8},  // less the scans without peaks
    {"files/zlib64-toy.mzXML", 1},
    {"files/clusters.mgf", 100},
    {"files/custom-tags.mgf", 8},  // a ninth "BEGIN IONS" stands in a comment
    {"files/pride-title.mgf", 2},
    {"files/1a.270.2.1997.1997.2.dta", 1},
    {"files/1a.272.2.0817.0817.2.dta", 1},
    {"files/1a.276.2.1841.1841.2.dta", 1},
    {"files/110208A.0717.0873.1.pkl", 1},
    {"files/110208A.1690.1690.0.pkl", 1},
    {"files/multi.pkl", 3},
    {"files/peak-table.jdx", 1},
    {"files/ntuples.jdx", 0},  // its pages are DATA TABLEs, which are not read
};

TEST(SpectrumFiles, AreReadWhole) {
  for (const auto& [name, count] : kFiles) {
    SCOPED_TRACE(name);
    SpectrumFileHost host(corpus().file(name));
    const std::vector<IndexLine> index = host.index();
    EXPECT_EQ(index.size(), count);
    // Short files are compared at every spectrum, long ones at seven or eight places: 750 / 7 =
    // 107 picks 0, 107 and so on up to 749. A count of 0 must not reach the division's result as a
    // stride, and takes 1.
    const std::size_t stride = count <= 250 ? 1 : count / 7;
    for (std::uint32_t n = 0; n < index.size(); ++n) {
      ASSERT_EQ(host.read_at(index[n].offset), 0) << n;
      ASSERT_EQ(host.record->name, index[n].name);
      if (n % stride != 0) continue;
      // Taken before read_nth(), which fills the same record. The read by offset and the check of
      // the name above run for all entries; this second read is the part that the stride thins
      // out.
      const auto by_offset = std::pair(peak_list_of(*host.record), peak_lines_of(*host.record));
      ASSERT_EQ(host.read_nth(n), 0);
      ASSERT_EQ(std::pair(peak_list_of(*host.record), peak_lines_of(*host.record)), by_offset) << n;
    }
  }
}

TEST(SpectrumFiles, ScansWhoseIntensitiesAreAllZeroAreListedButHaveNoPeaks) {
  SpectrumFileHost host(corpus().file("files/zlib32-indexed.mzXML"));
  const std::vector<IndexLine> index = host.index();
  ASSERT_EQ(index.size(), 2U);
  // The scan keeps its place in the index, and its name is filled in although the read reports
  // that there are no peaks.
  EXPECT_EQ(host.read_at(index[1].offset), RADIDA_E_NO_PEAKS);
  EXPECT_STREQ(host.record->name, "ms2 Scan:2 RT:5.945 CE:35.00");
}

TEST(SpectrumFiles, MzxmlBasePeaksAreThoseThatTheFilesState) {
  const std::pair<std::string_view, std::uint32_t> first_scans[] = {
      {"files/plain32-indexed.mzXML", 321},
      {"files/plain32-v2-indexed.mzXML", 445},
      {"files/plain64-indexed.mzXML", 212},
  };
  for (const auto& [name, base_peak] : first_scans) {
    SpectrumFileHost host(corpus().file(name));
    // A threshold at the full height of the largest peak leaves that peak alone, so the whole list
    // is one peak of 999 at the base peak's m/z.
    host.request.work.calibration.relative_threshold = 1.0;
    ASSERT_EQ(host.read_nth(0), 0);
    EXPECT_EQ(peak_list_of(*host.record), (PeakList{{base_peak, 999}})) << name;
  }
}

TEST(SpectrumFiles, SurviveBeingWrittenAsMsp) {
  const TempFolder folder;
  const formats::ReadOptions options{.keep_synonyms = true};
  const auto rewritten = [&](const std::string& path) {
    formats::SpectrumFile file = formats::SpectrumFile::open(path).value();
    OwnedSpectrum record(kAllBuffers);
    std::string text;
    while (file.read_next(options, *record) != formats::Entry::None) {
      text += formats::msp_text(*record, {});
    }
    return text;
  };
  for (const auto name : {"ei-queries.msp", "msms-queries.msp", "files/peptides-prosit.msp"}) {
    // The source itself is not compared, as its layout may differ from the writer's. What must
    // hold is that the written text, read and written once more, comes out the same.
    const std::string once = rewritten(corpus().file(name));
    const std::string twice = rewritten(folder.write("once.msp", once));
    const auto lines = split_tokens(once, "\n");
    const auto again = split_tokens(twice, "\n");
    // Equal counts keep again[i] within range in the loop below.
    ASSERT_EQ(lines.size(), again.size()) << name;
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], again[i]) << name;
  }
}

}  // namespace
}  // namespace radida::test
