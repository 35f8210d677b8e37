// Valences of the elements, and the hydrogens that follow from them.
#include "chem/structure/elements.h"

#include <algorithm>
#include <array>

namespace radida::chem {
namespace {

constexpr Element kElements[] = {
    {"H", 1, 1},          {"D", 1, 1},          {"T", 1, 1},         {"He", 0, 0},
    {"Li", 1, 1},         {"Be", 2, 2, -1, 0},  {"B", 3, 3, -1, 1},  {"C", 4, 4, -1, -1},
    {"N", 3, 5, 1, -1},   {"O", 2, 2, 1, -1},   {"F", 1, 1, 1, 0},   {"Ne", 0, 0},
    {"Na", 1, 1},         {"Mg", 2, 2, -1, 0},  {"Al", 3, 3, -1, 1}, {"Si", 4, 4, -1, -1},
    {"P", 3, 5, 1, -1},   {"S", 2, 6, 1, -1},   {"Cl", 1, 7, 1, 0},  {"Ar", 0, 0},
    {"K", 1, 1},          {"Ca", 2, 2, -1, 0},  {"Sc", 3, 3},        {"Ti", 2, 4},
    {"V", 2, 5},          {"Cr", 2, 6},         {"Mn", 2, 7},        {"Fe", 2, 6},
    {"Co", 2, 3},         {"Ni", 2, 3},         {"Cu", 1, 2},        {"Zn", 2, 2},
    {"Ga", 3, 3, 0, 1},   {"Ge", 2, 4, -1, -1}, {"As", 3, 5, 1, -1}, {"Se", 2, 6, 1, -1},
    {"Br", 1, 7, 1, 0},   {"Kr", 0, 0},         {"Rb", 1, 1},        {"Sr", 2, 2, -1, 0},
    {"Y", 3, 3},          {"Zr", 2, 4},         {"Nb", 2, 5},        {"Mo", 2, 6},
    {"Tc", 2, 7},         {"Ru", 2, 8},         {"Rh", 2, 6},        {"Pd", 2, 4},
    {"Ag", 1, 2},         {"Cd", 2, 2},         {"In", 3, 3, 0, -1}, {"Sn", 2, 4, 1, 1},
    {"Sb", 3, 5, 1, -1},  {"Te", 2, 6, 1, -1},  {"I", 1, 7, 1, 0},   {"Xe", 0, 0},
    {"Cs", 1, 1},         {"Ba", 2, 2, -1, 0},  {"La", 3, 3},        {"Ce", 3, 4},
    {"Pr", 3, 4},         {"Nd", 3, 3},         {"Pm", 3, 3},        {"Sm", 2, 3},
    {"Eu", 2, 3},         {"Gd", 3, 3},         {"Tb", 3, 4},        {"Dy", 3, 3},
    {"Ho", 3, 3},         {"Er", 3, 3},         {"Tm", 2, 3},        {"Yb", 2, 3},
    {"Lu", 3, 3},         {"Hf", 4, 4},         {"Ta", 2, 5},        {"W", 2, 6},
    {"Re", 2, 7},         {"Os", 2, 8},         {"Ir", 2, 6},        {"Pt", 2, 4},
    {"Au", 1, 3},         {"Hg", 1, 2},         {"Tl", 1, 3, 0, 1},  {"Pb", 2, 4, 1, 1},
    {"Bi", 3, 5, -1, -1}, {"Po", 2, 6, 1, -1},  {"At", 1, 7, 1, 0},  {"Rn", 0, 0},
    {"Fr", 1, 1},         {"Ra", 2, 2, -1, 0},  {"Ac", 3, 3},        {"Th", 2, 4},
    {"Pa", 3, 5},         {"U", 2, 6},          {"Np", 3, 6},        {"Pu", 3, 6},
    {"Am", 3, 6},         {"Cm", 3, 4},         {"Bk", 3, 4},        {"Cf", 3, 3},
    {"Es", 3, 3},         {"Fm", 3, 3},         {"Md", 2, 3},        {"No", 1, 3},
    {"Lr", 1, 3},         {"Rf", 1, 1},         {".", 1, 1},         {"+", 1, 1},
    {"-", 1, 1},          {":", 1, 1},          {"?", 1, 1}};

/// Each list ends at its first 0.
struct Alternatives {
  using List = std::array<std::int8_t, 4>;

