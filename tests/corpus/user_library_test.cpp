// Real libraries go into a user library whole, and come out again without a trace.
#include "support/user_library.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/text.h"
#include "corpus/main.h"
#include "storage/library/keys/key_search.h"
#include "support/stored_records.h"

namespace radida::test {
namespace {

// Fills a fresh user library with whole corpus files, then compares what it stores with what the
// file reader gives, or deletes it all again. content_of() reduces a record to its catalogue
// number, nominal peaks and peak lines, copying the lines into strings so that two records compare
// by text and not by pointer. The fixture makes the library and a host on it for each test, and
// its read() fetches a stored spectrum by id. expect_spectra_of() relies on the index file that
// adding the same spectrum file has left, so it must follow that call.
auto content_of(const SpectrumRecord& spectrum) {
  const std::span<char*> lines = buffer_of(spectrum.peak_lines, spectrum.peak_lines_count);
  return std::tuple(+spectrum.cas, nominal_peaks_of(spectrum),
                    std::vector<std::string>(lines.begin(), lines.end()));
}

class RealUserLibrary : public testing::Test {
 protected:
  OwnedSpectrum read(std::uint32_t id) {
    OwnedSpectrum spectrum(kAllBuffers);
    EXPECT_EQ(host.read(find_spectrum(host.libraries(), 0, id).value(), *spectrum), RADIDA_OK);
    return spectrum;
  }

  /// Each stored spectrum is the one that the file's reader gives.
  void expect_spectra_of(const std::string& file, std::uint32_t options) {
    const std::string path = corpus().file(file);
    radida_request request{.spectrum_file = path.c_str(), .option_word = options};
    // add_spectrum_file() has left the offsets there.
    const std::string index = read_file(host.user_folder() / "spectra.index");
    // Ids count from 1 in the order of the file, so the id steps along with the lines of the
    // index.
    for (std::uint32_t id = 1; const std::string_view line : split_tokens(index, "\r\n")) {
      OwnedSpectrum written(kAllBuffers);
      request.query = written.get();
      // The offset is the last word of the line; looking for the last space lets names hold spaces
      // of their own.
      copy_bounded(request.text, line.substr(line.rfind(' ') + 1));
      ASSERT_EQ(newsearch(&request, RADIDA_READ_SPECTRUM_AT), RADIDA_OK) << line;
      ASSERT_EQ(content_of(*read(id++)), content_of(*written)) << line;
    }
  }

  // The order of these members matters: the library is made inside the folder and the host opens
  // the library. Destruction runs backwards, so the host goes before its files do.
  TempFolder temp;
  LibraryFolder library = create_user_library(temp / "lib");
  Host host{std::vector{library}};
};

TEST_F(RealUserLibrary, TakesAllEiSpectra) {
  EXPECT_EQ(add_spectrum_file(host, 0, corpus().file("ei-library.msp")), 11368);
  EXPECT_EQ(GetNumberOfEntries(library.folder.c_str()), 11368);
  EXPECT_GT(+read(11368)->num_peaks, 0);
  expect_spectra_of("ei-library.msp", RADIDA_KEEP_SYNONYMS);
}

TEST_F(RealUserLibrary, TakesAllMsMsSpectra) {
  // Used both for adding and for reading the file again, so that the two sides are prepared alike.
  const std::uint32_t options = RADIDA_KEEP_SYNONYMS | RADIDA_ACCURATE_SPECTRUM;
  EXPECT_EQ(add_spectrum_file(host, 0, corpus().file("msms-library.msp"), options), 20000);
  EXPECT_EQ(count_keys(host.libraries(), 0, FileKind::PrecursorIndex), 20000U);
  EXPECT_EQ(count_keys(host.libraries(), 0, FileKind::PeakTextIndex), 20000U);
  EXPECT_GT(+read(20000)->peak_lines_count, 0);
  expect_spectra_of("msms-library.msp", options);
}

TEST_F(RealUserLibrary, DeletingEverySpectrumEmptiesEveryIndex) {
  const std::uint32_t options = RADIDA_KEEP_SYNONYMS | RADIDA_ACCURATE_SPECTRUM;
  int count = add_spectrum_file(host, 0, corpus().file("ei-queries.msp"));
  // Done between the two files, so that the second file and the deletions meet a library whose
  // name sort has been built.
  ASSERT_EQ(host.run(RADIDA_BUILD_NAME_SORT), RADIDA_OK);
  count += add_spectrum_file(host, 0, corpus().file("msms-queries.msp"), options);
  // Ids run on from the first file to the second, so the sum of both counts is the last id.
  for (int id = 1; id <= count; ++id) {
    ASSERT_EQ(edit(host, RADIDA_DELETE_SPECTRUM, 0, *read(id)), RADIDA_OK) << id;
  }
  for (const auto& file : std::filesystem::directory_iterator(temp / "lib")) {
    if (file.path().extension() != ".inu") continue;
    // A size that cannot be told counts as 1, and so as a failure.
    EXPECT_EQ(host.engine().isam.open(file.path().string())->size().value_or(1), 0U) << file;
  }
}

}  // namespace
}  // namespace radida::test
