// MS/MS comparisons whose matching is plain to see, scored by a search and by the second
// computation.
#include "support/msms_partners.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "reference/msms_score.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

/// Query peaks are kept this far apart (m/z), and library peaks that are not laid onto one of them
/// at least kAway from all: far beyond the tolerance window of the searches.
constexpr double kApart = 1.2;
// A library peak within kOnto of a query peak is moved onto it. One between kOnto and kAway is
// dropped, because whether it matches would be open to dispute.
constexpr double kOnto = 0.05;
constexpr double kAway = 0.6;

// How a partner differs from the given library spectrum. OtherPrecursor changes just the
// precursor, LonePair keeps one matched peak, Dominant makes the strongest matched peak 30 times
// stronger, and Same is a copy of the query.
enum class Kind { AsGiven, OtherPrecursor, LonePair, Dominant, Same };
// The place in this list is the partner's index wherever partners are built, stored and scored, so
// the order must be the same for all three.
constexpr Kind kKinds[MsmsCase::kPartners] = {Kind::AsGiven, Kind::OtherPrecursor, Kind::LonePair,
                                              Kind::Dominant, Kind::Same};

void sort_by_mz(std::vector<AccuratePeak>& peaks) {
  std::ranges::stable_sort(peaks, {}, &AccuratePeak::mz);
}

PlacedPeaks partner_of(const PlacedPeaks& given, const std::vector<AccuratePeak>& query,
                       Kind kind) {
  if (kind == Kind::Same) {
    // Each peak of the copy lies on the query peak with its own index.
    PlacedPeaks same{query, {}};
    for (std::size_t i = 0; i < query.size(); ++i) same.on.push_back(static_cast<int>(i));
    return same;
  }
  if (kind != Kind::LonePair && kind != Kind::Dominant) return given;
  // The size serves as "none found yet". Among equally strong matched peaks the first one wins.
  std::size_t strongest = given.peaks.size();
  for (std::size_t i = 0; i < given.peaks.size(); ++i) {
    if (given.on[i] >= 0 && (strongest == given.peaks.size() ||
                             given.peaks[i].intensity > given.peaks[strongest].intensity)) {
      strongest = i;
    }
  }
  if (strongest == given.peaks.size()) return given;
  PlacedPeaks changed;
  for (std::size_t i = 0; i < given.peaks.size(); ++i) {
    // Dominant keeps all peaks. LonePair drops the matched ones except the strongest, but keeps
    // those that match nothing.
    if (kind == Kind::Dominant || i == strongest || given.on[i] < 0) {
      changed.peaks.push_back(given.peaks[i]);
      changed.on.push_back(given.on[i]);
      if (kind == Kind::Dominant && i == strongest) changed.peaks.back().intensity *= 30;
    }
  }
  return changed;
}

std::vector<std::string> lines_of(const std::vector<AccuratePeak>& peaks) {
  std::vector<std::string> lines;
  for (const AccuratePeak& peak : peaks) {
    // fmt writes the shortest text that reads back as the same number, so the stored peaks do not
    // drift from those that are scored here.
    lines.push_back(fmt::format("{}\t{}", peak.mz, peak.intensity));
  }
  return lines;
}

double precursor_of(std::uint32_t stored) {
  // Small values are hundredths, so that 44512 means 445.12; from kFirstPackedValue on they are
  // packed floats.
  return stored < kFirstPackedValue ? stored / 100.0 : packed_f32_to_dbl(stored);
}

std::string name_of(std::size_t query, std::size_t partner) {
  return fmt::format("{} {}", query, partner);
}

LibraryFolder write_partners(const std::vector<MsmsCase>& cases, const std::string& folder) {
  LibraryWriter writer(folder, LibraryKind::User);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (std::size_t p = 0; p < MsmsCase::kPartners; ++p) {
      const PlacedPeaks& partner = cases[i].partners[p];
      // IDs run through the cases without gaps and start at 1. With five partners, partner 3 of
      // case 2 gets 2 * 5 + 3 + 1 = 14.
      StoredSpectrum stored{
          .id = static_cast<std::uint32_t>(i * MsmsCase::kPartners + p + 1),
          .name = name_of(i, p),
          .peaks = nominal_of(partner.peaks),
          .precursor_mz = kKinds[p] == Kind::OtherPrecursor
                              ? dbl_to_packed_f32(precursor_of(cases[i].precursor) + 0.5)
                              : cases[i].precursor};
      for (const std::string& line : lines_of(partner.peaks)) stored.peak_text.append(line) += '\n';
      writer.add(stored);
    }
  }
  return writer.finish();
}

