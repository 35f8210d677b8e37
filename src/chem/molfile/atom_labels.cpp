// Which atoms of a molfile are labelled in its drawing, and with how many hydrogens.
#include "chem/molfile/atom_labels.h"

#include <algorithm>
#include <cmath>

#include "chem/structure/atom_label.h"

namespace radida::chem {
namespace {

// Decides for each atom whether the drawing shows a label, and builds its text. The bonds are
// first gathered by atom into sites, since the rules look at an atom's neighbours as well as at
// the atom. Each site then gets a hydrogen count and a flag that forces a carbon to be shown, and
// label_of() turns these into text or nothing. The results are in the order of the molfile's
// atoms.
constexpr int kTripleBondType = 3;
constexpr int kCarbonValence = 4;

/// An atom with its bonds.
struct Site {
  struct Link {
    std::size_t atom;
    int type;
  };

  // Refers into the parsed molfile, which must outlive the sites.
  const ParsedAtom& atom;
  int bond_order_sum = 0;
  std::vector<Link> links{};

  // The mass difference is not tested, so an isotope of carbon still counts as plain.
  bool is_plain() const {
    return atom.valence == 0 && atom.charge == 0 && atom.radical == Radical::None;
  }
  bool is_plain_carbon() const { return atom.symbol == "C" && !atom.has_alias && is_plain(); }
};

std::vector<Site> sites_of(const ParsedMolfile& molfile) {
  const std::vector<int> sums = molfile.bond_order_sums();
  std::vector<Site> sites;
  sites.reserve(sums.size());
  for (std::size_t i = 0; i < sums.size(); ++i) sites.push_back({molfile.atoms[i], sums[i]});
  // Both ends of a bond are used as indices unchecked, so they must name atoms of the molfile.
  for (const ParsedBond& bond : molfile.bonds) {
    sites[bond.first].links.push_back({bond.second, bond.type});
    // A bond from an atom to itself is listed once, so it counts as one link.
    if (bond.second != bond.first) sites[bond.second].links.push_back({bond.first, bond.type});
  }
  return sites;
}

/// The carbon of carbon monoxide or of an isocyanide. Neither it nor its partner has a hydrogen.
bool is_terminal_carbon(const std::vector<Site>& sites, const Site& site) {
  if (!site.is_plain_carbon() || site.links.size() != 1) return false;
  const Site& partner = sites[site.links.front().atom];
  if (site.links.front().type != kTripleBondType || !partner.is_plain()) return false;
  // The oxygen of carbon monoxide has no other bond. The nitrogen of an isocyanide has one more, a
  // single bond, which makes its sum 3 + 1 = 4.
  if (partner.atom.symbol == "O") return partner.links.size() == 1;
  return (partner.atom.symbol == "N" || partner.atom.symbol == "P") && partner.links.size() == 2 &&
         partner.bond_order_sum == 4;
}

/// Between two like bonds that are within ten degrees of one line, an atom would not be seen.
bool is_hidden_in_line(const std::vector<Site>& sites, const Site& site) {
  // This is 1 / sin 10°. The cross product is the product of the lengths times the sine, so the
  // test below holds for angles under ten degrees from a line.
  constexpr double kInverseSine = 5.76;
  if (site.links.size() != 2 || site.links[0].type != site.links[1].type) return false;
  const ParsedAtom& a = sites[site.links[0].atom].atom;
  const ParsedAtom& b = sites[site.links[1].atom].atom;
  const double ax = a.x - site.atom.x;
  const double ay = a.y - site.atom.y;
  const double bx = b.x - site.atom.x;
  const double by = b.y - site.atom.y;
  const double lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  // The negative dot product keeps neighbours on opposite sides and rejects two that lie in the
  // same direction. Neighbours at (-1, 0) and (1, 0.1) hide the atom: 1.005 > 0.576. A neighbour
  // at the atom's own place makes both sides 0, and the test fails.
  return lengths > kInverseSine * std::abs(ax * by - ay * bx) && ax * bx + ay * by < 0;
}

struct Hydrogens {
  int count = 0;
  bool shown_on_carbon = false;  ///< the atom gets a label even if it is an uncharged carbon
};

Hydrogens hydrogens_by_valence(const Site& site) {
  const ParsedAtom& atom = site.atom;
  const int bonds = site.bond_order_sum;
  // A valence that is unstated, or too small for the bonds drawn, gives way to the element's usual
  // count.
  if (atom.valence < bonds || (atom.valence == 0 && bonds == 0)) {
    return {implicit_h_count(atom.symbol, bonds, atom.charge, atom.radical)};
  }
  // Valence 4 with a bond sum of 3 gives one hydrogen. An unbonded atom whose field says zero
  // valence gets none, rather than the field's number.
  const int count = bonds == 0 && atom.valence >= kZeroValence ? 0 : atom.valence - bonds;
  // A carbon with a stated valence of 3 and a bond sum of 3 has no hydrogen but is still labelled,
  // because its bonds alone would suggest one.
  return {count, count > 0 || bonds < kCarbonValence};
}

Hydrogens hydrogens_of(const std::vector<Site>& sites, const Site& site) {
  if (site.atom.has_alias || (site.atom.symbol == "C" && site.links.empty())) return {0, true};
  if (!site.is_plain_carbon()) return hydrogens_by_valence(site);
  // An ordinary carbon reports no hydrogens, as it gets no label to show them in; a terminal one
  // is labelled as a bare "C".
  if (!is_hidden_in_line(sites, site)) return {0, is_terminal_carbon(sites, site)};
  // Two single bonds give 4 - 2 = 2 and so "CH2"; two double bonds give a bare "C". The maximum
  // guards against sums above four, such as two triple bonds.
  return {std::max(0, kCarbonValence - site.bond_order_sum), true};
}

std::optional<std::string> label_of(const ParsedAtom& atom, Hydrogens hydrogens) {
  AtomLabel label{atom.symbol, hydrogens.count, atom.charge, atom.radical};
  if (atom.symbol == "C") {
    // A charged or radical carbon is labelled whatever the flag says.
    if (!hydrogens.shown_on_carbon && atom.charge == 0 && atom.radical == Radical::None) return {};
  } else if (atom.radical == Radical::Singlet) {
    label.radical = Radical::None;
  }
  if (atom.symbol == "H" && atom.mass_difference == 1) label.symbol = "D";
  if (atom.symbol == "H" && atom.mass_difference == 2) label.symbol = "T";
  return label_text(label);
}

}  // namespace

std::vector<std::optional<std::string>> atom_labels(const ParsedMolfile& molfile) {
  const std::vector<Site> sites = sites_of(molfile);
  std::vector<std::optional<std::string>> labels;
  labels.reserve(sites.size());
  for (const Site& site : sites) {
    // The partner must be caught here, as hydrogens_of() looks only at the atom's own valence and
    // could give it hydrogens.
    const bool is_partner = std::ranges::any_of(
        site.links, [&](Site::Link link) { return is_terminal_carbon(sites, sites[link.atom]); });
    labels.push_back(label_of(site.atom, is_partner ? Hydrogens{} : hydrogens_of(sites, site)));
  }
  return labels;
}

}  // namespace radida::chem
