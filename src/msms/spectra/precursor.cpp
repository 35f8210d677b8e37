// Precursor ions.
#include "msms/spectra/precursor.h"

#include <algorithm>

#include "base/text.h"
#include "storage/annotation/record_annotation.h"
#include "storage/formula/composition.h"
#include "storage/formula/normalize.h"
#include "storage/spectrum/stored_number.h"

namespace radida::msms {

// Works out a precursor's m/z, charge and exact mass from a record's stored fields, and the window
// around it. Unknown values have fallbacks: the m/z stays 0, which is_known() reports and which
// leaves no window, the charge counts as 1, and the mass comes from the formula or else is 0.
Precursor Precursor::of_stored_value(std::uint32_t stored_mz, int charge) {
  if (!is_at_least_one(stored_mz)) return {.charge = charge};
  const std::int64_t hundredths = stored_value_hundredths(stored_mz);
  return {stored_value_to_dbl(stored_mz), (hundredths + 50) / 100, charge};
}

int settled_charge(SpectrumRecord& record) {
  if (record.charge == 0) settle_charge_and_instrument(record);
  return record.charge == 0 ? 1 : record.charge;
}

double mass_difference(const Precursor& a, const Precursor& b) {
  // Protons count with the sign of the charge: 2+ at 500 against 1+ at 999 gives 1000 - 999 -
  // 1.00728, about -0.00728.
  return (a.absolute_charge() * a.mz - b.absolute_charge() * b.mz) -
         (a.charge - b.charge) * kProtonMass;
}

double stated_exact_mass(const SpectrumRecord& record) {
  return is_exact_mass(record.exact_mass) ? packed_f32_to_dbl(record.exact_mass) : 0.0;
}

double exact_mass_of(const SpectrumRecord& record) {
  if (const double stated = stated_exact_mass(record); stated > 0.0) return stated;
  const std::optional<NormalizedFormula> formula = normalized_formula(field_text(record.formula));
  if (!formula) return 0.0;
  return parse_formula_masses(formula->text).value_or(FormulaMasses{}).exact_mass;
}

ExclusionWindow ExclusionWindow::around(const Precursor& precursor, const MsmsOptions& options) {
  if (!options.exclude_precursor || !precursor.is_known()) return {};
  const double stated = options.exclusion_width.value_or(Tolerance{}).at(precursor.mz);
  const double half_width = stated > 0.0 ? stated
                                         : std::max(options.product_tolerance.at(precursor.mz),
                                                    options.precursor_tolerance.at(precursor.mz));
  // A half-width of 0.3 rounds to 0, which still excludes the nominal centre itself, as
  // holds_nominal() includes the edge.
  return {precursor.mz, half_width, precursor.nominal_mz, round_half_up(half_width)};
}

}  // namespace radida::msms
