// Peptide comparisons whose ion matching is plain to see, judged by a search and by the second
// computation.
#include "support/peptide_partners.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using reference::QueryPeak;
using reference::Series;

/// Query peaks keep this far apart, and those on no ion this far from every library peak (m/z).
constexpr double kApart = 1.6;
constexpr double kAway = 3.0;

int length_of(const std::string& name) { return static_cast<int>(name.find('/')); }

/// A number from 0 up to 1.
double share_of(std::minstd_rand& draw) { return static_cast<double>(draw() % 1000) / 1000; }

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
                          .min_mz = c.min_mz,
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

/// The query peaks that the statistic ranks: those of no intensity are not even binned, and those
/// below the search's range are not looked at.
std::vector<reference::QueryPeak> ranked_peaks(const PeptideCase& c) {
  constexpr double kLeastIntensity = 1e-6;
  std::vector<reference::QueryPeak> ranked;
  for (const reference::QueryPeak& peak : c.query) {
    if (peak.intensity >= kLeastIntensity && peak.mz >= c.min_mz) ranked.push_back(peak);
  }
  return ranked;
}

double odds_of(double percent) { return percent / (100 - percent); }

/// A whole number below `count`.
std::uint32_t below(std::minstd_rand& draw, std::uint32_t count) {
  return static_cast<std::uint32_t>(draw() % count);
}

bool near_any(const std::vector<double>& mzs, double mz, double distance) {
  return std::ranges::any_of(mzs, [&](double other) { return std::abs(other - mz) < distance; });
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

bool has_strong_match(const PeptideCase& c) {
  constexpr double kWeighty = 100;
  return std::ranges::any_of(c.query, [](const QueryPeak& peak) {
    return peak.series != Series::None && peak.intensity >= kWeighty;
  });
}

/// The series and 0-based position of an ion that its label names, when the ion is one of
/// those that the statistic counts.
std::optional<std::pair<Series, int>> ion_of(std::string_view label, int length) {
  if (label.size() < 2 || (label[0] != 'y' && label[0] != 'b')) return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(label.data() + 1, label.data() + label.size(), number);
  if (error != std::errc{} || number < 1 || number >= length ||
      (end != label.end() && *end != '/')) {
    return std::nullopt;
  }
  return std::pair{label[0] == 'y' ? Series::Y : Series::B, number - 1};
}

}  // namespace

PeptideCase drawn_query(std::minstd_rand& draw, std::string name, double mass, double precursor_mz,
                        std::vector<LabelledPeak> library) {
  const int length = length_of(name);
  PeptideCase c{.name = std::move(name),
                .mw = static_cast<std::uint16_t>(std::lround(mass)),
                .precursor_mz = precursor_mz,
                .library = std::move(library)};
  std::vector<double> library_mzs;
  for (const LabelledPeak& peak : c.library) library_mzs.push_back(peak.mz);
  // Each ion is met with a chance that changes from case to case, from none to all; only an ion
  // that has some intensity and that no other library peak crowds is met, so that the matching is
  // plain.
  const std::uint32_t share = below(draw, 11);
  std::vector<double> taken;
  std::vector<std::pair<double, std::pair<Series, int>>> spare;
  for (const LabelledPeak& peak : c.library) {
    const std::optional<std::pair<Series, int>> ion = ion_of(peak.label, length);
    const auto crowding = std::ranges::count_if(
        library_mzs, [&](double mz) { return std::abs(mz - peak.mz) < kAway; });
    if (!ion || crowding > 1 || peak.intensity <= 0) continue;
    if (below(draw, 10) >= share) {
      spare.emplace_back(peak.mz, *ion);
      continue;
    }
    const double intensity =
        below(draw, 2) == 0 ? drawn_intensity(draw)
                            : std::round(peak.intensity * std::pow(2.0, share_of(draw) * 2 - 1));
    c.query.push_back({peak.mz, intensity, ion->first, ion->second});
    taken.push_back(peak.mz);
  }
  // A comparison lists a hit only when some peak of weight is matched.
  constexpr double kStrong = 1000;
  if (!has_strong_match(c) && !spare.empty()) {
    const auto& [mz, ion] = spare[below(draw, static_cast<std::uint32_t>(spare.size()))];
    c.query.push_back({mz, kStrong, ion.first, ion.second});
    taken.push_back(mz);
  }
  const double low = c.library.front().mz;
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

PeptideCheck check_peptide_evalues(const std::vector<PeptideCase>& cases,
                                   const std::string& folder) {
  const Host host({write_library(cases, folder)});
  const std::vector<Locator> library = all_spectra(host);
  PeptideCheck check;
  constexpr int kShown = 5;
  // The column holds a float: a little more than half its last place.
  constexpr double kFloatDigits = 1e-7;
  // Far from 0 and 100, where the shown odds are clamped, a score keeps enough digits.
  constexpr double kLowest = 1;
  constexpr double kHighest = 99;
  for (std::size_t i = 0; i < cases.size() && check.differing < kShown; ++i) {
    const PeptideCase& c = cases[i];
    if (!has_strong_match(c)) {
      ++check.passed_over;
      continue;
    }
    const reference::PeptideMatch match{
        .peaks = ranked_peaks(c), .length = length_of(c.name), .mass = static_cast<double>(c.mw)};
    const double p = reference::match_probability(match);
    const Hit with = search(host, library[i], c, true);
    const Hit without = search(host, library[i], c, false);
    // A hit whose score rounds to nothing is not listed; one that matches little may be so.
    if (!with.listed && !without.listed) {
      ++check.passed_over;
      continue;
    }
    if (!with.listed || !without.listed) {
      ADD_FAILURE() << c.name << " is listed only " << (with.listed ? "with" : "without")
                    << " the E-value in the score";
      ++check.differing;
      continue;
    }
    ++check.compared;
    const double wanted = reference::log_evalue(match);
    if (std::abs(with.log_evalue - wanted) > kFloatDigits * std::max(0.01, std::abs(wanted))) {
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
    // The shown odds keep some six digits of the score.
    if (std::abs(factor / wanted_factor - 1) > 3e-5 && ++check.differing <= kShown) {
      ADD_FAILURE() << c.name << ": score " << plain << " became " << blended << ", a factor of "
                    << factor << " on its odds where " << wanted_factor;
    }
  }
  return check;
}

}  // namespace radida::test
