// MS/MS scores of real spectra against those worked out anew. Each query meets a library spectrum
// of its compound, measured elsewhere, whose peaks were laid onto its own.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>

#include "corpus/libraries.h"
#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "support/host.h"
#include "support/msms_partners.h"

namespace radida::test {
namespace {

// Lines that do not give a peak are left out, so the result may be shorter than the record's list.
std::vector<AccuratePeak> peaks_of(const SpectrumRecord& record) {
  const AccuratePeaks lines(record);
  std::vector<AccuratePeak> peaks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::optional<AccuratePeak> peak = lines.peak(i)) peaks.push_back(*peak);
  }
  return peaks;
}

TEST(RealMsmsScores, AgreeWithThoseWorkedOutAnew) {
  // The transparent comparison lets a string view be looked up without making a string.
  std::map<std::string, std::vector<AccuratePeak>, std::less<>> library;
  auto spectra = formats::SpectrumFile::open(corpus().file("msms-library.msp")).value();
  OwnedSpectrum record(kAllBuffers);
  while (spectra.read_next({}, *record) == formats::Entry::Spectrum) {
    // Keeps the first spectrum of each compound; later ones with the same key block are ignored.
    library.try_emplace(std::string(skeleton_of(*record)), peaks_of(*record));
  }
  std::vector<MsmsCase> cases;
  auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
  while (queries.read_next({}, *record) == formats::Entry::Spectrum) {
    const auto found = library.find(skeleton_of(*record));
    // A query whose compound is not in the library stops the test instead of being passed over.
    ASSERT_NE(found, library.end());
    // A copy, because emplace_back takes its arguments by reference.
    const std::uint32_t precursor = record->precursor_mz;
    cases.emplace_back(peaks_of(*record), precursor, found->second);
  }

  const TempFolder temp;
  const MsmsScoreCheck check = check_msms_scores(cases, temp / "partners");
  fmt::print("{} of {} MS/MS scores differ\n", check.differing, check.compared);
  EXPECT_EQ(check.differing, 0);
  // Agreement means little for code that never ran, so the spectra must also have led through
  // every branch that the check keeps track of.
  EXPECT_THAT(untaken_msms_branches(check), testing::IsEmpty());
}

}  // namespace
}  // namespace radida::test
