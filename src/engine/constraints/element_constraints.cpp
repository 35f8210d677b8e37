// Constraints on the elements of a formula.
#include "engine/constraints/element_constraints.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::engine {
namespace {

// Reads a formula from left to right as pairs of an element symbol and a number, and holds them
// against a host's constraint block. take_atoms cuts one pair off the front of the view it is
// given, so its callers loop until no capital letter is left. The element list is tested first.
// Then the formula is read anew for each atom rule, and the first rule that fails ends the test.
struct Atoms {
  char first;
  char second;  ///< a blank in a symbol of one letter
  std::int32_t count;
};

/// Stored formulas may be cut short or name no real element, so only their spelling is read.
std::optional<Atoms> take_atoms(std::string_view& formula) {
  take_while(formula, [](char c) { return !is_upper(c); });
  if (formula.empty()) return std::nullopt;
  const bool two_letters = is_lower(char_at(formula, 1));
  Atoms atoms{formula[0], two_letters ? formula[1] : ' ', 1};
  formula.remove_prefix(two_letters ? 2 : 1);
  const std::string_view digits = take_while(formula, is_digit);
  // Without digits the count stays at 1: "CH4" gives C with 1, then H with 4.
  if (!digits.empty()) atoms.count = leading_int(digits);
  return atoms;
}

bool meets_element_list(const radida_constraints& block, std::string_view formula) {
  const std::span listed(block.elements, block.element_count);
  if (listed.empty()) return true;
  std::size_t found = 0;
  while (const std::optional<Atoms> atoms = take_atoms(formula)) {
    const auto names_them = [&](const auto& symbol) {
      return symbol[0] == atoms->first && symbol[1] == atoms->second;
    };
    if (std::ranges::none_of(listed, names_them)) return false;
    ++found;
  }
  // With C, H and O listed, "C2H6" finds two of three and fails in mode 0. In any other mode it
  // passes, since it holds nothing outside the list.
  const bool all_required = block.element_mode == 0;
  return !all_required || found == listed.size();
}

std::optional<std::int32_t> atom_count(std::string_view formula, std::span<const char, 2> symbol) {
  // take_atoms gives a blank as the second letter of a short symbol, so whatever else the host put
  // there must become one before the two are compared.
  const char second = is_lower(symbol[1]) ? symbol[1] : ' ';
  while (const std::optional<Atoms> atoms = take_atoms(formula)) {
    if (atoms->first == symbol[0] && atoms->second == second) return atoms->count;
  }
  return std::nullopt;
}

bool meets_atom_rule(std::optional<std::int32_t> count, char relation, std::int32_t limit) {
  switch (relation) {
    case '<':
      // An element that the formula lacks is below any limit, even 0.
      return !count || *count < limit;
    case '=':
      return count.value_or(0) == limit;
    case '>':
      return count && *count > limit;
    default:
      // Any other operator asks only that the element occurs, and the limit is not read.
      return count.has_value();
  }
}

}  // namespace

bool meets_element_constraints(const radida_constraints& block, std::string_view formula) {
  if (block.atom_rule_count < 0 || !meets_element_list(block, formula)) return false;
  for (int i = 0; i < block.atom_rule_count; ++i) {
    const std::optional<std::int32_t> count = atom_count(formula, block.atom_elements[i]);
    if (!meets_atom_rule(count, block.atom_operators[i], block.atom_counts[i])) return false;
  }
  return true;
}

}  // namespace radida::engine