std::vector<double> intensities_of(const std::vector<AccuratePeak>& peaks) {
  std::vector<double> intensities;
  for (const AccuratePeak& peak : peaks) intensities.push_back(peak.intensity);
  return intensities;
}

// The cast cuts and does not round: 99.99 percent gives 999, and only a full 100 gives 1000.
std::int32_t in_tenths(double percent) { return static_cast<std::int32_t>(10 * percent); }

}  // namespace

std::vector<AccuratePeak> spread_out(std::vector<AccuratePeak> peaks) {
  // Strong peaks choose their place first. Of peaks at 100.0, 101.0 and 102.5 with intensities 50,
  // 80 and 10, the one at 101.0 is kept, 100.0 is too close to it, and 102.5 is far enough away.
  std::ranges::stable_sort(peaks, std::ranges::greater{}, &AccuratePeak::intensity);
  std::vector<AccuratePeak> kept;
  for (const AccuratePeak& peak : peaks) {
    if (peak.intensity > 0 && std::ranges::none_of(kept, [&](const AccuratePeak& other) {
          return std::abs(other.mz - peak.mz) < kApart;
        })) {
      kept.push_back(peak);
    }
  }
  sort_by_mz(kept);
  return kept;
}

PlacedPeaks laid_onto(const std::vector<AccuratePeak>& query,
                      const std::vector<AccuratePeak>& library) {
  std::map<int, AccuratePeak> onto;
  std::vector<AccuratePeak> apart;
  for (const AccuratePeak& peak : library) {
    // front() is the lowest m/z only because the query is sorted, as spread_out() leaves it.
    // Library peaks below it are left out.
    if (query.empty() || peak.mz < query.front().mz || peak.intensity <= 0) continue;
    int nearest = -1;
    // Starting at kAway leaves `nearest` at -1 for peaks that far from all query peaks. With a
    // query peak at 200, a library peak at 200.03 moves to 200, one at 200.3 is dropped and one at
    // 200.7 stays where it is.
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
      // A query peak takes one library peak. When several lie close to it, the strongest is kept,
      // and the first of equals.
      auto [slot, added] = onto.try_emplace(nearest, peak);
      if (!added && peak.intensity <= slot->second.intensity) continue;
      // Taking over the query's m/z makes the pair exact, so the tolerance cannot affect which
      // peaks match.
      slot->second = {query[static_cast<std::size_t>(nearest)].mz, peak.intensity};
    }
  }
  PlacedPeaks placed;
  for (const auto& [index, peak] : onto) placed.peaks.push_back(peak);
  placed.peaks.insert(placed.peaks.end(), apart.begin(), apart.end());
  sort_by_mz(placed.peaks);
  // Sorting has mixed moved and unmoved peaks, so the indexes are looked up again. Comparing for
  // equality works because the m/z was copied, and the unmoved peaks are at least kAway from the
  // query's.
  for (const AccuratePeak& peak : placed.peaks) {
    int on = -1;
    for (const auto& [index, moved] : onto) on = moved.mz == peak.mz ? index : on;
    placed.on.push_back(on);
  }
  return placed;
}

MsmsCase::MsmsCase(std::vector<AccuratePeak> query_peaks, std::uint32_t query_precursor,
                   const std::vector<AccuratePeak>& library)
    : query(spread_out(std::move(query_peaks))), precursor(query_precursor) {
  // This uses the member `query`, already spread out, and not the parameter, which has been moved
  // from.
  const PlacedPeaks given = laid_onto(query, library);
  for (std::size_t p = 0; p < kPartners; ++p) {
    partners[p] = partner_of(given, query, kKinds[p]);
  }
}

