// The canonical text of a formula: Hill order, whatever spelling it arrived in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace radida {

/// As written and as normalised.
inline constexpr std::size_t kMaxFormulaLength = 99;

/// Where D and T stand in a formula with carbon.
enum class HeavyHydrogen : std::uint8_t {
  AfterHydrogen,  ///< C2H4DBr
  Alphabetical,   ///< C2H4BrD
};

struct NormalizedFormula {
  std::string text;
  std::int32_t nominal_mass = 0;
  bool case_corrected = false;
};

/// Reads blanks, dots, parentheses, repeated elements and, where that is unambiguous, lower case.
/// A number after a dot is dropped: "C6H6.2H2O" is C6H8O. Nothing when the text is no formula.
std::optional<NormalizedFormula> normalized_formula(
    std::string_view formula, HeavyHydrogen order = HeavyHydrogen::AfterHydrogen);

/// Rewrites the text in `field` and gives its nominal mass; 0 for an empty text. Gives -1 and
/// leaves the field alone when the text is no formula or its normal form would not fit.
std::int32_t normalize_formula(std::span<char> field,
                               HeavyHydrogen order = HeavyHydrogen::AfterHydrogen);

}  // namespace radida
