// Writing a structure record as an SD entry.
#include "chem/molfile/molfile_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/text.h"
#include "chem/molfile/coordinates.h"
#include "chem/molfile/kcf_writer.h"
#include "chem/molfile/parsed_molfile.h"
#include "chem/perception/kekule.h"

namespace radida::chem {
namespace {

// Turns a structure record into the text of an SD entry. A glycan goes through the KCF writer and
// is wrapped in a molfile without atoms; any other structure becomes an atom table, which is
// adjusted and then printed as counts, atoms, bonds and properties. Bond lines need the record as
// well as the table, because the wedges are read from the record. An atom whose symbol does not
// look like an element is a plain carbon in the atom block, and its real label, charge and radical
// follow in an alias.
constexpr std::string_view kClosingLines = "M  END\n$$$$\n";
constexpr double kMoleculeBondLength = 0.812;
constexpr double kGlycanBondLength = 8.0;

std::string header_lines(std::string_view name, std::string_view comment) {
  return fmt::format("{}\n  -RADIDA-12099911132D 1   1.0         0.0          \n{}\n",
                     name.substr(0, kMaxLineLength), comment.substr(0, kMaxLineLength));
}

/// Any other atom is written as a carbon with an alias.
bool is_element_like(const Atom& atom) {
  const std::string& symbol = atom.symbol;
  // Judges only the shape: "Cl" and "D" pass, "OH" and "R1" do not. An empty symbol fails too,
  // since symbol[0] is then the terminating NUL.
  return is_upper(symbol[0]) && (symbol.size() == 1 || (symbol.size() == 2 && is_lower(symbol[1])));
}

/// The mass number of D and T, and 0 for all others.
int hydrogen_isotope(const Atom& atom) {
  if (atom.symbol == "D") return 2;
  return atom.symbol == "T" ? 3 : 0;
}

/// Forgets the hydrogens that a reader of the molfile would add by itself.
void drop_implicit_label_h(AtomTable& table) {
  for (Atom& atom : table.atoms) {
    if (atom.neighbours.empty() || atom.charge != 0 || !is_element_like(atom)) continue;
    // With a drawing valence of 4 and bonds adding up to 2, two hydrogens are implied, or one if
    // the atom is a doublet.
    const int implicit = std::max(drawing_valence(atom.symbol) - table.bond_order_sum(atom), 0) -
                         (atom.radical == Radical::Doublet ? 1 : 0);
    // Only an exact match is dropped. Any other number stays, and valence_field then states it in
    // the atom line.
    if (implicit == atom.hydrogens) atom.hydrogens = 0;
  }
}

int charge_code(const Atom& atom) {
  if (!is_element_like(atom)) return 0;
  if (atom.charge == 0) return atom.radical == Radical::Doublet ? kDoubletChargeCode : 0;
  const bool has_code = atom.radical == Radical::None && std::abs(atom.charge) < kDoubletChargeCode;
  // Charges from -3 to 3 fit: +1 gives 3 and -1 gives 5. A larger charge, or one beside a radical,
  // gives 0 here and is left to the "M  CHG" and "M  RAD" lines.
  return has_code ? kDoubletChargeCode - atom.charge : 0;
}

int valence_field(const AtomTable& table, const Atom& atom) {
  // Hydrogens still present here differ from what a reader would add, or belong to a lone, charged
  // or aliased atom, so the total is stated: bonds of 2 and one hydrogen give 3.
  if (atom.hydrogens > 0) return table.bond_order_sum(atom) + atom.hydrogens;
  // A lone atom without hydrogens must say so, or a reader may fill it up with them.
  if (atom.neighbours.empty()) return kZeroValence;
  return atom.explicit_valence < kZeroValence ? atom.explicit_valence : 0;
}

std::string atom_lines(const AtomTable& table, const FileScale& scale) {
  const std::vector<Vector> positions = straightened_positions(table);
  std::string text;
  for (std::size_t i = 0; i < table.atoms.size(); ++i) {
    const Atom& atom = table.atoms[i];
    const auto [x, y] = scale(positions[i]);
    const int isotope = hydrogen_isotope(atom);
    std::string_view symbol = "C";
    if (is_element_like(atom)) symbol = atom.symbol;
    // "D" and "T" pass as element symbols, so this comes last to replace them. Their mass
    // difference is then 1 or 2, and for all other atoms the -1 is raised to 0.
    if (isotope != 0) symbol = "H";
    text += fmt::format("{:10.4f}{:10.4f}{:10.4f} {:<3}{:2}{:3}  0     0{:3}  0  0  0  0\n", x, y,
                        0.0, symbol, std::max(isotope - 1, 0), charge_code(atom),
                        valence_field(table, atom));
  }
  return text;
}

std::string bond_lines(const AtomTable& table, const StructureRecord& structure) {
  std::string text;
  for (std::size_t atom = 0; atom < table.atoms.size(); ++atom) {
    for (const Neighbour neighbour : table.atoms[atom].neighbours) {
      // A bond is listed at both of its atoms; it is written from the one with the lower index.
      if (neighbour.atom < atom) continue;
      const Bond& bond = table.bonds[neighbour.bond];
      // A positive sign puts the narrow end at first_atom, a negative one at the other atom. With
      // -1 and first_atom equal to `atom`, the neighbour is written first and the code becomes 1.
      // The value is looked up by bond.line, the bond's index in the record.
      const auto stereo = int{structure.bond_stereo[bond.line]};
      // A molfile's wedge has its narrow end at the first atom.
      const bool swapped = stereo != 0 && (stereo > 0) != (bond.first_atom == atom);
      text += fmt::format("{:3}{:3}{:3}{:3}  0  0  0\n", (swapped ? neighbour.atom : atom) + 1,
                          (swapped ? atom : neighbour.atom) + 1, static_cast<int>(bond.order),
                          std::abs(stereo));
    }
  }
  return text;
}

std::string alias_lines(const AtomTable& table) {
  std::string text;
  for (std::size_t i = 0; i < table.atoms.size(); ++i) {
    const Atom& atom = table.atoms[i];
    if (is_element_like(atom)) continue;
    const std::string carets(std::min(static_cast<std::size_t>(atom.radical), std::size_t{2}), '^');
    text += fmt::format("A  {}\n{}{}{}\n", i + 1, atom.symbol, charge_mark(atom.charge), carets);
  }
  return text;
}

/// Lists the atoms without an alias whose value is not 0.
std::string value_lines(const AtomTable& table, std::string_view keyword,
                        int (*value_of)(const Atom&)) {
  constexpr std::size_t kPairsPerLine = 8;
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < table.atoms.size(); ++i) {
    // Atoms with an alias are left out because the alias already carries their charge and radical.
    const int value = is_element_like(table.atoms[i]) ? value_of(table.atoms[i]) : 0;
    if (value != 0) pairs.push_back(fmt::format(" {:3} {:3}", i + 1, value));
  }
  std::string text;
  for (std::size_t done = 0; done < pairs.size(); done += kPairsPerLine) {
    // Ten pairs make one line of eight and one of two, each starting with its own count.
    const auto line = std::span(pairs).subspan(done, std::min(kPairsPerLine, pairs.size() - done));
    text += fmt::format("M  {}{:3}{}\n", keyword, line.size(), fmt::join(line, ""));
  }
  return text;
}

std::string write_molfile_ctab(const AtomTable& table, const StructureRecord& structure,
                               double bond_length) {
  // Built before the counts line, which has to state how many property lines follow. The 1 added
  // there is for "M  END"; "$$$$" lies outside the molfile and is not counted.
  const std::string properties =
      alias_lines(table) + value_lines(table, "CHG", [](const Atom& atom) { return atom.charge; }) +
      value_lines(table, "RAD", [](const Atom& atom) { return static_cast<int>(atom.radical); }) +
      value_lines(table, "ISO", hydrogen_isotope);
  return fmt::format("{:3}{:3}  0  0  0  0  0  0  0  0{:3} V2000\n{}{}{}{}", table.atoms.size(),
                     table.bonds.size(), std::ranges::count(properties, '\n') + 1,
                     atom_lines(table, FileScale(structure, bond_length)),
                     bond_lines(table, structure), properties, kClosingLines);
}

}  // namespace

