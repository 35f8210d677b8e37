// Atom labels such as "NH2", "O-" and "C.": a symbol with hydrogens, radical marks and a charge.
#include "chem/structure/atom_label.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::chem {
namespace {

constexpr std::string_view kRadicalMarks = ".:^";

/// A number that is missing or 0 counts as 1.
int multiplier(std::int32_t number) { return number == 0 ? 1 : saturate<std::int8_t>(number); }

Radical radical_of(std::string_view text) {
  if (contains(text, ':')) return Radical::Singlet;
  const auto dots = std::ranges::count(text, '.');
  if (dots == 0) return Radical::None;
  return dots == 1 ? Radical::Doublet : Radical::Triplet;
}

}  // namespace

AtomLabel parse_atom_label(std::string_view text, LabelHydrogens hydrogens) {
  AtomLabel label{.radical = radical_of(text)};
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '+' || c == '-') {
      label.charge += (c == '+' ? 1 : -1) * multiplier(take_int(text).value_or(0));
    } else if (c == 'H' && hydrogens == LabelHydrogens::Count && !is_lower(char_at(text, 0))) {
      label.hydrogens += multiplier(leading_int(take_while(text, is_digit)));
    } else if (!contains(kRadicalMarks, c)) {
      label.symbol += c;
    }
  }
  if (label.symbol.empty()) label.symbol = counted("H", std::exchange(label.hydrogens, 0));
  return label;
}

std::string label_text(const AtomLabel& label) {
  constexpr std::array kMarkOfRadical = {"", ":", ".", ".."};
  return label.symbol + counted("H", label.hydrogens) +
         kMarkOfRadical[static_cast<std::size_t>(label.radical)] + charge_mark(label.charge);
}

std::string counted(std::string_view symbol, int count) {
  if (count < 1) return {};
  return std::string(symbol) + (count > 1 ? std::to_string(count) : "");
}

std::string charge_mark(int charge) { return counted(charge > 0 ? "+" : "-", std::abs(charge)); }

std::string strip_charge_marks(std::string_view text) {
  std::string stripped;
  while (!text.empty()) {
    if (consume(text, "+") || consume(text, "-")) {
      take_while(text, is_digit);
    } else {
      stripped += text.front();
      text.remove_prefix(1);
    }
  }
  return stripped;
}

std::string strip_marks(std::string_view text) {
  std::string stripped = strip_charge_marks(text);
  std::erase_if(stripped, [](char c) { return contains(kRadicalMarks, c); });
  return stripped;
}

}  // namespace radida::chem
