// The molecular formula of a drawing.
#include "chem/structure/formula.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::chem {
namespace {

/// By symbol, in byte order.
using Counts = std::map<std::string, int>;

// Hydrogens drawn as atoms go into elements under "H", the implied ones into hydrogens, and
// in_hill_order() adds the two. A wildcard is also counted in non_elements, which is therefore
// never the smaller number.
struct Tally {
  Counts elements;
  int hydrogens = 0;  ///< that are not drawn as atoms
  int non_elements = 0;
  int wildcards = 0;  ///< non-elements drawn as "?": each stands where a hydrogen was replaced
};

/// The symbols of a text such as "SO4", with "?" among them. Nothing when it is no formula.
std::optional<Counts> parse_formula_entries(std::string_view text) {
  Counts entries;
  while (!text.empty()) {
    if (!is_upper(text.front()) && text.front() != '?') return std::nullopt;
    // A lower-case second character makes a two-letter symbol: "SO4" gives S 1 and O 4, "Cl2"
    // gives Cl 2. Symbols that recur add up, and an empty text passes as a formula without
    // entries.
    const std::string symbol(text.substr(0, is_lower(char_at(text, 1)) ? 2 : 1));
    text.remove_prefix(symbol.size());
    entries[symbol.starts_with('?') ? "?" : symbol] += take_int(text).value_or(1);
  }
  return entries;
}

/// A molecule that is written as one label, such as "H2O".
void count_group(const Atom& atom, Tally& tally) {
  const AtomLabel label = parse_atom_label(atom.symbol, LabelHydrogens::Count);
  tally.hydrogens += label.hydrogens > 0 ? label.hydrogens : atom.hydrogens;
  for (const auto& [symbol, count] :
       parse_formula_entries(label.symbol).value_or(Counts{{"?", 1}})) {
    // "?" needs its own test because find_element() knows it as an element.
    if (symbol == "?" || find_element(symbol) == nullptr) {
      ++tally.non_elements;
    } else if (count > 0) {
      tally.elements[symbol] += count;
    }
  }
}

// The atom's element must not be null; count_atoms() tests that before it calls.
int attached_hydrogens(const AtomTable& table, const Atom& atom) {
  if (atom.neighbours.empty()) return 0;
  const int bonds = table.bond_order_sum(atom);
  // A stated valence of 4 with bonds that sum to 1 leaves 3 hydrogens. One of 2 with a sum of 3
  // would give -1, hence the lower limit of 0.
  return std::max(0, atom.explicit_valence != 0
                         ? atom.explicit_valence - bonds
                         : atom.element->free_valence(bonds, atom.charge, atom.radical));
}

Tally count_atoms(const AtomTable& table) {
  Tally tally;
  for (const Atom& atom : table.atoms) {
    // Marks such as "?" have an Element too, so it is the missing capital that sends them to the
    // last branch. The symbol must not be empty.
    const bool capital = is_upper(atom.symbol.front());
    if (capital && atom.element != nullptr) {
      ++tally.elements[atom.symbol];
      tally.hydrogens += attached_hydrogens(table, atom);
    } else if (capital && atom.neighbours.empty()) {
      count_group(atom, tally);
    } else {
      ++tally.non_elements;
      if (atom.symbol.starts_with('?')) ++tally.wildcards;
    }
  }
  return tally;
}

std::vector<std::pair<std::string, int>> in_hill_order(Tally tally) {
  // Without a single element there are no terms at all, and the formula is empty however many
  // non-elements were drawn.
  if (tally.elements.empty()) return {};
  const int hydrogens = tally.elements["H"] += tally.hydrogens;
  // All wildcards cancel or none do: 3 hydrogens and 2 wildcards give 2, but 1 and 2 give 0.
  // Neither count can drop below zero this way.
  const int cancelled = hydrogens >= tally.wildcards ? tally.wildcards : 0;

  std::vector<std::pair<std::string, int>> terms;
  // Carbon and hydrogen leave the map as they are put in front, or the insertion below would
  // repeat them. Without carbon, hydrogen keeps its alphabetical place.
  if (const auto carbon = tally.elements.extract("C")) {
    terms = {{"C", carbon.mapped()}, {"H", hydrogens - cancelled}};
    tally.elements.erase("H");
  }
  terms.insert(terms.end(), tally.elements.begin(), tally.elements.end());
  terms.emplace_back("?", tally.non_elements - cancelled);
  return terms;
}

}  // namespace

int write_structure_formula(std::span<char> buffer, const AtomTable& table) {
  if (buffer.empty()) return 0;
  buffer.front() = '\0';
  int dropped = 0;
  for (const auto& [symbol, count] : in_hill_order(count_atoms(table))) {
    // Terms with a count of 0 are skipped here, and a count of 1 is left unwritten.
    if (count > 0 && !append_bounded(buffer, symbol)) ++dropped;
    if (count > 1 && !append_bounded(buffer, std::to_string(count))) ++dropped;
  }
  // A shorter piece may still have fitted after one that was dropped, which would leave a wrong
  // formula, so the whole text goes.
  if (dropped > 0) buffer.front() = '\0';
  return dropped;
}

}  // namespace radida::chem
