// MS/MS scores of real spectra against those worked out anew. Each query meets library spectra of
// its compound whose peaks were laid onto its own, so that which peaks match is plain to see.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "corpus/libraries.h"
#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "reference/msms_score.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/stored_number.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

/// Query peaks are kept this far apart (m/z), and library peaks that are not laid onto one of them
/// at least kAway from all: far beyond any tolerance window of the search.
constexpr double kApart = 1.2;
constexpr double kOnto = 0.05;
constexpr double kAway = 0.6;

std::vector<AccuratePeak> peaks_of(const SpectrumRecord& record) {
  const AccuratePeaks lines(record);
  std::vector<AccuratePeak> peaks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<AccuratePeak> peak = lines.peak(i);
    if (peak && peak->intensity > 0) peaks.push_back(*peak);
  }
  return peaks;
}

void sort_by_mz(std::vector<AccuratePeak>& peaks) {
  std::ranges::stable_sort(peaks, {}, &AccuratePeak::mz);
}

/// The strongest peaks that keep their distance from each other, in ascending m/z.
std::vector<AccuratePeak> spread_out(std::vector<AccuratePeak> peaks) {
  std::ranges::stable_sort(peaks, std::ranges::greater{}, &AccuratePeak::intensity);
  std::vector<AccuratePeak> kept;
  for (const AccuratePeak& peak : peaks) {
    if (std::ranges::none_of(kept, [&](const AccuratePeak& other) {
          return std::abs(other.mz - peak.mz) < kApart;
        })) {
      kept.push_back(peak);
    }
  }
  sort_by_mz(kept);
  return kept;
}

/// The library spectrum of a comparison, with the query peak under each of its peaks.
struct Partner {
  std::vector<AccuratePeak> peaks;
  std::vector<int> on;  ///< -1 for none
};

/// Library peaks near a query peak move onto it, the strongest one of each; those neither near nor
/// far are left out, and so are those below the query's first peak, which the comparison may pass
/// over when it settles the lowest m/z that both spectra have.
Partner laid_onto(const std::vector<AccuratePeak>& query,
                  const std::vector<AccuratePeak>& library) {
  std::map<int, AccuratePeak> onto;
  std::vector<AccuratePeak> apart;
  for (const AccuratePeak& peak : library) {
    if (query.empty() || peak.mz < query.front().mz) continue;
    int nearest = -1;
    double distance = kAway;
    for (std::size_t i = 0; i < query.size(); ++i) {
      if (std::abs(query[i].mz - peak.mz) < distance) {
        distance = std::abs(query[i].mz - peak.mz);
        nearest = static_cast<int>(i);
      }
    }
    if (nearest < 0) {
      apart.push_back(peak);
    } else if (distance <= kOnto) {
      auto [slot, added] = onto.try_emplace(nearest, peak);
      if (!added && peak.intensity <= slot->second.intensity) continue;
      slot->second = {query[static_cast<std::size_t>(nearest)].mz, peak.intensity};
    }
  }
  Partner partner;
  for (const auto& [index, peak] : onto) partner.peaks.push_back(peak);
  partner.peaks.insert(partner.peaks.end(), apart.begin(), apart.end());
  sort_by_mz(partner.peaks);
  for (const AccuratePeak& peak : partner.peaks) {
    int on = -1;
    for (const auto& [index, moved] : onto) on = moved.mz == peak.mz ? index : on;
    partner.on.push_back(on);
  }
  return partner;
}

/// Ways to meet the query: as measured, with a precursor that disagrees, with only the strongest
/// matching pair, with that pair far stronger in the library, and as the query itself.
enum class Variant { Measured, OtherPrecursor, LonePair, Dominant, Same };
constexpr Variant kVariants[] = {Variant::Measured, Variant::OtherPrecursor, Variant::LonePair,
                                 Variant::Dominant, Variant::Same};

