// The families of precursor types that a search constraint can ask for.
#include <algorithm>
#include <optional>

#include "storage/annotation/precursor_type.h"

namespace radida {
namespace {

using enum IonPart;

/// A condition on the parts of a stored precursor type. The empty one always holds.
struct Condition {
  IonParts all_of{};
  IonParts any_of{};
  IonParts none_of{};

  constexpr bool holds(IonParts parts) const {
    return parts.has(all_of) && (any_of.empty() || parts.has_any(any_of)) &&
           !parts.has_any(none_of);
  }
};

constexpr IonParts kAdducts = {Sodium, Potassium, Chloride, Formate};
constexpr IonParts kLosses = {WaterLoss, AmmoniaLoss};

constexpr Condition kProtonated = {{Molecule, Proton}, {}, kAdducts | kLosses | Other};
constexpr Condition kAdduct = {Molecule, kAdducts, kLosses | Proton | Other};
constexpr Condition kIon = {Molecule, kAdducts | Proton, kLosses | Other};
constexpr Condition kLoss = {{}, kLosses, {}};
constexpr Condition kProtonatedWithLoss = {{Molecule, Proton}, {}, kAdducts | Other};
constexpr Condition kAdductWithLoss = {Molecule, kAdducts, {Proton, Other}};
constexpr Condition kIonWithLoss = {Molecule, kAdducts | Proton, Other};
constexpr Condition kOtherOnly = {Other, {}, kLosses};
constexpr Condition kOther = {Other, {}, {}};
constexpr Condition kAnything = {};

// A constraint is a combination of four choices.
constexpr IonParts kWantProtonated = Proton;
constexpr IonParts kWantAdducts = {Molecule, Sodium, Potassium};
constexpr IonParts kWantLosses = kLosses;
constexpr IonParts kWantOther = Other;

struct Family {
  IonParts wanted;
  Condition first;
  std::optional<Condition> second{};
};

constexpr Family kFamilies[] = {
    {kWantProtonated, kProtonated},
    {kWantAdducts, kAdduct},
    {kWantProtonated | kWantAdducts, kIon},
    {kWantLosses, kLoss},
    {kWantLosses | kWantProtonated, kProtonatedWithLoss},
    {kWantLosses | kWantAdducts, kAdductWithLoss},
    {kWantLosses | kWantProtonated | kWantAdducts, kIonWithLoss},
    {kWantOther, kOtherOnly},
    {kWantOther | kWantProtonated, kProtonated, kOtherOnly},
    {kWantOther | kWantAdducts, kAdduct, kOtherOnly},
    {kWantOther | kWantProtonated | kWantAdducts, kIon, kOtherOnly},
    {kWantOther | kWantLosses, kOther},
    {kWantOther | kWantLosses | kWantProtonated, kProtonatedWithLoss, kOther},
    {kWantOther | kWantLosses | kWantAdducts, kAdductWithLoss, kOther},
    {kWantOther | kWantLosses | kWantProtonated | kWantAdducts, kAnything},
};

/// The parts that choose a family; a constraint's other bits are not looked at.
IonParts choice_of(IonParts wanted) {
  constexpr IonParts kChoosing = kAdducts | kLosses | Molecule | Proton | Other;
  return IonParts::from_bits(wanted.bits() & kChoosing.bits());
}

}  // namespace

bool precursor_types_compatible(std::uint16_t stored, std::uint32_t wanted) {
  const auto spectrum = PrecursorTypeCode::unpack(stored);
  const auto constraint = PrecursorTypeCode::unpack(static_cast<std::uint16_t>(wanted));
  // In a constraint the label bit asks to leave labelled ions out.
  if (spectrum.parts.has(IsotopeLabel) && constraint.parts.has(IsotopeLabel)) return false;
  if (spectrum.ms_level < 2 || spectrum.ms_level > constraint.ms_level) return false;

  const auto* family = std::ranges::find(kFamilies, choice_of(constraint.parts), &Family::wanted);
  if (family == std::end(kFamilies)) return false;
  return family->first.holds(spectrum.parts) ||
         (family->second && family->second->holds(spectrum.parts));
}

}  // namespace radida
