// Precursor charges, and the texts that state them: "[M+2H]2+", or "[M+H]+ => 120.1 => 77.0".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace radida {

/// Signed; 0 means that none is known.
using IonCharge = std::int8_t;

/// The charge of that value, or 0 when it lies outside -127 to 126.
constexpr IonCharge to_charge(std::int64_t value) {
  return value >= -127 && value <= 126 ? static_cast<IonCharge>(value) : IonCharge{0};
}

/// The record's polarity letter for a charge other than 0.
constexpr char polarity_of(IonCharge charge) { return charge < 0 ? 'N' : 'P'; }

/// The charge that ends a precursor type: 2 for "[M+2H]2+", -1 for "[M-H]-", 0 for "[M+H]".
IonCharge parse_precursor_charge(std::string_view precursor_type);

/// Whether the text is a bare mass such as "[785.4]+", whose sign says nothing of the charge's
/// size.
bool is_bracketed_mass_sign(std::string_view precursor_type);

/// The steps of an msN pathway are joined by "=>" or "->".
inline constexpr std::size_t kArrowLength = 2;

/// Where the first arrow is; the text's length if it has none.
std::size_t first_arrow_offset(std::string_view pathway);

/// Where the last arrow is; the text's length if it has none.
std::size_t last_arrow_offset(std::string_view pathway);

/// The charge of a pathway's first step, which may be 0. Nothing for a text without an arrow.
std::optional<IonCharge> pathway_charge(std::string_view pathway);

}  // namespace radida
