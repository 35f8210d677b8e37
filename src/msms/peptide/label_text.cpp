// The pieces that all kinds of peak label are made of.
#include "msms/peptide/label_text.h"

#include <algorithm>
#include <cstdlib>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::msms {

// Reads isotope suffixes and caret charges, and fits them into Annotation's narrow fields. "+2i"
// gives 8 + 2 = 10 and "-i" gives 7; the clamp starts at 1 because 0 means not known.
std::optional<IsotopeSuffix> parse_isotope_suffix(std::string_view text) {
  constexpr std::int64_t kHighestIsotope = 31;
  if (!text.ends_with('i')) return std::nullopt;
  text.remove_suffix(1);
  const std::size_t start = text.find_last_not_of("0123456789");
  const char sign = char_at(text, start);
  if (sign != '+' && sign != '-') return std::nullopt;
  std::string_view digits = text.substr(start + 1);
  const std::int64_t offset = take_int(digits).value_or(1);
  const std::int64_t isotope = kMonoisotopic + (sign == '-' ? -offset : offset);
  return IsotopeSuffix{
      static_cast<std::uint8_t>(std::clamp<std::int64_t>(isotope, 1, kHighestIsotope)), start};
}

std::int8_t charge_after_caret(std::string_view text) {
  // Widened before abs, since the lowest int has no positive counterpart.
  return saturate<std::int8_t>(std::abs(std::int64_t{leading_int(drop(text, 1))}));
}

}  // namespace radida::msms
