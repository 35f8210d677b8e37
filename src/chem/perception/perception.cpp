// Bringing a drawing to its normal form, and finding its formula on the way.
#include "chem/perception/perception.h"

#include <algorithm>

#include "base/text.h"
#include "chem/perception/aromaticity.h"
#include "chem/perception/kekule.h"
#include "chem/structure/formula.h"

namespace radida::chem {
namespace {

using enum BondOrder;

/// Oxygen and sulfur between aromatic bonds get a double bond, which only their cations can have.
void charge_aromatic_oxygen_sulfur(AtomTable& table) {
  for (Atom& atom : table.atoms) {
    if ((atom.symbol == "O" || atom.symbol == "S") && atom.charge == 0 &&
        atom.radical == Radical::None && table.count_bonds(atom, Aromatic) >= 2) {
      atom.charge = 1;
    }
  }
}

// With three neighbours one bond may be double, as in a nitro group; with four, all have to be
// single, as in a trialkylamine oxide.
bool is_oxidisable_nitrogen(const AtomTable& table, const Atom& atom) {
  const std::size_t degree = atom.neighbours.size();
  return atom.symbol == "N" && atom.charge > 0 &&
         (degree == 3 || (degree == 4 && table.count_bonds(atom, Single) == 4));
}

bool is_oxide(const Atom& atom) {
  return atom.symbol == "O" && atom.neighbours.size() == 1 && atom.hydrogens == 0 &&
         atom.charge < 0;
}

/// Gives the atoms that lost their charge.
std::vector<Atom> normalize_n_oxides(AtomTable& table) {
  constexpr int kGreatestValence = 5;
  std::vector<Atom> changed;
  for (Atom& nitrogen : table.atoms) {
    if (!is_oxidisable_nitrogen(table, nitrogen) || !table.has_definite_valence(nitrogen)) continue;
    for (const Neighbour neighbour : nitrogen.neighbours) {
      Atom& oxygen = table.atoms[neighbour.atom];
      if (!is_oxide(oxygen) || table.order(neighbour) != Single) continue;
      // A nitro group drawn with one double bond and one oxide sums to 1 + 2 + 1 = 4, so the oxide
      // bond may become double and bring it to 5. In a nitrate, the second oxide then ends the
      // loop here and keeps its charge.
      if (table.bond_order_sum(nitrogen) + nitrogen.hydrogens >= kGreatestValence) break;
      table.order(neighbour) = Double;
      nitrogen.charge = oxygen.charge = 0;
      changed.insert(changed.end(), {nitrogen, oxygen});
    }
  }
  return changed;
}

void rewrite_label(StructureRecord& structure, std::size_t label,
                   std::string (*rewrite)(std::string_view)) {
  copy_bounded(structure.labels[label], rewrite(field_text(structure.labels[label])));
}

// The steps work on a table made from the record. The record itself is written only after the last
// step that can fail, so an early return leaves its labels and bonds alone.
Status normalize(StructureRecord& structure, Flags<Perception> options, std::span<char> formula) {
  std::optional<AtomTable> table = structure_to_atoms(structure);
  if (!table) return Status::Failed;
  // Written before the table's charges and bonds change, so the formula is there even when a later
  // step fails. The count of dropped pieces is used for OnlyFormula alone.
  const int dropped = write_structure_formula(formula, *table);
  if (options.has(Perception::OnlyFormula)) return static_cast<Status>(-dropped);

  // Counts aromatic bonds, so it has to come before kekulization, which leaves none.
  charge_aromatic_oxygen_sulfur(*table);
  if (!kekulize_aromatic_bonds(*table)) return Status::Failed;
  std::vector<Atom> uncharged;
  // Needs definite bond orders: in pyridine oxide the ring nitrogen then has 1 + 2 + 1 = 4 and can
  // take one more.
  if (options.has(Perception::NormalizeNOxides)) uncharged = normalize_n_oxides(*table);
  // An empty list still counts as a result, so a kept Kekule form passes the check below.
  const auto centres = options.has(Perception::KeepKekuleForm) ? std::vector<Point>()
                                                               : assign_aromatic_bonds(*table);
  if (!centres) return Status::NotDone;

  for (const Atom& atom : uncharged) {
    if (atom.label) rewrite_label(structure, *atom.label, strip_charge_marks);
  }
  for (const Bond& bond : table->bonds) {
    structure.bond_code[bond.line] = static_cast<std::uint8_t>(static_cast<int>(bond.order) - 1);
  }
  set_ring_centres(structure, *centres);
  return Status::Ok;
}

}  // namespace

Status perceive_structure(StructureRecord& structure, Flags<Perception> options,
                          std::span<char> formula) {
  if (is_glycan(structure)) {
    std::ranges::fill(formula, '\0');
    return Status::BadArgument;
  }
  if (!is_well_formed(structure)) return Status::Failed;

  const Status status =
      options.has(Perception::OnlyStripMarks) ? Status::Ok : normalize(structure, options, formula);
  // Marks come off last, so that the table and the formula are made from labels that still have
  // them.
  if (options.has_any({Perception::StripMarks, Perception::OnlyStripMarks})) {
    for (std::size_t label = 0; label < label_count(structure); ++label) {
      rewrite_label(structure, label, strip_marks);
    }
  }
  return status;
}

}  // namespace radida::chem
