// The windows of m/z and precursor in which an MS/MS search looks for one peak of its query.
#include "engine/presearch/requests/msms_lookups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/comparison/precursor_window.h"
#include "msms/spectra/precursor.h"
#include "storage/formula/mass_keys.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

/// The least tolerance in a low-resolution library.
constexpr double kWideTolerance = 0.45;

/// An annotating search reads only the lists of the narrow window, even in such a library.
bool scans_wide(const PresearchQuery& query) { return query.options.msms.annotation_off; }

/// `window_of` makes a window from a tolerance.
template <typename MakeWindow>
auto reach_of(double tolerance, MakeWindow window_of) {
  using Value = decltype(window_of(tolerance).low);
  // The wide window is never the narrower one: a tolerance of 0.01 gives 0.01 and 0.45, while 0.6
  // gives 0.6 twice.
  return Reach<Value>{window_of(tolerance), window_of(std::max(tolerance, kWideTolerance))};
}

template <typename T>
Reach<T> scanned_part(const Reach<T>& reach, const PresearchQuery& query) {
  // With just `narrow` given, `wide` takes its default, a copy of it, so low-resolution libraries
  // scan the narrow window too.
  return scans_wide(query) ? reach : Reach<T>{reach.narrow};
}

Window<SplitMz> split_window(double low, double high) {
  return {split_mz_key(low), split_mz_key(std::min(high, UINT16_MAX - 1.0))};
}

Window<SplitMz> split_precursor_window(const PresearchQuery& query, SplitLayout layout) {
  const std::uint32_t stored = search_precursor(query.record, query.options.msms);
  double low = stored_value_to_dbl(stored);
  double high = low;
  // A precursor that is not stored in hundredths is a packed f32. Its two neighbouring codes
  // become the bounds, and the tolerance below, at least one step of SplitMz, is added outside
  // them.
  if (layout == SplitLayout::ByPrecursor && !is_hundredths(stored)) {
    low = packed_f32_to_dbl(stored - 1);
    high = packed_f32_to_dbl(stored + 1);
  }
  double tolerance = query.options.msms.precursor_tolerance.at(low);
  if (layout == SplitLayout::ByPrecursor) tolerance = std::max(tolerance, 1.0 / SplitMz::kSteps);
  return split_window(low - tolerance, high + tolerance);
}

/// One code wider on each side, for the rounding of what is stored. A loss can be negative.
Window<std::uint32_t> packed_window(double low, double high, KeyRounding rounding) {
  // The inner limits keep the extra code from wrapping: a key of 0 stays 0 and UINT32_MAX stays
  // UINT32_MAX, while 1000 becomes 999 below and 1001 above.
  return {std::max(mass_key(low, rounding), 1U) - 1,
          std::min(mass_key(high, rounding), UINT32_MAX - 1) + 1};
}

// Its callers set no `accepted`, which then equals this result. In an annotating search both are
// therefore narrow, unlike in accurate_peak_lookup.
Reach<std::uint32_t> reach_around(const PresearchQuery& query, double mass, double tolerance) {
  const auto window_of = [&](double width) {
    return packed_window(mass - width, mass + width, KeyRounding::Nearest);
  };
  return scanned_part(reach_of(tolerance, window_of), query);
}

// Never gives 0. A query without a charge counts as singly charged, with the sign of its polarity.
int precursor_charge(const SpectrumRecord& query) {
  if (query.charge != 0) return query.charge;
  return query.polarity == 'N' ? -1 : 1;
}

}  // namespace