  std::string_view symbol;
  List neutral;
  List anion;
  List cation;
};

constexpr Alternatives kAlternatives[] = {
    {"B", {3}, {4}, {2}},
    {"Al", {3}, {4}, {2}},
    {"C", {4}, {3}, {3}},
    {"N", {3, 5}, {2}, {4}},
    {"O", {2}, {1}, {3, 5}},
    {"F", {}, {1}, {2}},
    {"Si", {4}, {3, 5}, {3}},
    {"P", {3, 5}, {2, 4, 6}, {4}},
    {"S", {2, 4, 6}, {1, 3, 5, 7}, {3, 5}},
    {"Cl", {1, 3, 5, 7}, {}, {2, 4, 6}},
    {"Ge", {4}, {3, 5}, {3}},
    {"As", {3, 5}, {2, 4, 6}, {4}},
    {"Se", {2, 4, 6}, {1, 3, 5, 7}, {3, 5}},
    {"Br", {1, 3, 5, 7}, {}, {2, 4, 6}},
    {"Sb", {3, 5}, {2, 4, 6}, {2, 4}},
    {"Te", {2, 4, 6}, {1, 3, 5, 7}, {3, 5}},
    {"I", {1, 3, 5, 7}, {}, {2, 4, 6}},
};

struct DrawingValence {
  std::string_view symbol;
  int valence;
};

constexpr DrawingValence kDrawingValences[] = {
    {"H", 1},  {"Li", 1}, {"Be", 2}, {"B", 3},  {"C", 4},  {"N", 3},  {"O", 2},  {"F", 1},
    {"Na", 1}, {"Mg", 2}, {"Al", 3}, {"Si", 4}, {"P", 3},  {"S", 2},  {"Cl", 1}, {"Ar", 0},
    {"K", 1},  {"Ca", 2}, {"Sc", 3}, {"Ti", 2}, {"V", 2},  {"Cr", 2}, {"Mn", 2}, {"Fe", 2},
    {"Co", 2}, {"Ni", 2}, {"Cu", 2}, {"Zn", 2}, {"Ga", 2}, {"Ge", 4}, {"As", 3}, {"Se", 2},
    {"Br", 1}, {"Kr", 0}, {"Rb", 1}, {"Sr", 2}, {"Y", 1},  {"Zr", 1}, {"Ag", 1}, {"Sn", 2},
    {"Sb", 3}, {"Te", 2}, {"I", 1},  {"Cs", 1}, {".", 1},  {"+", 1},  {"-", 1},  {":", 1},
    {"D", 1},  {"Au", 2}, {"Hg", 2}, {"Pb", 2}};

template <typename Row, std::size_t Size>
const Row* find_row(const Row (&rows)[Size], std::string_view symbol) {
  const Row* row = std::ranges::find(rows, symbol, &Row::symbol);
  return row == std::end(rows) ? nullptr : row;
}

int unshared_electrons(Radical radical) {
  if (radical == Radical::None) return 0;
  return radical == Radical::Doublet ? 1 : 2;
}

}  // namespace

int Element::free_valence(int bond_order_sum, int charge, Radical radical) const {
  int change = 0;
  if (charge == 1) change = int{cation_change};
  if (charge == -1) change = int{anion_change};
  if (charge != 0 && change == 0) return 0;
  return default_valence + change - unshared_electrons(radical) - bond_order_sum;
}

const Element* find_element(std::string_view symbol) { return find_row(kElements, symbol); }

std::span<const std::int8_t> alternative_valences(std::string_view symbol, int charge) {
  const Alternatives* row = find_row(kAlternatives, symbol);
  if (row == nullptr) return {};
  const Alternatives::List& charged = charge < 0 ? row->anion : row->cation;
  const Alternatives::List& list = charge == 0 ? row->neutral : charged;
  return {list.begin(), std::ranges::find(list, 0)};
}

int drawing_valence(std::string_view label) {
  const DrawingValence* row = find_row(kDrawingValences, label.substr(0, 2));
  return row == nullptr ? 0 : row->valence;
}

int implicit_h_count(std::string_view symbol, int bond_order_sum, int charge, Radical radical) {
  const Element* element = find_element(symbol);
  if (element == nullptr || is_hydrogen(symbol)) return 0;
  if (bond_order_sum == 0 && (charge != 0 || radical != Radical::None)) return 0;

  const int hydrogens = element->free_valence(bond_order_sum, charge, radical);
  if (hydrogens >= 0) return hydrogens;
  if (radical != Radical::None) return 0;
  for (const std::int8_t valence : alternative_valences(symbol, charge)) {
    if (valence >= bond_order_sum) return valence - bond_order_sum;
  }
  return 0;
}

}  // namespace radida::chem
