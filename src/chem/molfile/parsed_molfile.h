// A molfile or a KCF glycan as it was read, before it becomes a drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/structure/elements.h"

namespace radida::chem {

/// Of a line in the blocks of a molfile, and so of a structure's name and comment.
inline constexpr std::size_t kMaxLineLength = 80;

/// An atom line's other charge codes, 1 to 7, are this minus the charge.
inline constexpr int kDoubletChargeCode = 4;

/// Lower bond types are their order, and higher ones are query bonds.
inline constexpr int kAromaticBondType = 4;

inline constexpr std::string_view kGlycanComment = "Glycan in KEGG Chemical Function (KCF) format";

struct ParsedAtom {
  float x = 0;
  float y = 0;
  float z = 0;
  std::string symbol;  ///< or the alias, without its charge and radical marks
  bool has_alias = false;
  int mass_difference = 0;
  int isotope = 0;  ///< the mass number, where an "M  ISO" line gives one
  int charge = 0;
  Radical radical = Radical::None;
  int valence = 0;  ///< 0: not stated; kZeroValence: none
};

/// Ends are positions among the atoms, and always valid ones.
struct ParsedBond {
  std::size_t first = 0;
  std::size_t second = 0;
  int type = 0;
  int stereo = 0;
};

struct GlycanNode {
  std::string name;
  float x = 0;
  float y = 0;
};

/// Ends are positions among the nodes, and always valid ones.
struct GlycanEdge {
  std::size_t first = 0;
  std::size_t second = 0;
  std::uint8_t anomer = 0;   ///< 0 none, 1 "a", 2 "b"
  std::uint8_t linkage = 0;  ///< ring positions: the first node's in the high nibble
};

struct Glycan {
  /// Beside those of the nodes and edges: ENTRY, NODE, EDGE and "///".
  static constexpr std::size_t kFrameLines = 4;

  std::string name;
  std::vector<GlycanNode> nodes;  ///< at least one, and no more than a record has labels
  std::vector<GlycanEdge> edges;
  bool wrapped = false;  ///< in a molfile without atoms

  std::size_t line_count() const { return nodes.size() + edges.size() + kFrameLines; }
};

struct ParsedMolfile {
  std::string name;
  std::string comment;
  std::vector<ParsedAtom> atoms;
  std::vector<ParsedBond> bonds;
  std::optional<Glycan> glycan;

  bool is_bare_glycan() const { return glycan && !glycan->wrapped; }

  /// By atom. An aromatic bond counts one and a half and a query bond one; a half that remains is
  /// dropped.
  std::vector<int> bond_order_sums() const;
};

}  // namespace radida::chem