Window<std::uint16_t> precursor_tenths(const PresearchQuery& query) {
  constexpr std::int64_t kLeastTenths = 10;
  const Tolerance tolerance = query.options.msms.precursor_tolerance;
  const std::uint32_t hundredths =
      stored_value_hundredths(search_precursor(query.record, query.options.msms));
  // A ppm tolerance is proportional to its mass, so taking it at the hundredths gives a width in
  // hundredths, the unit that the fixed tolerance already has.
  const std::int64_t width =
      round_half_up(tolerance.in_ppm ? tolerance.at(hundredths) : tolerance.hundredths);
  // Adding 5 before the division rounds to the nearest tenth. A precursor of 500.25 with a
  // tolerance of 0.50 gives (50025 - 50 + 5) / 10 = 4998 and (50025 + 50 + 5) / 10 = 5008. The
  // arithmetic is signed, so a wide tolerance goes below zero and is then lifted to 10; the upper
  // end stops at 65535.
  return {saturate<std::uint16_t>(std::max((hundredths - width + 5) / 10, kLeastTenths)),
          saturate<std::uint16_t>((hundredths + width + 5) / 10)};
}

SplitLookup split_lookup(const PresearchQuery& query, SplitLayout layout, SplitMz peak,
                         RankWindow ranks) {
  constexpr double kLeastToleranceByPrecursor = 0.002;
  const double mz = peak.value();
  double tolerance = query.options.msms.product_tolerance.at(mz);
  if (layout == SplitLayout::ByPrecursor)
    tolerance = std::max(tolerance, kLeastToleranceByPrecursor);
  const Reach<SplitMz> reach =
      reach_of(tolerance, [&](double width) { return split_window(mz - width, mz + width); });
  // Only the scanned part depends on annotation. The accepted part keeps the wide window, so other
  // peaks in the lists that are read can still count.
  return {layout, scanned_part(reach, query), reach, split_precursor_window(query, layout), ranks};
}

AccurateLookup accurate_peak_lookup(const PresearchQuery& query, FileKind index, double mz,
                                    RankWindow ranks) {
  const Reach<std::uint32_t> reach =
      reach_of(query.options.msms.product_tolerance.at(mz), [&](double width) {
        // The limits of the indexed masses are applied before the conversion: at m/z 0.7 a width
        // of 0.45 starts at 0.5, not 0.25.
        return packed_window(std::max(mz - width, kIndexedMasses.low),
                             std::min(mz + width, kIndexedMasses.high), KeyRounding::Up);
      });
  return {index, scanned_part(reach, query), reach, ranks};
}

// Looks for the peak itself and, for each charge the fragment could have, for the neutral loss
// that leads to it. A precursor of 500 with charge 2 has the neutral mass (500 - 1.00728) * 2 =
// 997.98544. A peak at 400 then gives losses of 598.99272 for z = 1 and 200.0 for z = 2.
std::vector<Lookup> peak_or_loss_lookups(const PresearchQuery& query, double mz, RankWindow ranks) {
  const int charge = precursor_charge(query.record);
  const double proton = std::copysign(msms::kProtonMass, charge);
  const double exact_mass = (query.precursor() - proton) * std::abs(charge);
  // No fragment is heavier than its precursor.
  const int highest_charge =
      std::min(saturate<int>(std::floor(exact_mass / (mz - proton) + 0.00001)), std::abs(charge));
  // Negative when the peak lies below the mass of the proton that is subtracted; then not even the
  // peak is looked up. At 0 the peak lookup remains and the loop adds no losses.
  if (highest_charge < 0) return {};

  const double tolerance = query.options.msms.product_tolerance.at(mz);
  std::vector<Lookup> lookups = {AccurateLookup{.index = FileKind::PeakEm0Index,
                                                .scanned = reach_around(query, mz, tolerance),
                                                .ranks = ranks}};
  const double mass = packed_f32_to_dbl(dbl_to_packed_f32(exact_mass));
  // A peak in the isotope region of this mass is looked up as a peak only, without losses.
  if (isotope_region(mass).contains(mz)) return lookups;
  for (int z = 1; z <= highest_charge; ++z) {
    lookups.emplace_back(
        AccurateLookup{.index = FileKind::LossEm0Index,
                       .scanned = reach_around(query, mass - (mz - proton) * z, z * tolerance),
                       .ranks = ranks,
                       .polarity = charge < 0 ? Polarity::Negative : Polarity::Positive,
                       .precursor_charge = std::abs(charge),
                       .fragment_charge = static_cast<std::uint8_t>(z)});
  }
  return lookups;
}

}  // namespace radida::engine
