// The library peaks of the two passes.
#include "msms/matching/shifted_peaks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <tuple>

namespace radida::msms {
namespace {

// Fills the peak lists of the two passes from one library spectrum, puts them in order and links
// them back to the record. Each select function appends copies of the peaks, so marking one
// Ignored or moving its m/z leaves the library spectrum as it was. The index in the record
// survives selection and sorting, and link_peaks() uses it to bring together the places of one
// peak in both passes.
constexpr int kHighestCharge = 32;

bool is_glycan_y(const LibraryPeak& peak, const SeriesRegistry& registry) {
  return peak.series != kNoSeries && registry.kind(peak.series) == SeriesKind::GlycanY;
}

bool tries_double_charge(const Comparison& comparison) {
  return comparison.settings.scheme == Scheme::None &&
         comparison.precursor.absolute_charge() >= 2 &&
         comparison.query.precursor.absolute_charge() >= 2;
}

/// No doubly charged fragment lies much above the doubly charged precursor.
double doubly_charged_limit(const Precursor& precursor) {
  // This is the precursor's m/z at charge 2 plus 0.6: at charge 3 and m/z 500, (-1.007 + 1500 +
  // 1.2) / 2 is about 750.1. The proton takes the sign of the charge, so negative ions work too.
  const int charge = precursor.absolute_charge();
  const double proton = std::copysign(kProtonMass, precursor.charge);
  return ((2 - charge) * proton + charge * precursor.mz + 1.2) / 2.0;
}

constexpr std::uint32_t kSignBit32 = 0x8000'0000U;
constexpr std::uint64_t kSignBit64 = 0x8000'0000'0000'0000U;

/// Bits that compare as unsigned numbers as the values do; both zeros are one. Not for NaN.
std::uint64_t ascending_bits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
  // Negative doubles grow in magnitude as their bits rise, so all their bits are flipped; the
  // others only gain the top bit, which puts them above every negative.
  return (bits & kSignBit64) != 0 ? ~bits : bits | kSignBit64;
}

/// By the key, then copies last, then by index in the record: as the tuple of the three compares.
/// Keys are seldom equal, so the rest is read only when they are.
template <typename Key>
void sort_by(std::span<LibraryPeak> peaks, Key key) {
  const auto is_before = [key](const LibraryPeak& a, const LibraryPeak& b) {
    if (const std::partial_ordering order = key(a) <=> key(b); std::is_neq(order)) {
      return std::is_lt(order);
    }
    return std::tuple(a.is_copy, a.index_in_record) < std::tuple(b.is_copy, b.index_in_record);
  };
  if (!std::ranges::is_sorted(peaks, is_before)) std::ranges::sort(peaks, is_before);
}

}  // namespace

void select_unshifted_peaks(const Comparison& comparison, std::span<const LibraryPeak> library,
                            const SeriesRegistry& registry, std::vector<LibraryPeak>& peaks) {
  // Read once: a peak appended could alias the settings.
  const bool ignores_glycan_y = comparison.settings.second_pass;
  for (const LibraryPeak& peak : library) {
    if (!peak.in_range) continue;
    peaks.push_back(peak);
    if (ignores_glycan_y && is_glycan_y(peak, registry)) {
      peaks.back().annotation.traits.set(Trait::Ignored);
    }
  }
}

void select_shifted_peaks(const Comparison& comparison, std::span<const LibraryPeak> library,
                          const SeriesRegistry& registry, double mass,
                          std::vector<LibraryPeak>& peaks) {
  // Reads the first and last bin, so the query must have at least one.
  const MzWindow span{comparison.axis().window(comparison.bins().front().centre).low,
                      comparison.axis().window(comparison.bins().back().centre).high};
  for (const LibraryPeak& peak : library) {
    const int charge = peak.annotation.charge;
    // A charge of 0 or 1 takes the whole mass: a shift of 80 moves such a peak by 80, one of
    // charge 2 by 40.
    const double mz = peak.mz + (charge > 1 ? mass / charge : mass);
    if (charge > kHighestCharge || !span.contains(mz)) continue;
    peaks.push_back(peak);
    peaks.back().mz = mz;
    // The reverse of the unshifted pass: here the peaks of a series other than glycan Y are
    // ignored.
    if (peak.series != kNoSeries && !is_glycan_y(peak, registry)) {
      peaks.back().annotation.traits.set(Trait::Ignored);
    }
  }

  if (!tries_double_charge(comparison)) return;
  const double limit = doubly_charged_limit(comparison.precursor);
  for (const LibraryPeak& peak : library) {
    // Comes on top of the first loop's peak, so one at 300 shifted by 80 can be listed at 380 and,
    // as a copy, at 340. The limit applies to the m/z before the shift.
    const double mz = peak.mz + mass / 2;
    if (peak.mz >= limit || !span.contains(mz)) continue;
    peaks.push_back(peak);
    peaks.back().mz = mz;
    peaks.back().is_copy = true;
  }
}

void sort_by_mz(std::span<LibraryPeak> peaks) {
  sort_by(peaks, [](const LibraryPeak& peak) { return peak.mz; });
}

void sort_by_intensity(std::span<LibraryPeak> peaks) {
  sort_by(peaks, [](const LibraryPeak& peak) { return -peak.intensity; });
}

std::span<const LibraryPeak> IntensityOrder::of(std::span<const LibraryPeak> peaks) {
  keys_.clear();
  for (std::uint32_t position = 0; const LibraryPeak& peak : peaks) {
    // Flipping the sign bit makes signed indices compare rightly as unsigned: -1 becomes
    // 0x7FFFFFFF, just below 0 at 0x80000000.
    const std::uint32_t index = std::bit_cast<std::uint32_t>(peak.index_in_record) ^ kSignBit32;
    keys_.push_back({~ascending_bits(peak.intensity), std::uint64_t{index} << 32 | position++});
  }
  std::ranges::sort(keys_);
  // `peaks` must not be an earlier result of this object, as that is cleared here before `peaks`
  // is read again.
  ordered_.clear();
  for (const Key& key : keys_) {
    ordered_.push_back(peaks[static_cast<std::uint32_t>(key.index_and_position)]);
  }
  return ordered_;
}

void TwoPasses::link_peaks() {
  Index last = 0;
  for (const Pass* pass : {&unshifted, &shifted}) {
    for (const LibraryPeak& peak : pass->peaks) last = std::max(last, peak.index_in_record);
  }
  // Sized by the highest index in either pass, so link_of() can look up a peak of both. A peak
  // that a pass lacks keeps kNone there.
  links_.assign(last + 1, {});
  for (Index index = 0; const LibraryPeak& peak : unshifted.peaks) {
    links_[peak.index_in_record].unshifted = index++;
  }
  for (Index index = 0; const LibraryPeak& peak : shifted.peaks) {
    PeakLink& link = links_[peak.index_in_record];
    (peak.is_copy ? link.doubly_charged : link.shifted) = index++;
  }
}

}  // namespace radida::msms
