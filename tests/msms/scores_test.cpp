// Scores of made-up MS/MS spectra against those worked out anew, over every way through the damping
// and the combined probability.
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "storage/spectrum/stored_number.h"
#include "support/msms_partners.h"
#include "support/temp_folder.h"

namespace radida::test {
namespace {

/// Peaks on a grid wide enough that none of them shares a window, with intensities over five
/// orders of magnitude so that the noise class is reached as well.
std::vector<AccuratePeak> drawn_peaks(std::minstd_rand& draw, double first, std::size_t count) {
  const auto share = [&](std::uint32_t steps) {
    return static_cast<double>(draw() % steps) / steps;
  };
  std::vector<AccuratePeak> peaks;
  for (std::size_t i = 0; i < count; ++i) {
    const double mz = first + 2.0 * std::floor(600 * share(600)) + 0.9 * share(900);
    peaks.push_back({mz, std::round(std::pow(10.0, 5 * share(500)) * 100) / 100});
  }
  std::ranges::sort(peaks, {}, &AccuratePeak::mz);
  return peaks;
}

TEST(MsmsScores, AgreeWithThoseWorkedOutAnew) {
  std::minstd_rand draw(18);
  std::vector<MsmsCase> cases;
  for (int i = 0; i < 300; ++i) {
    const std::vector<AccuratePeak> query = spread_out(drawn_peaks(draw, 60.0, 2 + draw() % 40));
    // The library keeps some of the query's peaks at other heights and has some of its own.
    std::vector<AccuratePeak> library = drawn_peaks(draw, 61.0, draw() % 20);
    for (const AccuratePeak& peak : query) {
      if (draw() % 3 == 0) continue;
      const double change = std::pow(2.0, static_cast<double>(draw() % 400) / 100 - 2);
      library.push_back({peak.mz, peak.intensity * change});
    }
    cases.emplace_back(query, dbl_to_packed_f32(1300.5), library);
  }
  const TempFolder temp;
  const MsmsScoreCheck check = check_msms_scores(cases, temp / "partners");
  EXPECT_EQ(check.differing, 0);
  EXPECT_GT(check.compared, 1000);
  EXPECT_THAT(untaken_msms_branches(check), testing::IsEmpty());
}

}  // namespace
}  // namespace radida::test