std::optional<std::string> write_structure_molfile(const StructureRecord& structure,
                                                   std::string_view name, std::string_view comment,
                                                   double bond_length) {
  // Checked ahead of both branches, as the KCF writer requires a well-formed record.
  if (!is_well_formed(structure)) return std::nullopt;
  if (is_glycan(structure)) {
    return wrap_kcf_text(write_kcf_glycan(structure, name, bond_length), name, comment);
  }
  std::optional<AtomTable> table = structure_to_atoms(structure);
  if (!table) return std::nullopt;
  // Done while the aromatic bonds are still in the table; valence_field later adds up the orders
  // that kekulization leaves.
  drop_implicit_label_h(*table);
  if (!kekulize_aromatic_bonds(*table)) return std::nullopt;
  return header_lines(name, comment) + write_molfile_ctab(*table, structure, bond_length);
}

std::optional<std::string> write_structure_sd_entry(const StructureRecord& structure,
                                                    std::string_view name,
                                                    std::string_view comment) {
  return write_structure_molfile(structure, name, comment,
                                 is_glycan(structure) ? kGlycanBondLength : kMoleculeBondLength);
}

std::string wrap_kcf_text(std::string_view kcf, std::string_view name, std::string_view comment) {
  // The skip count is the number of line feeds, so `kcf` must end in one for its last line to be
  // counted.
  return fmt::format("{}  0  0  0  0  0  0  0  0  0  0999 V2000\nS  SKP{:3}\n{}{}",
                     header_lines(name, comment), std::ranges::count(kcf, '\n'), kcf,
                     kClosingLines);
}

}  // namespace radida::chem
