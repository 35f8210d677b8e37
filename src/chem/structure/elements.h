// Valences of the elements, and the hydrogens that follow from them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace radida::chem {

/// The values are the molfile's.
enum class Radical : std::uint8_t { None, Singlet, Doublet, Triplet };

/// The molfile's valence field cannot say 0, which stands for "not stated".
inline constexpr int kZeroValence = 15;

struct Element {
  std::string_view symbol;
  std::int8_t default_valence;
  std::int8_t greatest_valence;
  // How a single charge changes the valence. 0: such an ion has no implicit hydrogens.
  std::int8_t cation_change = 0;
  std::int8_t anion_change = 0;

  /// The hydrogens that fill the default valence; negative when the bonds exceed it.
  int free_valence(int bond_order_sum, int charge, Radical radical) const;
};

/// Null for any other text. "D", "T" and a few marks such as "?" count as elements.
const Element* find_element(std::string_view symbol);

/// The valences that a main-group element takes at a charge of -1, 0 or +1, ascending.
std::span<const std::int8_t> alternative_valences(std::string_view symbol, int charge);

/// The valence that a drawing takes for granted, by a label's first two characters; 0 when there is
/// none. For some metals it is not Element::default_valence.
int drawing_valence(std::string_view label);

int implicit_h_count(std::string_view symbol, int bond_order_sum, int charge, Radical radical);

constexpr bool is_hydrogen(std::string_view symbol) {
  return symbol == "H" || symbol == "D" || symbol == "T";
}

}  // namespace radida::chem
