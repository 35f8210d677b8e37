// Mass queries: from their items to a mass and a tolerance.
#include "storage/formula/mass_query.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/formula/elements.h"
#include "storage/formula/isotope_pattern.h"
#include "storage/formula/mass_query_items.h"

namespace radida {
namespace {

using enum MassQueryMode;

// Computes the mass and the window of a query from its items. parse_mass_query has the items read
// first, then goes one of two ways: a measured mass is corrected for charge, electrons and groups,
// while a formula has its groups applied before its mass is computed. Both ways turn the tolerance
// into mass units with tolerance_at. Back in parse_mass_query the fields that depend on the mode
// are filled in and windows that lie wholly below 1 are refused.
double tolerance_at(double mass, double tolerance, ToleranceUnit unit) {
  if (unit == ToleranceUnit::Ppm) return tolerance * mass * 1e-6;
  return unit == ToleranceUnit::Fraction ? tolerance * mass : tolerance;
}

double magnitude(std::int32_t charge) { return std::abs(static_cast<double>(charge)); }

// A positive ion lacks electrons and a negative one has extra, so the signed charge corrects the
// mass while its magnitude divides it: charge -2 adds two electron masses and halves the sum. The
// charge must not be 0; callers check that or put in 1 or -1.
double ion_mz(double mass, std::int32_t charge) {
  return (mass - charge * kElectronMass) / magnitude(charge);
}

/// The formula with its gained groups and without its lost ones.
Result<Composition> ion_composition(const MassQueryItems& items) {
  Composition ion = items.formula;
  for (const auto& [element, count] : items.gained.counts()) {
    if (ion.full() && ion.count_of(*element) == 0) return Status::Failed;
    if (!ion.add(*element, count)) return Status::BadGroup;
  }
  // Losses come after gains, so a lost atom may come from a gained group. For "f C6H12O6 g Na l H"
  // the ion becomes C6H12O6Na and then C6H11O6Na.
  for (const auto& [element, count] : items.lost.counts()) {
    if (ion.count_of(*element) == 0) return Status::Failed;
    if (ion.count_of(*element) < count) return Status::NegativeCount;
    ion.add(*element, -count);
  }
  if (ion.empty()) return Status::NoAtomsLeft;
  return ion;
}

Result<MassQuery> evaluate_formula(const MassQueryItems& items, MassQueryMode mode) {
  const Result<Composition> ion = ion_composition(items);
  if (!ion) return ion.error();
  MassQuery query;
  if (mode == ExactMass) {
    const FormulaMasses masses = masses_of(*ion);
    query = {.mass = masses.exact_mass, .precision = masses.uncertainty};
  } else if (const std::optional<PeakMass> peak = isotope_peak_mass(*ion, items.isotope)) {
    query = {.mass = peak->mass / items.divisor, .precision = peak->deviation / items.divisor};
  } else {
    return Status::NoIsotopePeak;
  }

  query.tolerance = tolerance_at(query.mass, items.tolerance, items.tolerance_unit);
  // The window is at least as wide as the uncertainty of the computed mass, even if no tolerance
  // was written.
  if (mode == PeakMz || mode == Precursor) {
    query.tolerance = std::max(query.tolerance, query.precision);
  }
  if (mode == Precursor) {
    // Without a "c" item the ion has a single charge, which is positive unless the polarity is
    // Negative.
    const std::int32_t unit_charge = items.polarity == QueryPolarity::Negative ? -1 : 1;
    const std::int32_t charge = items.charge != 0 ? items.charge : unit_charge;
    query.mass = ion_mz(query.mass, charge);
    // The ppm tolerance was taken from the mass before the division by the charge, so it must
    // shrink with it: 5 ppm of 1000 is 0.005, and for charge 2 it becomes 0.0025 at an m/z near
    // 500. A tolerance given in mass units stays as written.
    if (items.tolerance_unit == ToleranceUnit::Ppm) query.tolerance /= magnitude(charge);
  }
  return query;
}

/// What must be added to the measured ion to give the compound: lost minus gained.
Result<double> group_mass(const MassQueryItems& items) {
  if (items.gained.empty() && items.lost.empty()) return 0.0;
  Composition balance = items.lost;
  for (const auto& [element, count] : items.gained.counts()) {
    if (!balance.add(*element, -count)) return Status::GroupTooLong;
  }
  if (balance.empty()) return Status::NoAtomsLeft;
  return masses_of(balance).exact_mass;
}

Result<MassQuery> evaluate_measured_mass(const MassQueryItems& items, MassQueryMode mode) {
  const Result<double> groups = group_mass(items);
  if (!groups) return groups.error();
  const bool has_tolerance = items.tolerance_unit != ToleranceUnit::None;
  // Without an "a" or "r" item the last written digit sets the window: "m 180.0634" gets about
  // 0.00005 plus the margin.
  const ToleranceUnit unit = has_tolerance ? items.tolerance_unit : ToleranceUnit::Fraction;
  double tolerance = has_tolerance ? items.tolerance : items.written_precision;
  double mass = *items.measured_mass / items.divisor;
  double electrons = 0.0;

  if (mode == ExactMass && items.charge != 0) {
    // Here the measured value is an m/z, and multiplying by the charge gives the ion's mass. A
    // tolerance in mass units has to grow with it; a relative one does so through tolerance_at.
    mass *= magnitude(items.charge);
    if (unit == ToleranceUnit::Mass) tolerance *= magnitude(items.charge);
    if (items.count_electrons) electrons = items.charge * kElectronMass;
  } else if (mode == Precursor && items.charge != 0) {
    if (items.isotope != 0) return Status::BadQueryMode;
    mass = ion_mz(mass, items.charge);
  } else if (mode == PeakMz && items.polarity) {
    // The enum's values 1 and -1 serve as the sign: a positive ion gets back the electron it lost,
    // a negative one gives up its extra one.
    mass += static_cast<int>(*items.polarity) * kElectronMass;
  }
  // The tolerance is taken at the mass before electrons and groups are added, so ppm does not
  // refer to the corrected sum.
  return MassQuery{.mass = mass + electrons + *groups,
                   .tolerance = tolerance_at(mass, tolerance, unit)};
}

}  // namespace

Result<MassQuery> parse_mass_query(std::span<char> text, MassQueryMode mode) {
  if (mode > Precursor && !field_text(text).empty()) return Status::BadQueryMode;
  const Result<MassQueryItems> items = read_mass_query_items(text, mode);
  if (!items) return items.error();
  Result<MassQuery> query =
      items->measured_mass ? evaluate_measured_mass(*items, mode) : evaluate_formula(*items, mode);
  if (!query) return query;

  if (mode == Precursor) query->polarity = items->polarity.value_or(QueryPolarity::Either);
  // A Precursor query may hold a negative isotope, which would become a huge number in the
  // unsigned field.
  if (mode == ExactMass || mode == Precursor) query->i_value = std::max(items->isotope, 0);
  if (mode == PeakRange && items->tolerance_unit == ToleranceUnit::Ppm) {
    query->tolerance = items->tolerance;
    query->tolerance_in_ppm = true;
  } else if (query->mass + query->tolerance < 1.0) {
    return Status::MassTooSmall;
  }
  return query;
}

double relative_precision(double value, std::string_view text) {
  constexpr double kMargin = 1.02;
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  const std::size_t point = mantissa.find('.');
  double half_unit = 0.5;
  // The exponent cancels out of a ratio, so the mantissa alone is enough. For "1.5e3" an appended
  // 5 gives 1.55 - 1.5 = 0.05, and 0.05 / 1.5 is the relative half unit.
  if (mantissa.size() < text.size()) {
    value = leading_double(mantissa);
    if (value <= 0.0) return 0.0;
    half_unit = leading_double(std::string(mantissa) + (point == kNotFound ? ".5" : "5")) - value;
  } else if (point != kNotFound) {
    // The difference counts the point as well as the digits after it: "180.0634" gives 5, hence
    // 5e-5, and "180." gives 1, hence 0.5.
    half_unit = 5 * std::pow(10.0, -static_cast<double>(text.size() - point));
  }
  return half_unit / value * kMargin;
}

}  // namespace radida
