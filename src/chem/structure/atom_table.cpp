// The atom table: a drawing unpacked into atoms and the bonds between them.
#include "chem/structure/atom_table.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace radida::chem {
namespace {

/// A second code for a single bond.
constexpr std::uint8_t kUnsetBondCode = 255;

BondOrder order_of_code(std::uint8_t code) {
  return code == kUnsetBondCode ? BondOrder::Single : static_cast<BondOrder>(code + 1);
}

/// The carbon of carbon monoxide or of an isocyanide, which has no hydrogen.
bool is_terminal_carbon(const AtomTable& table, const Atom& atom) {
  if (atom.neighbours.size() != 1 || table.bond_order_sum(atom) != 3) return false;
  const Atom& partner = table.atoms[atom.neighbours.front().atom];
  if (partner.symbol == "O") return partner.neighbours.size() == 1;
  return (partner.symbol == "N" || partner.symbol == "P") && partner.neighbours.size() == 2;
}

/// For an atom that no label at a bond's end names: whether the element's own rules would give it
/// other hydrogens than the drawing does.
bool needs_explicit_valence(const AtomTable& table, const Atom& atom) {
  const int bonds = table.bond_order_sum(atom);
  if (is_hydrogen(atom.symbol)) return false;
  if (bonds + atom.hydrogens >= kZeroValence) return atom.hydrogens > 0;

  const bool unsaturated = bonds < atom.element->greatest_valence;
  const bool marked = atom.charge != 0 || atom.radical != Radical::None;
  if (marked && (atom.hydrogens > 0 || unsaturated)) return true;

  const std::span<const std::int8_t> usual = alternative_valences(atom.symbol, 0);
  if (!usual.empty() && bonds + atom.hydrogens == usual.front()) return false;
  if (atom.hydrogens > 0) return true;
  if (atom.symbol == "C") return is_terminal_carbon(table, atom);
  return unsaturated && bonds != atom.element->default_valence &&
         std::ranges::count(usual, bonds) == 0;
}

int explicit_valence(const AtomTable& table, const Atom& atom, bool labelled) {
  if (atom.neighbours.empty()) return kZeroValence;
  if (atom.element == nullptr || !is_upper(atom.symbol.front())) return 0;
  if (!table.has_definite_valence(atom)) return 0;
  if (!labelled && !needs_explicit_valence(table, atom)) return 0;
  return table.bond_order_sum(atom) + atom.hydrogens;
}

/// Adds a label that stands on a point of its own, but where an atom is.
void merge_label(Atom& atom, const AtomLabel& label, LabelHydrogens hydrogens) {
  if (!label.symbol.empty()) {
    if (label.symbol == atom.symbol) return;
    const AtomLabel split = parse_atom_label(label.symbol, hydrogens);
    atom.symbol = split.symbol;
    atom.hydrogens += split.hydrogens;
  }
  atom.charge += label.charge;
  const int radical = static_cast<int>(atom.radical) + static_cast<int>(label.radical);
  atom.radical = std::min(static_cast<Radical>(radical), Radical::Triplet);
}

class TableBuilder {
 public:
  explicit TableBuilder(const StructureRecord& structure) : structure_(structure) {}

  bool add_bond(std::size_t line) {
    const std::size_t first = atom_of_end_point(2 * line);
    const std::size_t second = atom_of_end_point(2 * line + 1);
    if (first == second) return true;
    std::vector<Neighbour>& of_first = table_.atoms[first].neighbours;
    std::vector<Neighbour>& of_second = table_.atoms[second].neighbours;
    if (std::max(of_first.size(), of_second.size()) == kMaxNeighbours) return false;

    const BondOrder order = order_of_code(structure_.bond_code[line]);
    if (const auto twin = table_.bond_between(first, second)) {
      table_.bonds[*twin] = {std::max(order, table_.bonds[*twin].order), line, first};
    } else {
      of_first.push_back({second, table_.bonds.size()});
      of_second.push_back({first, table_.bonds.size()});
      table_.bonds.push_back({order, line, first});
    }
    return true;
  }

  void add_single_point(std::size_t point) {
    const std::vector<std::size_t> labels = labels_at(point);
    const AtomLabel label =
        labels.empty() ? AtomLabel{} : parse(labels.back(), LabelHydrogens::Keep);
    if (const auto atom = atom_at(point)) {
      const bool at_bond = *atom < structure_.end_point_count;
      merge_label(table_.atoms[*atom], label,
                  at_bond ? LabelHydrogens::Count : LabelHydrogens::Keep);
    } else {
      table_.atoms.push_back({label, point_at(structure_, point)});
    }
  }