Partner variant_of(Partner partner, Variant variant) {
  if (variant != Variant::LonePair && variant != Variant::Dominant) return partner;
  std::size_t strongest = partner.peaks.size();
  for (std::size_t i = 0; i < partner.peaks.size(); ++i) {
    if (partner.on[i] >= 0 && (strongest == partner.peaks.size() ||
                               partner.peaks[i].intensity > partner.peaks[strongest].intensity)) {
      strongest = i;
    }
  }
  if (strongest == partner.peaks.size()) return partner;
  if (variant == Variant::Dominant) {
    partner.peaks[strongest].intensity *= 30;
    return partner;
  }
  Partner lone;
  for (std::size_t i = 0; i < partner.peaks.size(); ++i) {
    if (i == strongest || partner.on[i] < 0) {
      lone.peaks.push_back(partner.peaks[i]);
      lone.on.push_back(partner.on[i]);
    }
  }
  return lone;
}

std::vector<std::string> lines_of(const std::vector<AccuratePeak>& peaks) {
  std::vector<std::string> lines;
  for (const AccuratePeak& peak : peaks)
    lines.push_back(fmt::format("{}\t{}", peak.mz, peak.intensity));
  return lines;
}

std::vector<NominalPeak> nominal_of(const std::vector<AccuratePeak>& peaks) {
  std::map<std::uint32_t, double> sums;
  double largest = 0;
  for (const AccuratePeak& peak : peaks) {
    largest = std::max(
        largest, sums[static_cast<std::uint32_t>(std::floor(peak.mz + 0.5))] += peak.intensity);
  }
  std::vector<NominalPeak> nominal;
  for (const auto& [mz, sum] : sums) {
    nominal.push_back({mz, std::max(1U, static_cast<std::uint32_t>(999 * sum / largest))});
  }
  return nominal;
}

double precursor_of(std::uint32_t stored) {
  return stored < kFirstPackedValue ? stored / 100.0 : packed_f32_to_dbl(stored);
}

struct Case {
  std::vector<AccuratePeak> query;
  std::uint32_t precursor;
  Partner partners[std::size(kVariants)];
};

std::string name_of(std::size_t index, Variant variant) {
  return fmt::format("{} {}", index, static_cast<int>(variant));
}

