// MS/MS searches of real spectra, each measured by another laboratory than the library's.
#include <gtest/gtest.h>

#include <iostream>

#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/tag_area.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

/// The first block of the InChIKey, which stereoisomers share.
std::string_view skeleton_of(const SpectrumRecord& record) {
  return find_tag(record, Tag::InchiKey).value_or("").substr(0, 14);
}

/// Each spectrum is named by its skeleton.
LibraryFolder write_msms_library(const std::string& folder) {
  auto file = formats::SpectrumFile::open(corpus().file("msms-library.msp")).value();
  LibraryWriter writer(folder, LibraryKind::User);
  OwnedSpectrum record(kAllBuffers);
  for (std::uint32_t id = 1; file.read_next({}, *record) == formats::Entry::Spectrum; ++id) {
    StoredSpectrum stored{.id = id,
                          .name = std::string(skeleton_of(*record)),
                          .peaks = nominal_peaks_of(*record),
                          .precursor_mz = record->precursor_mz};
    const AccuratePeaks lines(*record);
    for (std::size_t i = 0; i < lines.size(); ++i) stored.peak_text.append(lines.line(i)) += '\n';
    writer.add(stored);
  }
  return writer.finish();
}

/// In percent of the queries.
double top_hit_accuracy(const Host& host, const radida_search_options& options) {
  auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
  SearchCall call(host, 'E', OwnedSpectrum(kAllBuffers));
  int total = 0;
  int right = 0;
  for (; queries.read_next({}, *call.query) == formats::Entry::Spectrum; ++total) {
    call.request.options = options;
    call.request.count = 0;
    EXPECT_EQ(call.run_one_pass(), RADIDA_OK);
    if (call.request.count > 0 && call.names().front() == skeleton_of(*call.query)) ++right;
  }
  EXPECT_EQ(total, 750);
  return 100.0 * right / total;
}

TEST(MsmsAccuracy, FindsTheCompoundWithinThePrecursorWindow) {
  const TempFolder folder;
  const Host host(std::vector{write_msms_library(folder / "msms")});
  const struct {
    const char* name;
    std::uint8_t dynamic_programming;
    std::uint8_t prefilter_code;
    double least;
  } runs[] = {{"greedy", 0, 2, 90.0},
              {"dynamic programming", 1, 2, 90.0},
              {"greedy, with the usual prefilter", 0, 0, 85.0}};
  for (const auto& run : runs) {
    const double accuracy = top_hit_accuracy(
        host, {.search_letter = RADIDA_MSMS,
               .min_mz = 1,
               .msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM,
               .precursor_tolerance = 2000,
               .product_tolerance = 1,
               .precursor_mode = RADIDA_PRECURSOR_ONE_PASS | RADIDA_PRECURSOR_WINDOW,
               .dynamic_programming = run.dynamic_programming,
               .prefilter_code = run.prefilter_code});
    std::cout << run.name << ": " << accuracy << " % right at the top\n";
    EXPECT_GE(accuracy, run.least) << run.name;
  }
}

}  // namespace
}  // namespace radida::test