  AtomTable finish() && {
    for (Atom& atom : table_.atoms) {
      if (atom.symbol.empty()) atom.symbol.push_back('C');
      atom.element = find_element(atom.symbol);
    }
    for (std::size_t i = 0; i < table_.atoms.size(); ++i) {
      table_.atoms[i].explicit_valence = explicit_valence(table_, table_.atoms[i], labelled_[i]);
    }
    return std::move(table_);
  }

 private:
  std::optional<std::size_t> atom_at(std::size_t point) const {
    const auto atom = std::ranges::find(table_.atoms, point_at(structure_, point), &Atom::position);
    if (atom == table_.atoms.end()) return std::nullopt;
    return atom - table_.atoms.begin();
  }

  std::vector<std::size_t> labels_at(std::size_t point) const {
    std::vector<std::size_t> labels;
    for (std::size_t label = 0; label < label_count(structure_); ++label) {
      if (structure_.label_point[label] == point) labels.push_back(label);
    }
    return labels;
  }

  AtomLabel parse(std::size_t label, LabelHydrogens hydrogens) const {
    AtomLabel parsed = parse_atom_label(field_text(structure_.labels[label]), hydrogens);
    if (parsed.symbol.size() == kLabelSize) parsed.symbol.pop_back();
    return parsed;
  }

  std::size_t atom_of_end_point(std::size_t point) {
    const std::optional<std::size_t> known = atom_at(point);
    if (!known) return add_atom(point);
    Atom& atom = table_.atoms[*known];
    for (const std::size_t label : labels_at(point)) {
      const AtomLabel parsed = parse(label, LabelHydrogens::Count);
      if (atom.symbol.empty()) {
        static_cast<AtomLabel&>(atom) = parsed;
        labelled_.set(*known);
      } else if (!parsed.symbol.empty()) {
        atom.symbol = parsed.symbol;
      }
    }
    return *known;
  }

  /// Of several labels the last one counts, though one without a symbol leaves the symbol before.
  std::size_t add_atom(std::size_t point) {
    const std::size_t index = table_.atoms.size();
    Atom& atom = table_.atoms.emplace_back();
    atom.position = point_at(structure_, point);
    for (const std::size_t label : labels_at(point)) {
      AtomLabel parsed = parse(label, LabelHydrogens::Count);
      if (byte_value(char_at(parsed.symbol, 0)) <= ' ') parsed.symbol = atom.symbol;
      static_cast<AtomLabel&>(atom) = parsed;
      atom.label = label;
    }
    labelled_[index] = !atom.symbol.empty();
    return index;
  }

  const StructureRecord& structure_;
  AtomTable table_;
  AtomSet labelled_;
};

}  // namespace

int AtomTable::count_bonds(const Atom& atom, BondOrder wanted) const {
  return static_cast<int>(std::ranges::count_if(
      atom.neighbours, [&](Neighbour neighbour) { return order(neighbour) == wanted; }));
}

std::optional<std::size_t> AtomTable::bond_between(std::size_t a, std::size_t b) const {
  const auto neighbour = std::ranges::find(atoms[a].neighbours, b, &Neighbour::atom);
  if (neighbour == atoms[a].neighbours.end()) return std::nullopt;
  return neighbour->bond;
}

int AtomTable::bond_order_sum(const Atom& atom) const {
  return static_cast<int>(atom.neighbours.size()) + count_bonds(atom, BondOrder::Double) +
         2 * count_bonds(atom, BondOrder::Triple) + count_bonds(atom, BondOrder::Aromatic) / 2;
}

bool AtomTable::has_definite_valence(const Atom& atom) const {
  const auto is_query = [&](Neighbour neighbour) { return order(neighbour) > BondOrder::Aromatic; };
  return count_bonds(atom, BondOrder::Aromatic) <= 3 &&
         std::ranges::none_of(atom.neighbours, is_query);
}

std::optional<AtomTable> structure_to_atoms(const StructureRecord& structure) {
  if (!is_well_formed(structure)) return std::nullopt;
  TableBuilder builder(structure);
  for (std::size_t line = 0; line < bond_count(structure); ++line) {
    if (!builder.add_bond(line)) return std::nullopt;
  }
  for (std::size_t point = structure.end_point_count; point < structure.point_count; ++point) {
    builder.add_single_point(point);
  }
  return std::move(builder).finish();
}

}  // namespace radida::chem
