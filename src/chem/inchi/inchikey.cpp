// The InChIKey of a molfile.
#include "chem/inchi/inchikey.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/inchi/inchi_library.h"
#include "chem/molfile/sd_reader.h"
#include "chem/structure/atom_label.h"

namespace radida::chem {
namespace {

/// Lets the library add the hydrogens of the element's usual valence.
constexpr int kUsualHydrogens = -1;

// Without a stated valence the library decides. Otherwise the bonds are taken off and the rest is
// hydrogen, never less than 0: valence 4 with bond orders that sum to 3 leaves 1.
int stated_hydrogens(const ParsedAtom& atom, int bond_order_sum) {
  if (atom.valence <= 0) return kUsualHydrogens;
  return atom.valence == kZeroValence ? 0 : std::max(0, atom.valence - bond_order_sum);
}

// An explicit isotope takes precedence over a mass difference. The flag tells the library that the
// number is a shift and not a mass, and 0 means that no isotope is stated.
int isotopic_mass(const ParsedAtom& atom) {
  if (atom.isotope != 0 || atom.mass_difference == 0) return atom.isotope;
  return ISOTOPIC_SHIFT_FLAG + atom.mass_difference;
}

inchi_Atom to_inchi_atom(const ParsedAtom& atom, int bond_order_sum) {
  AtomLabel label{atom.symbol, stated_hydrogens(atom, bond_order_sum)};
  if (atom.has_alias) {
    // A molecule of one atom, such as "OH2", is written as an alias with no valence.
    const AtomLabel alias = parse_atom_label(atom.symbol, LabelHydrogens::Count);
    // An alias without hydrogens changes nothing, so the label from the valence stays.
    if (alias.hydrogens > 0) label = alias;
  }
  inchi_Atom converted{.x = atom.x,
                       .y = atom.y,
                       .z = atom.z,
                       .num_iso_H = {saturate<S_CHAR>(label.hydrogens)},
                       .isotopic_mass = static_cast<AT_NUM>(isotopic_mass(atom)),
                       .radical = static_cast<S_CHAR>(atom.radical),
                       .charge = saturate<S_CHAR>(atom.charge)};
  copy_bounded(converted.elname, label.symbol);
  return converted;
}

/// Each bond is listed once, on its first atom. Nothing when an atom has no room for its bonds.
std::optional<std::vector<inchi_Atom>> to_inchi_atoms(const ParsedMolfile& molfile) {
  const std::vector<int> sums = molfile.bond_order_sums();
  std::vector<inchi_Atom> atoms(sums.size());
  std::ranges::transform(molfile.atoms, sums, atoms.begin(), to_inchi_atom);

  std::vector<int> degrees(atoms.size());
  for (const ParsedBond& bond : molfile.bonds) {
    // Both ends are counted although only the first stores the bond. The check comes before the
    // write, so the slot stays within the neighbour arrays of MAXVAL entries.
    if (++degrees[bond.first] > MAXVAL || ++degrees[bond.second] > MAXVAL) return std::nullopt;
    inchi_Atom& atom = atoms[bond.first];
    const AT_NUM slot = atom.num_bonds++;
    atom.neighbor[slot] = static_cast<AT_NUM>(bond.second);
    atom.bond_type[slot] = static_cast<S_CHAR>(bond.type);
    atom.bond_stereo[slot] = static_cast<S_CHAR>(bond.stereo);
  }
  return atoms;
}

}  // namespace

// Reads one entry, converts its atoms and bonds, and passes them to the library. Text that can't
// be read, a structure without atoms and an overfull atom all give nothing.
std::optional<InchiKey> molfile_to_inchikey(std::string_view molfile) {
  TextLines lines(molfile);
  const ReadResult<ParsedMolfile> parsed = read_sd_entry(lines);
  if (!parsed || parsed->atoms.empty()) return std::nullopt;
  std::optional<std::vector<inchi_Atom>> atoms = to_inchi_atoms(*parsed);
  return atoms ? standard_inchikey(*atoms) : std::nullopt;
}

std::optional<std::string> noble_gas_molfile(std::string_view formula) {
  constexpr std::array<std::string_view, 6> kNobleGases = {"He", "Ne", "Ar", "Kr", "Xe", "Rn"};
  if (std::ranges::count(kNobleGases, formula) == 0) return std::nullopt;
  // The 15 stands in the valence column, where the format uses it for a valence of zero, so that
  // no hydrogens are added to the atom. The columns are fixed in width, and the line relies on all
  // six symbols having two letters.
  return fmt::format(
      "\n"
      "  SingleAtom\n"
      "\n"
      "  1  0  0  0  0  0  0  0  0  0  1 V2000\n"
      "   12.8673   -8.8613    0.0000 {}  0  0  0  0  0 15  0  0  0  0  0  0\n"
      "M  END\n",
      formula);
}

}  // namespace radida::chem