TEST(RealMsmsScores, AgreeWithThoseWorkedOutAnew) {
  std::map<std::string, std::vector<AccuratePeak>, std::less<>> library_spectra;
  {
    auto file = formats::SpectrumFile::open(corpus().file("msms-library.msp")).value();
    OwnedSpectrum record(kAllBuffers);
    while (file.read_next({}, *record) == formats::Entry::Spectrum) {
      library_spectra.try_emplace(std::string(skeleton_of(*record)), peaks_of(*record));
    }
  }
  std::vector<Case> cases;
  {
    auto file = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
    OwnedSpectrum record(kAllBuffers);
    while (file.read_next({}, *record) == formats::Entry::Spectrum) {
      const auto found = library_spectra.find(skeleton_of(*record));
      ASSERT_NE(found, library_spectra.end());
      Case c{.query = spread_out(peaks_of(*record)), .precursor = record->precursor_mz};
      const Partner measured = laid_onto(c.query, found->second);
      for (std::size_t v = 0; v < std::size(kVariants); ++v) {
        c.partners[v] = variant_of(measured, kVariants[v]);
      }
      Partner& same = c.partners[std::size(kVariants) - 1];
      same = {c.query, {}};
      for (std::size_t k = 0; k < c.query.size(); ++k) same.on.push_back(static_cast<int>(k));
      cases.push_back(std::move(c));
    }
  }

  const TempFolder temp;
  LibraryWriter writer(temp / "partners", LibraryKind::User);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (std::size_t v = 0; v < std::size(kVariants); ++v) {
      const Partner& partner = cases[i].partners[v];
      const std::vector<std::string> lines = lines_of(partner.peaks);
      StoredSpectrum stored{
          .id = static_cast<std::uint32_t>(i * std::size(kVariants) + v + 1),
          .name = name_of(i, kVariants[v]),
          .peaks = nominal_of(partner.peaks),
          .precursor_mz = kVariants[v] == Variant::OtherPrecursor
                              ? dbl_to_packed_f32(precursor_of(cases[i].precursor) + 0.5)
                              : cases[i].precursor};
      for (const std::string& line : lines) stored.peak_text.append(line) += '\n';
      writer.add(stored);
    }
  }
  const Host host({writer.finish()});
  const std::vector<Locator> library = all_spectra(host);

  std::set<std::string> branches;
  int compared = 0;
  int differing = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    OwnedSpectrum query = make_spectrum(
        {.name = "query", .peaks = nominal_of(c.query), .accurate_peaks = lines_of(c.query)});
    query->precursor_mz = c.precursor;
    SearchCall call(host, RADIDA_MSMS, std::move(query));
    call.request.options = {.search_letter = RADIDA_MSMS,
                            .min_mz = 1,
                            .msms_flags = RADIDA_ANNOTATION_OFF,
                            .product_tolerance = 1,
                            .col_flags = RADIDA_COLUMN_REVERSE | RADIDA_COLUMN_PSS,
                            .prefilter_code = 2};
    ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
    const auto first = static_cast<std::ptrdiff_t>(i * std::size(kVariants));
    ASSERT_EQ(call.run(RADIDA_COMPARE,
                       {library.begin() + first, library.begin() + first + std::ssize(kVariants)}),
              RADIDA_OK);
    const std::vector<std::string> names = call.names();
    const std::vector<float> reverse = call.column("Rev-Dot");
    const std::vector<float> partial = call.column("PSS-Dot");
    for (std::size_t v = 0; v < std::size(kVariants); ++v) {
      const Partner& partner = c.partners[v];
      std::vector<double> query_intensities;
      for (const AccuratePeak& peak : c.query) query_intensities.push_back(peak.intensity);
      std::vector<double> library_intensities;
      for (const AccuratePeak& peak : partner.peaks) library_intensities.push_back(peak.intensity);
      const reference::MsmsScores expected =
          reference::score_msms({.query = query_intensities,
                                 .library = library_intensities,
                                 .partners = partner.on,
                                 .precursors_agree = kVariants[v] != Variant::OtherPrecursor},
                                &branches);
      const auto hit = std::ranges::find(names, name_of(i, kVariants[v])) - names.begin();
      const auto tenths = [](double percent) { return static_cast<std::int32_t>(10 * percent); };
      const std::vector<std::int32_t> wanted = {tenths(expected.match),
                                                tenths(expected.noise_corrected),
                                                tenths(expected.reverse), tenths(expected.partial)};
      if (hit == std::ssize(names)) {
        // A comparison without a matched pair scores nothing and is not listed.
        EXPECT_EQ(wanted[0], 0) << name_of(i, kVariants[v]);
        continue;
      }
      const auto h = static_cast<std::size_t>(hit);
      const std::vector<std::int32_t> got = {call.scores[h], call.reverse_scores[h],
                                             static_cast<std::int32_t>(reverse[h]),
                                             static_cast<std::int32_t>(partial[h])};
      ++compared;
      constexpr int kShown = 5;
      if (got != wanted && ++differing <= kShown) {
        ADD_FAILURE() << name_of(i, kVariants[v])
                      << ": match, noise-corrected, reverse and partial "
                      << testing::PrintToString(got) << " where " << testing::PrintToString(wanted);
      }
      ASSERT_LT(differing, kShown) << "and there are more";
    }
  }
  fmt::print("{} of {} MS/MS scores differ\n", differing, compared);
  EXPECT_EQ(differing, 0);
  for (const char* branch :
       {"one pair damped", "two pairs damped", "first pair held at its floor",
        "second pair held at its floor", "damped pair rebalanced down", "damped pair rebalanced up",
        "damped pair's rebalancing held", "stiffness from the lead", "other pair evened down",
        "other pair evened up", "other pair's evening held", "noisy query",
        "lone pair of base peaks", "lone pair cut down", "no peaks to speak of", "a few peaks",
        "many peaks", "perfect cosine"}) {
    EXPECT_TRUE(branches.contains(branch)) << branch << " was never reached";
  }
}

}  // namespace
}  // namespace radida::test
