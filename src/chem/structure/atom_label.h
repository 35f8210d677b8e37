// Atom labels such as "NH2", "O-" and "C.": a symbol with hydrogens, radical marks and a charge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chem/structure/elements.h"

namespace radida::chem {

struct AtomLabel {
  std::string symbol;  ///< of an element or a group; empty for a label that is only marks
  int hydrogens = 0;
  int charge = 0;
  Radical radical = Radical::None;
};

enum class LabelHydrogens : std::uint8_t {
  Count,  ///< "CH3" is C with 3; a label of nothing but hydrogens stays the symbol
  Keep,   ///< "CH3" is the symbol
};

AtomLabel parse_atom_label(std::string_view text, LabelHydrogens hydrogens);

/// The text that parses as `label`.
std::string label_text(const AtomLabel& label);

/// "C", "C2", and so on; empty for a count below 1.
std::string counted(std::string_view symbol, int count);

/// "+", "-2", and so on; empty for 0.
std::string charge_mark(int charge);

std::string strip_charge_marks(std::string_view text);

/// Without its radical marks as well.
std::string strip_marks(std::string_view text);

}  // namespace radida::chem
