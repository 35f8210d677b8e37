// Which accurate peaks and losses a spectrum is listed under.
#include "maintenance/builds/accurate_postings.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "base/numbers.h"
#include "storage/formula/elements.h"
#include "storage/library/accurate_id_list.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

// Turns one spectrum into index entries for its peaks and losses. Peaks outside m/z 1 to 4000 or
// close to the precursor are dropped first, and the strongest one left sets the scale for the
// percentages. Each remaining peak gives a posting of its neutral mass and, where the charge and
// the precursor allow it, another of its loss, both filed by the upper half of the value, the ID
// segment and the sign of the charge.
constexpr double kLowestMz = 1.0;
constexpr double kHighestMz = 4000.0;
constexpr std::size_t kMostPeaks = 10000;

// Relative to the precursor's m/z.
constexpr double kLossRounding = 8e-9;
constexpr double kLossPrecision = 1e-6;

// For a precursor at m/z 200, is_above() holds for peaks below 199.5 and covers() from 199.5 to
// 201.5. An m/z of 1 or less counts as unknown: then both are false, so no peak is dropped for it
// and no loss arises.
struct Precursor {
  double mz;

  bool is_known() const { return mz > 1.0; }
  bool is_above(double peak) const { return is_known() && peak < mz - 0.5; }
  bool covers(double peak) const { return is_known() && !is_above(peak) && peak <= mz + 1.5; }
};

/// One code higher whenever the lower half of the double is not 0, even if the code is exact.
std::uint32_t packed_rounded_up(double value) {
  // The lower half of 1.0 is 0, so its code stays; that of 0.1 is not, so it gets the next code.
  const auto lower_half = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value));
  return truncate_to_packed_f32(value) + (lower_half != 0 ? 1 : 0);
}

/// In thousandths, with the digits of a packed f32 but without the limits of its range.
double fine_intensity(double intensity) {
  constexpr std::uint64_t kLastKeptBit = 1 << 25;
  const auto bits = std::bit_cast<std::uint64_t>(intensity * 1000.0);
  // Adding half of the last kept bit before clearing the 25 bits below it rounds to the nearest
  // value instead of down.
  return std::bit_cast<double>((bits + kLastKeptBit / 2) & ~(kLastKeptBit - 1));
}

// With a strongest peak of 200, an intensity of 50 scales to 24975 thousandths and gives 25. The
// strongest itself gives 99900, which rounds to 100.
std::uint32_t percent_of(double intensity, double strongest) {
  constexpr double kBasePeak = 99900.0;
  const double scale = strongest > 0.0 ? kBasePeak / strongest : 1.0;
  const auto thousandths = round_half_up<std::uint32_t>(std::min(intensity * scale, kBasePeak));
  return (thousandths + 500) / 1000;
}

std::vector<AccuratePeak> indexed_peaks(const SpectrumRecord& spectrum, Precursor precursor) {
  std::vector<AccuratePeak> peaks;
  const auto consider = [&](double mz, double intensity) {
    if (mz >= kLowestMz && mz <= kHighestMz && !precursor.covers(mz)) {
      peaks.push_back({mz, fine_intensity(intensity)});
    }
  };
  const AccuratePeaks accurate(spectrum);
  for (std::size_t i = 0; i < accurate.size() && peaks.size() < kMostPeaks; ++i) {
    const std::optional<AccuratePeak> peak = accurate.peak(i);
    if (peak && peak->intensity > 0.0) consider(peak->mz, peak->intensity);
  }
  // Nominal peaks stand in only if the spectrum has no accurate ones at all, not if those were all
  // dropped above.
  if (accurate.empty()) {
    for (int i = 0; i < spectrum.num_peaks; ++i) consider(spectrum.mz[i], spectrum.abundance[i]);
  }
  return peaks;
}

}  // namespace

AccuratePostings accurate_postings(const SpectrumRecord& spectrum, std::uint32_t id) {
  const Precursor precursor{stored_value_to_dbl(spectrum.precursor_mz)};
  const std::vector<AccuratePeak> peaks = indexed_peaks(spectrum, precursor);
  if (peaks.empty()) return {};
  // The maximum needs at least one peak, which the return above ensures.
  const double strongest = std::ranges::max(peaks, {}, &AccuratePeak::intensity).intensity;
  const bool negative = spectrum.charge < 0;
  const bool has_losses = std::abs(spectrum.charge) <= 1 && fits_packed_f32(precursor.mz);
  const bool is_accurate = !AccuratePeaks(spectrum).empty();
  const std::uint16_t loss_precision = dbl_to_precision_word(precursor.mz * kLossPrecision);

  const auto posting = [&](double mass, std::uint16_t precision, double intensity) {
    // The list is derived from the rounded value, not from the mass, so a value that rounding
    // carries into the next upper half is also filed there.
    const std::uint32_t value = packed_rounded_up(mass);
    const AccurateList list{static_cast<std::uint16_t>(value >> 16), id_segment_of(id), negative};
    return Posting{list.number(), value, precision, id_offset_of(id),
                   percent_of(intensity, strongest)};
  };
  AccuratePostings postings;
  for (const auto [mz, intensity] : peaks) {
    // A positive ion has lost an electron, so its mass is added back; a negative one carries an
    // extra. A charge of 0 is treated as positive.
    const double neutral_mass = negative ? mz - kElectronMass : mz + kElectronMass;
    postings.peaks.push_back(posting(neutral_mass, 0, intensity));
    if (!has_losses || !precursor.is_above(mz)) continue;
    double loss = precursor.mz - mz;
    // At a precursor of m/z 500 the rounding precision is 0.000004. Losses from nominal peaks are
    // not rounded.
    if (is_accurate) loss = round_to_precision(loss, precursor.mz * kLossRounding);
    postings.losses.push_back(posting(loss, loss_precision, intensity));
  }
  return postings;
}

}  // namespace radida::maintenance
