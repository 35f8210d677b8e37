// Peptide comparisons whose ion matching is plain to see, judged by a search and by the second
// computation.
#include "support/peptide_partners.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

std::vector<NominalPeak> nominal_of(const std::vector<LabelledPeak>& peaks) {
  std::map<std::uint32_t, double> sums;
  double largest = 0;
  for (const LabelledPeak& peak : peaks) {
    double& sum = sums[static_cast<std::uint32_t>(std::floor(peak.mz + 0.5))];
    sum += peak.intensity;
    largest = std::max(largest, sum);
  }
  std::vector<NominalPeak> nominal;
  for (const auto& [mz, sum] : sums) {
    nominal.push_back({mz, std::max(1U, static_cast<std::uint32_t>(999 * sum / largest))});
  }
  return nominal;
}

std::vector<LabelledPeak> unlabelled(const std::vector<reference::QueryPeak>& peaks) {
  std::vector<LabelledPeak> plain;
  for (const reference::QueryPeak& peak : peaks) plain.push_back({peak.mz, peak.intensity});
  return plain;
}

std::vector<std::string> lines_of(const std::vector<LabelledPeak>& peaks) {
  std::vector<std::string> lines;
  for (const LabelledPeak& peak : peaks) {
    lines.push_back(peak.label.empty()
                        ? fmt::format("{}\t{}", peak.mz, peak.intensity)
                        : fmt::format("{}\t{}\t{}", peak.mz, peak.intensity, peak.label));
  }
  return lines;
}

LibraryFolder write_library(const std::vector<PeptideCase>& cases, const std::string& folder) {
  LibraryWriter writer(folder, LibraryKind::User);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const PeptideCase& c = cases[i];
    StoredSpectrum stored{.id = static_cast<std::uint32_t>(i + 1),
                          .name = c.name,
                          .mw = c.mw,
                          .peaks = nominal_of(c.library),
                          .precursor_mz = dbl_to_packed_f32(c.precursor_mz)};
    for (const std::string& line : lines_of(c.library)) stored.peak_text.append(line) += '\n';
    writer.add(stored);
  }
  return writer.finish();
}

int length_of(const std::string& name) { return static_cast<int>(name.find('/')); }

struct Hit {
  float log_evalue = 0;
  float log_odds = 0;
  bool listed = false;
};

Hit search(const Host& host, const Locator& library, const PeptideCase& c, bool evalue_scoring) {
  const std::vector<LabelledPeak> peaks = unlabelled(c.query);
  OwnedSpectrum query = make_spectrum(
      {.name = "query", .peaks = nominal_of(peaks), .accurate_peaks = lines_of(peaks)});
  query->precursor_mz = dbl_to_packed_f32(c.precursor_mz);
  SearchCall call(host, RADIDA_MSMS, std::move(query));
  call.request.options = {.search_letter = RADIDA_MSMS,
                          .min_mz = 1,
                          .product_tolerance = 1,
                          .col_tf_query = 1,
                          .col_evalue = 1,
                          .evalue_scoring = evalue_scoring ? std::uint8_t{1} : std::uint8_t{0},
                          .prefilter_code = 2};
  EXPECT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
  EXPECT_EQ(call.run(RADIDA_COMPARE, {library}), RADIDA_OK);
  if (call.request.count != 1) return {};
  return {call.column("E-Omssa").at(0), call.column("T/F-qry").at(0), true};
}

/// The score behind a "T/F-qry" value, whose odds grow tenfold for so many points of score.
double score_of(float log_odds, bool evalue_scoring) {
  const double slope = evalue_scoring ? 0.0609 : 0.0801;
  const double offset = evalue_scoring ? -1.164 : -0.72331;
  return (log_odds - std::log10(0.5) - offset) / slope;
}

/// The query peaks that the statistic ranks: those of no intensity are not even binned.
std::vector<reference::QueryPeak> ranked_peaks(const std::vector<reference::QueryPeak>& query) {
  constexpr double kLeastIntensity = 1e-6;
  std::vector<reference::QueryPeak> ranked;
  for (const reference::QueryPeak& peak : query) {
    if (peak.intensity >= kLeastIntensity) ranked.push_back(peak);
  }
  return ranked;
}

double odds_of(double percent) { return percent / (100 - percent); }

}  // namespace

PeptideCheck check_peptide_evalues(const std::vector<PeptideCase>& cases,
                                   const std::string& folder) {
  const Host host({write_library(cases, folder)});
  const std::vector<Locator> library = all_spectra(host);
  PeptideCheck check;
  constexpr int kShown = 5;
  // Far from 0 and 100, where the shown odds are clamped, a score keeps enough digits.
  constexpr double kLowest = 1;
  constexpr double kHighest = 99;
  for (std::size_t i = 0; i < cases.size() && check.differing < kShown; ++i) {
    const PeptideCase& c = cases[i];
    const reference::PeptideMatch match{.peaks = ranked_peaks(c.query),
                                        .length = length_of(c.name),
                                        .mass = static_cast<double>(c.mw)};
    const double p = reference::match_probability(match);
    const Hit with = search(host, library[i], c, true);
    const Hit without = search(host, library[i], c, false);
    if (!with.listed || !without.listed) {
      ADD_FAILURE() << c.name << " is not listed";
      ++check.differing;
      continue;
    }
    ++check.compared;
    const double wanted = reference::log_evalue(match);
    if (std::abs(with.log_evalue - wanted) > 1e-5 * std::max(1.0, std::abs(wanted))) {
      if (++check.differing <= kShown) {
        ADD_FAILURE() << c.name << ": E-Omssa " << with.log_evalue << " where " << wanted;
      }
      continue;
    }
    const double plain = score_of(without.log_odds, false);
    const double blended = score_of(with.log_odds, true);
    if (plain < kLowest || plain > kHighest || blended < kLowest || blended > kHighest) continue;
    // The factor multiplies the odds of the replicate score, whatever the match factor.
    ++check.factors_compared;
    const double factor = odds_of(blended) / odds_of(plain);
    const double wanted_factor = reference::replicate_factor(p);
    if (std::abs(factor / wanted_factor - 1) > 1e-4 && ++check.differing <= kShown) {
      ADD_FAILURE() << c.name << ": score " << plain << " became " << blended << ", a factor of "
                    << factor << " on its odds where " << wanted_factor;
    }
  }
  return check;
}

}  // namespace radida::test
