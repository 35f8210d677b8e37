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

/// A number from 0 up to 1, in so many steps.
double share(std::minstd_rand& draw, std::uint32_t steps) {
  return static_cast<double>(draw() % steps) / steps;
}

/// Peaks on a grid wide enough that none of them shares a window, with intensities over five
/// orders of magnitude so that the noise class is reached as well.
std::vector<AccuratePeak> drawn_peaks(std::minstd_rand& draw, double first, std::size_t count) {
  std::vector<AccuratePeak> peaks;
  for (std::size_t i = 0; i < count; ++i) {
    const double mz = first + 2.0 * std::floor(600 * share(draw, 600)) + 0.9 * share(draw, 900);
    peaks.push_back({mz, std::round(std::pow(10.0, 5 * share(draw, 500)) * 100) / 100});
  }
  std::ranges::sort(peaks, {}, &AccuratePeak::mz);
  return peaks;
}

TEST(MsmsScores, AgreeWithThoseWorkedOutAnew) {
  std::minstd_rand draw(18);
  std::vector<MsmsCase> cases;
  for (int i = 0; i < 300; ++i) {
    const std::vector<AccuratePeak> query = spread_out(drawn_peaks(draw, 60.0, 2 + draw() % 40));
    // The library keeps some of the query's peaks at other heights and has some of its own. A few
    // heights change a thousandfold, which the evening-out of the lesser pairs feels most. Now and
    // then the library shares no peak at all.
    std::vector<AccuratePeak> library = drawn_peaks(draw, 61.0, draw() % 20);
    for (const AccuratePeak& peak : query) {
      if (i % 50 == 0 || draw() % 3 == 0) continue;
      const double change = draw() % 5 == 0 ? std::pow(10.0, 6 * share(draw, 600) - 3)
                                            : std::pow(2.0, 4 * share(draw, 400) - 2);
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

/// Three pairs lead by little or much; the lesser pairs have far more in the library than in the
/// query, so that how stiffly they are evened out shows in the scores.
TEST(MsmsScores, FollowTheEveningOutOfLesserPairs) {
  std::minstd_rand draw(18);
  std::vector<MsmsCase> cases;
  for (int i = 0; i < 2000; ++i) {
    std::vector<AccuratePeak> query;
    std::vector<AccuratePeak> library;
    double height = 1000;
    for (const double mz : {100.0, 200.0, 300.0}) {
      query.push_back({mz, height});
      library.push_back({mz, height});
      height /= std::pow(2.0, 1.5 * share(draw, 1000));
    }
    for (double mz = 400; mz < 2400; mz += 100) {
      const double intensity = 20 + 80 * share(draw, 1000);
      const double excess = std::pow(10.0, 0.7 + 2.3 * share(draw, 1000));
      query.push_back({mz, intensity / excess});
      library.push_back({mz, intensity});
    }
    cases.emplace_back(query, dbl_to_packed_f32(1500.5), library);
  }
  const TempFolder temp;
  const MsmsScoreCheck check = check_msms_scores(cases, temp / "partners");
  EXPECT_EQ(check.differing, 0);
  EXPECT_TRUE(check.branches.contains("stiffness from the lead"));
}

}  // namespace
}  // namespace radida::test
