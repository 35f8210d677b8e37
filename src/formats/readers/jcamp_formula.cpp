// The MOLFORM of JCAMP-DX.
#include "formats/readers/jcamp_formula.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/formula/normalize.h"

namespace radida::formats {
namespace {

/// Erases the character at `position` and the digits behind it.
void erase_with_number(std::string& text, std::size_t position) {
  std::string_view rest = drop(text, position + 1);
  text.erase(position, 1 + take_while(rest, is_digit).size());
}

// A sign that occurs more than once is left alone, and so is one with an amount of 0. "C7H7+2"
// becomes "C7H7". A single dash between groups goes the same way: "C6H5-CH3" becomes "C6H5CH3".
void erase_charge(std::string& text, char sign) {
  if (std::ranges::count(text, sign) != 1) return;
  const std::size_t position = text.find(sign);
  const std::string_view amount = drop(text, position + 1);
  if (!amount.starts_with('0') || leading_int(amount) != 0) erase_with_number(text, position);
}

// Each turn of the loop takes out one '^' with its number, so it ends, and "^13C H4" becomes "C
// H4".
std::string without_marks(std::string_view formula) {
  std::string text(formula);
  erase_charge(text, '+');
  erase_charge(text, '-');
  while (contains(text, '^')) erase_with_number(text, text.find('^'));
  std::erase(text, '/');
  return text;
}

/// Whether dots are all that parts the symbols, because their letters are of one case.
bool has_dotted_symbols(std::string_view text) {
  // Mixed case already shows where a symbol begins, so the dots are not needed for that.
  if (std::ranges::any_of(text, is_upper) && std::ranges::any_of(text, is_lower)) return false;
  const auto dots = std::ranges::count(text, '.');
  int symbols = 0;
  int run = 0;
  for (const char c : text) {
    run = is_letter(c) ? run + 1 : 0;
    if (run > 2) return false;
    if (run == 1) ++symbols;
  }
  // "NA.CL" has one dot and two runs of letters and passes. "C6H5.HCL" has failed before this, on
  // its run of three letters.
  return dots > 0 && dots == symbols - 1;
}

std::string capitalize_symbols(std::string_view text) {
  std::string formula;
  char previous = '\0';
  for (const char c : text) {
    if (is_alphanumeric(c) || c == '(' || c == ')') {
      formula += is_letter(previous) ? to_lower(c) : to_upper(c);
    }
    // Kept for dropped characters too: the dot in "NA.CL" makes the next letter a capital again,
    // which gives "NaCl".
    previous = c;
  }
  return formula;
}

}  // namespace

std::int32_t jcamp_normalize_formula(std::span<char> field) {
  const std::string text = without_marks(field_text(field));
  std::optional<NormalizedFormula> formula;
  if (has_dotted_symbols(field_text(field))) formula = normalized_formula(capitalize_symbols(text));
  // Dotted groups can look like dotted symbols: "CH3.CH3" turns into "Ch3Ch3". The text with its
  // own capitals therefore gets a turn when the first attempt gives nothing.
  if (!formula) formula = normalized_formula(text);
  if (!formula) return 0;
  copy_bounded(field, formula->text);
  return formula->nominal_mass;
}

}  // namespace radida::formats
