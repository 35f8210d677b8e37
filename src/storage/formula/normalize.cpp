// The canonical text of a formula.
#include "storage/formula/normalize.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/formula/elements.h"

namespace radida {
namespace {

// Rewrites a formula in canonical form and computes its nominal mass. normalized_formula passes
// the text through a fixed series of steps: blanks and dots go first, then letter case is
// corrected, terms are read with their groups multiplied out, equal symbols are merged, and the
// result is sorted and checked against the known elements. normalize_formula does the same in
// place for a field. Counts are held in 64 bits and compared with the 32-bit limit along the way.
constexpr std::size_t kMaxOpenGroups = 14;
constexpr std::int64_t kMaxNumber = std::numeric_limits<std::int32_t>::max();

struct Term {
  // A view into the text given to read_terms, which must outlive the terms.
  std::string_view symbol;
  std::int64_t count;
};

bool is_parenthesis(char c) { return c == '(' || c == ')'; }

/// Without white space and dots, and without the number after a dot that follows a count.
std::string compacted(std::string_view text) {
  std::string compact;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '.' && !compact.empty() && is_digit(compact.back())) {
      take_while(text, [](char next) { return !is_letter(next) && !is_parenthesis(next); });
    } else if (c != '.' && !is_space(c)) {
      compact += c;
    }
  }
  return compact;
}

/// A small letter stays only as the second of a symbol. In a run of them each is taken for an
/// element, so that "co" is not cobalt and "cho" holds no holmium.
std::string with_corrected_case(std::string_view written) {
  std::string text(written);
  for (std::size_t i = 0; i < written.size(); ++i) {
    // The neighbours are looked up in `written`, not in the text being changed. Otherwise the "c"
    // of "co", once raised, would make the "o" look like the end of a symbol and give Co.
    const bool ends_symbol =
        i > 0 && is_upper(written[i - 1]) && !is_lower(char_at(written, i + 1));
    if (!ends_symbol) text[i] = to_upper(written[i]);
  }
  return text;
}

/// 1 where none is written.
std::int64_t take_count(std::string_view& text) {
  return is_digit(char_at(text, 0)) ? *take_int64(text) : 1;
}

bool multiply(std::span<Term> group, std::int64_t multiplier) {
  // With the multiplier and the counts both limited to 31 bits, the products below cannot overflow
  // 64 bits. The check after them restores the limit for the next enclosing group.
  if (multiplier > kMaxNumber) return false;
  for (Term& term : group) term.count *= multiplier;
  return std::ranges::all_of(group, [](const Term& term) { return term.count <= kMaxNumber; });
}

/// One term for each symbol as written, with the multipliers of its groups applied.
std::optional<std::vector<Term>> read_terms(std::string_view text) {
  std::vector<Term> terms;
  // A stack with the index of the first term of each open group.
  std::vector<std::size_t> group_starts;
  while (!text.empty()) {
    if (consume(text, "(")) {
      if (group_starts.size() == kMaxOpenGroups) return std::nullopt;
      group_starts.push_back(terms.size());
    } else if (!group_starts.empty() && consume(text, ")")) {
      // The span runs to the last term, so terms of inner groups are multiplied again by the outer
      // ones. In "(C(CH3)2)2" the inner 2 makes C2 and H6 of the CH3, and the outer 2 then gives
      // C2, C4 and H12.
      const std::span<Term> group = std::span(terms).subspan(group_starts.back());
      if (!multiply(group, take_count(text))) return std::nullopt;
      group_starts.pop_back();
    } else {
      // The braces matter: they guarantee that the symbol is taken before the count, which
      // arguments in a call's parentheses would not.
      const Term term{take_symbol(text), take_count(text)};
      if (term.symbol.empty() || term.count > kMaxNumber) return std::nullopt;
      terms.push_back(term);
    }
  }
  if (!group_starts.empty()) return std::nullopt;
  return terms;
}

/// One term for each element that is present.
std::vector<Term> merge_formula_elements(std::span<const Term> terms) {
  std::vector<Term> merged;
  for (const Term& term : terms) {
    const auto same = std::ranges::find(merged, term.symbol, &Term::symbol);
    if (same != merged.end()) {
      same->count += term.count;
    } else if (term.count > 0) {
      merged.push_back(term);
    }
  }
  return merged;
}

void sort_in_hill_order(std::vector<Term>& terms, HeavyHydrogen order) {
  std::string_view leading = order == HeavyHydrogen::AfterHydrogen ? "CHDT" : "CH";
  if (std::ranges::find(terms, "C", &Term::symbol) == terms.end()) leading = {};
  // The position in `leading` is the first sort key. Symbols not found there get the largest value
  // and follow in alphabetical order: C, H, D, Br for C2H4DBr. Without carbon `leading` is empty,
  // so the whole formula is alphabetical.
  std::ranges::sort(terms, {}, [leading](const Term& term) {
    return std::pair(leading.find(term.symbol), term.symbol);
  });
}

}  // namespace

std::optional<NormalizedFormula> normalized_formula(std::string_view formula, HeavyHydrogen order) {
  if (formula.size() > kMaxFormulaLength) return std::nullopt;
  const std::string written = compacted(formula);
  const std::string corrected = with_corrected_case(written);
  const std::optional<std::vector<Term>> read = read_terms(corrected);
  if (!read) return std::nullopt;
  std::vector<Term> terms = merge_formula_elements(*read);
  sort_in_hill_order(terms, order);

  std::string text;
  std::int64_t mass = 0;
  for (const auto& [symbol, count] : terms) {
    const Element* const element = find_element(symbol);
    if (element == nullptr) return std::nullopt;
    mass += count * element->nominal_mass;
    text += symbol;
    if (count > 1) text += std::to_string(count);
  }
  if (mass > kMaxNumber || text.size() > kMaxFormulaLength) return std::nullopt;
  // Both texts are already compacted, so removed blanks or dots alone do not count as a case
  // correction.
  return NormalizedFormula{std::move(text), static_cast<std::int32_t>(mass), corrected != written};
}

std::int32_t normalize_formula(std::span<char> field, HeavyHydrogen order) {
  if (field_text(field).empty()) return 0;
  const std::optional<NormalizedFormula> formula = normalized_formula(field_text(field), order);
  // The text must be shorter than the field, not just as long.
  if (!formula || formula->text.size() >= field.size()) return -1;
  copy_bounded(field, formula->text);
  return formula->nominal_mass;
}

}  // namespace radida
