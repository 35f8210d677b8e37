// The match probability of peptide comparisons, and the factor that it puts on their scores,
// against those worked out anew.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <string_view>

#include "support/peptide_partners.h"
#include "support/temp_folder.h"

namespace radida::test {
namespace {

using reference::QueryPeak;
using reference::Series;

constexpr double kProton = 1.007276;
constexpr double kWater = 18.010565;
/// Query peaks keep this far apart, and those on no ion this far from every library peak (m/z).
constexpr double kApart = 1.6;
constexpr double kAway = 3.0;

double residue_mass(char residue) {
  switch (residue) {
    case 'G':
      return 57.02146;
    case 'A':
      return 71.03711;
    case 'S':
      return 87.03203;
    case 'P':
      return 97.05276;
    case 'V':
      return 99.06841;
    case 'T':
      return 101.04768;
    case 'L':
      return 113.08406;
    case 'N':
      return 114.04293;
    case 'D':
      return 115.02694;
    case 'K':
      return 128.09496;
    case 'E':
      return 129.04259;
    case 'F':
      return 147.06841;
    case 'R':
      return 156.10111;
    case 'Y':
      return 163.06333;
    default:
      return 0;
  }
}

struct Ion {
  double mz;
  std::string label;
  Series series;
};

/// A whole number below `count`.
std::uint32_t below(std::minstd_rand& draw, std::uint32_t count) {
  return static_cast<std::uint32_t>(draw() % count);
}

bool near_any(const std::vector<double>& mzs, double mz, double distance) {
  return std::ranges::any_of(mzs, [&](double other) { return std::abs(other - mz) < distance; });
}

/// The singly charged b and y ions short of the whole peptide, without any two that crowd together.
std::vector<Ion> ions_of(std::string_view sequence) {
  std::vector<Ion> ions;
  double b = kProton;
  double y = kWater + kProton;
  const std::size_t length = sequence.size();
  for (std::size_t i = 1; i < length; ++i) {
    b += residue_mass(sequence[i - 1]);
    y += residue_mass(sequence[length - i]);
    ions.push_back({std::round(b * 1e4) / 1e4, fmt::format("b{}/0.0", i), Series::B});
    ions.push_back({std::round(y * 1e4) / 1e4, fmt::format("y{}/0.0", i), Series::Y});
  }
  std::vector<Ion> apart;
  for (const Ion& ion : ions) {
    const auto crowded = std::ranges::count_if(
        ions, [&](const Ion& other) { return std::abs(other.mz - ion.mz) < kAway; });
    if (crowded == 1) apart.push_back(ion);
  }
  std::ranges::sort(apart, {}, &Ion::mz);
  return apart;
}

/// Whole intensities from a small range, so that matched and other peaks often tie.
double drawn_intensity(std::minstd_rand& draw) {
  switch (below(draw, 8)) {
    case 0:
      return 0.3;  // rounds to nothing but still counts as matched
    case 1:
      return static_cast<double>(below(draw, 20));
    default:
      return static_cast<double>(below(draw, 2000)) + (below(draw, 2) == 0 ? 0.5 : 0.25);
  }
}

PeptideCase drawn_case(std::minstd_rand& draw, std::string_view sequence, int charge) {
  double mass = kWater;
  for (const char residue : sequence) mass += residue_mass(residue);
  PeptideCase c{.name = fmt::format("{}/{}", sequence, charge),
                .mw = static_cast<std::uint16_t>(std::lround(mass)),
                .precursor_mz = (mass + charge * kProton) / charge};
  const std::vector<Ion> ions = ions_of(sequence);
  std::vector<double> library_mzs;
  for (const Ion& ion : ions) {
    c.library.push_back({ion.mz, 10.0 + static_cast<double>(below(draw, 990)), ion.label});
    library_mzs.push_back(ion.mz);
  }
  // Each ion is met with a chance that changes from case to case, from none to all.
  const std::uint32_t share = below(draw, 11);
  std::vector<double> taken;
  for (const Ion& ion : ions) {
    if (below(draw, 10) >= share) continue;
    const int position = std::stoi(ion.label.substr(1)) - 1;
    c.query.push_back({ion.mz, drawn_intensity(draw), ion.series, position});
    taken.push_back(ion.mz);
  }
  // A comparison lists a hit only when some peak of weight is matched.
  constexpr double kStrong = 1000;
  if (std::ranges::none_of(c.query, [&](const QueryPeak& peak) { return peak.intensity >= 100; })) {
    for (const Ion& ion : ions) {
      if (near_any(taken, ion.mz, kApart)) continue;
      c.query.push_back({ion.mz, kStrong, ion.series, std::stoi(ion.label.substr(1)) - 1});
      taken.push_back(ion.mz);
      break;
    }
  }
  const double low = ions.front().mz;
  const std::uint32_t others = below(draw, 4) == 0 ? 0 : below(draw, 60);
  for (std::uint32_t i = 0; i < others; ++i) {
    const double mz = low + std::floor((mass - low) * below(draw, 10000) / 10000) + 0.4;
    if (near_any(library_mzs, mz, kAway) || near_any(taken, mz, kApart)) continue;
    c.query.push_back({mz, drawn_intensity(draw)});
    taken.push_back(mz);
  }
  std::ranges::sort(c.query, {}, &QueryPeak::mz);
  return c;
}

TEST(PeptideEvalue, AgreesWithThatWorkedOutAnew) {
  constexpr std::string_view kSequences[] = {"PEPTIDEK",           "GASPVTLNDK",
                                             "YFREDLKTANSVGR",     "LLNDAVSKGEYTFPR",
                                             "DEFGYKTLSPAVNNLRGK", "AVGLTSDFYRPEKNLDASGTKR"};
  std::minstd_rand draw(142);
  std::vector<PeptideCase> cases;
  for (int i = 0; i < 240; ++i) {
    cases.push_back(drawn_case(draw, kSequences[i % std::size(kSequences)], 1 + i % 3));
  }
  const TempFolder temp;
  const PeptideCheck check = check_peptide_evalues(cases, temp / "peptides");
  EXPECT_EQ(check.differing, 0);
  EXPECT_EQ(check.compared, 240);
  EXPECT_GT(check.factors_compared, 100);
}

}  // namespace
}  // namespace radida::test