MsmsScoreCheck check_msms_scores(const std::vector<MsmsCase>& cases, const std::string& folder) {
  const Host host({write_partners(cases, folder)});
  const std::vector<Locator> library = all_spectra(host);
  MsmsScoreCheck check;
  constexpr int kShown = 5;
  // Enough differences end the run, but the case at hand is finished first, so `differing` can end
  // above kShown.
  for (std::size_t i = 0; i < cases.size() && check.differing < kShown; ++i) {
    const MsmsCase& c = cases[i];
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
    EXPECT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
    // The partners of a case were written one after another, so they form one block of locators:
    // with five partners, case 2 starts at 10. This relies on all_spectra() listing them in the
    // order of their IDs.
    const auto first = library.begin() + static_cast<std::ptrdiff_t>(i * MsmsCase::kPartners);
    EXPECT_EQ(call.run(RADIDA_COMPARE, {first, first + MsmsCase::kPartners}), RADIDA_OK);
    const std::vector<std::string> names = call.names();
    const std::vector<float> reverse = call.column("Rev-Dot");
    const std::vector<float> partial = call.column("PSS-Dot");
    for (std::size_t p = 0; p < MsmsCase::kPartners; ++p) {
      const PlacedPeaks& partner = c.partners[p];
      const reference::MsmsScores expected =
          reference::score_msms({.query = intensities_of(c.query),
                                 .library = intensities_of(partner.peaks),
                                 .partners = partner.on,
                                 .precursors_agree = kKinds[p] != Kind::OtherPrecursor},
                                &check.branches);
      const std::vector<std::int32_t> wanted = {
          in_tenths(expected.match), in_tenths(expected.noise_corrected),
          in_tenths(expected.reverse), in_tenths(expected.partial)};
      // Hits need not come in the order of the partners, so they are found by name.
      const auto hit =
          static_cast<std::size_t>(std::ranges::find(names, name_of(i, p)) - names.begin());
      if (hit == names.size()) {
        // A comparison without a matched pair scores nothing and is not listed.
        EXPECT_EQ(wanted[0], 0) << name_of(i, p);
        continue;
      }
      // The order must be that of `wanted`: match, noise-corrected, reverse, partial.
      const std::vector<std::int32_t> got = {call.scores[hit], call.reverse_scores[hit],
                                             static_cast<std::int32_t>(reverse[hit]),
                                             static_cast<std::int32_t>(partial[hit])};
      ++check.compared;
      // At a perfect cosine the last bit of the damped sums decides between a factor just below 1
      // and 1 itself, and so between the match factors 999 and 1000.
      const bool at_perfect = expected.cosine > 100 - 1e-9 && std::abs(got[0] - wanted[0]) == 1;
      // The count goes up last, so a tolerated difference at a perfect cosine is not counted,
      // provided the other three scores agree exactly. The same step stops the messages after
      // kShown while the counting goes on.
      if (got != wanted &&
          !(at_perfect && std::equal(got.begin() + 1, got.end(), wanted.begin() + 1)) &&
          ++check.differing <= kShown) {
        ADD_FAILURE() << name_of(i, p) << ": match, noise-corrected, reverse and partial "
                      << testing::PrintToString(got) << " where " << testing::PrintToString(wanted);
      }
    }
  }
  return check;
}

std::vector<std::string> untaken_msms_branches(const MsmsScoreCheck& check) {
  std::vector<std::string> untaken;
  // These names must be spelled as score_msms() records them in `branches`; one that differs would
  // be reported as untaken however often its branch ran.
  for (const char* branch :
       {"one pair damped", "two pairs damped", "first pair held at its floor",
        "second pair held at its floor", "damped pair rebalanced down", "damped pair rebalanced up",
        "damped pair's rebalancing held", "stiffness from the lead", "other pair evened down",
        "other pair evened up", "other pair's evening held", "noisy query",
        "lone pair of base peaks", "lone pair cut down", "no peaks to speak of", "a few peaks",
        "many peaks", "perfect cosine"}) {
    if (!check.branches.contains(branch)) untaken.emplace_back(branch);
  }
  return untaken;
}

}  // namespace radida::test
