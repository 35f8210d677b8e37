// Precursor charges, and the texts that state them.
#include "storage/annotation/charge.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {

// In "[M+2H]2+" the bracket is at 5 and the sign at 7, which leaves "2" between them and gives 2.
// Trailing spaces and dots are skipped. The sign can't lie before the bracket, so the length below
// never wraps.
IonCharge parse_precursor_charge(std::string_view precursor_type) {
  const std::size_t sign = precursor_type.find_last_not_of(" .");
  const std::size_t bracket = precursor_type.rfind(']');
  if (sign == kNotFound || bracket == kNotFound || bracket == sign) return 0;

  const std::string_view digits = precursor_type.substr(bracket + 1, sign - bracket - 1);
  if (!std::ranges::all_of(digits, is_digit)) return 0;
  // A sign without digits means a single charge, as in "[M-H]-".
  const std::int32_t size = digits.empty() ? 1 : leading_int(digits);
  switch (precursor_type[sign]) {
    case '+':
      return to_charge(size);
    case '-':
      return to_charge(-size);
    default:
      return 0;
  }
}

bool is_bracketed_mass_sign(std::string_view precursor_type) {
  if (!consume(precursor_type, "[")) return false;
  const std::string_view mass =
      take_while(precursor_type, [](char c) { return is_digit(c) || c == '.'; });
  // Both views shrink as they are consumed, so exactly the bracket and one sign may remain;
  // "[785.4]2+" fails.
  return !mass.empty() && (precursor_type == "]+" || precursor_type == "]-");
}

std::size_t first_arrow_offset(std::string_view pathway) {
  // A failed find gives the largest size_t, so the minimum falls back to the text's length.
  return std::min({pathway.find("=>"), pathway.find("->"), pathway.size()});
}

std::size_t last_arrow_offset(std::string_view pathway) {
  // Stopping at two characters keeps the offset from wrapping. In "[M+H]+ => 120.1 => 77.0" this
  // finds 16, while the first arrow is at 7.
  for (std::size_t end = pathway.size(); end >= kArrowLength; --end) {
    const std::string_view pair = pathway.substr(end - kArrowLength, kArrowLength);
    if (pair == "=>" || pair == "->") return end - kArrowLength;
  }
  return pathway.size();
}

std::optional<IonCharge> pathway_charge(std::string_view pathway) {
  const std::size_t arrow = first_arrow_offset(pathway);
  if (arrow == pathway.size()) return std::nullopt;
  return parse_precursor_charge(pathway.substr(0, arrow));
}

}  // namespace radida
