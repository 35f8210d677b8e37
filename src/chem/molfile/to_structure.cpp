// Drawing a parsed molfile as a structure record.
#include "chem/molfile/to_structure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/molfile/atom_labels.h"
#include "chem/structure/record.h"

namespace radida::chem {
namespace {

constexpr double kBoxWidth = 256.0;
constexpr double kBoxHeight = 171.0;

/// Halves go towards zero.
std::int32_t round_to_unit(double value) {
  // The offset is just below a half: 2.5 becomes 2.99999 and gives 2, 2.6 becomes 3.09999 and
  // gives 3, and -2.5 gives -2.
  return saturate<std::int32_t>(value + std::copysign(0.49999, value));
}

/// Infinite when the points do not spread in that direction.
double scale_to_fit(float least, float greatest, double room) {
  // The spread is judged relative to the size of the coordinates, so that rounding noise is not
  // blown up to fill the box. Between 100 and 100.001 the range of 0.001 is below the threshold of
  // about 0.002. Equal values, zeros included, also fail the test and are never divided by.
  const double range = greatest - least;
  const double magnitude = double{std::abs(least)} + double{std::abs(greatest)};
  return magnitude * 1e-5 < range ? room / range : HUGE_VAL;
}

/// The positions of atoms or nodes, of which there is at least one, scaled to fill the box.
template <typename Item>
std::vector<Point> fit_into_box(const std::vector<Item>& items) {
  const auto [left, right] = std::ranges::minmax_element(items, {}, &Item::x);
  const auto [bottom, top] = std::ranges::minmax_element(items, {}, &Item::y);
  // One scale serves both directions, which keeps the proportions. A drawing 10 wide and 5 high
  // gets min(25.6, 34.2) = 25.6. A direction without spread is infinite and leaves the choice to
  // the other; if both are, the scale is 1.
  double scale = std::min(scale_to_fit(left->x, right->x, kBoxWidth),
                          scale_to_fit(bottom->y, top->y, kBoxHeight));
  if (std::isinf(scale)) scale = 1.0;

  std::vector<Point> points;
  points.reserve(items.size());
  for (const Item& item : items) {
    // The y axis is turned over: the topmost item gets y = 0, and lower ones get larger values.
    points.push_back(
        {round_to_unit((item.x - left->x) * scale), round_to_unit((top->y - item.y) * scale)});
  }
  return points;
}

/// Lays out the points of a drawing: all bond ends, then the atoms that no bond has reached.
class Layout {
 public:
  Layout(StructureRecord& structure, std::vector<Point> positions)
      : structure_(structure), positions_(std::move(positions)), drawn_(positions_.size()) {}

  /// There must be room for it.
  void add_bond(std::size_t from, std::size_t to, int code, int stereo) {
    structure_.bond_code[bond_count(structure_)] = static_cast<std::uint8_t>(code);
    structure_.bond_stereo[bond_count(structure_)] = static_cast<std::int8_t>(stereo);
    draw(from);
    draw(to);
    // Every bond draws two points of its own, even at a shared atom, so bond i owns points 2i and
    // 2i + 1. This count marks where those end and the single points of finish() begin.
    structure_.end_point_count += 2;
  }

  /// Adds the single points and scales the drawing down. False when they find no room.
  bool finish() {
    // Call this once, after the last add_bond: a bond added later would put its points behind the
    // single ones and escape the scaling.
    for (std::size_t atom = 0; atom < positions_.size(); ++atom) {
      if (drawn_[atom]) continue;
      if (structure_.point_count == kMaxPoints) return false;
      draw(atom);
    }
    limit_bond_length();
    return true;
  }

  struct FirstPoint {
    std::size_t atom;
    std::size_t point;
  };

  /// Where labels go, in the order in which the atoms were drawn.
  const std::vector<FirstPoint>& first_points() const { return first_points_; }

 private:
  void draw(std::size_t atom) {
    const std::size_t point = add_point(structure_, positions_[atom]);
    // An atom with three bonds is drawn at three points, but only the first is recorded, so it
    // gets one label.
    if (!drawn_[atom]) first_points_.push_back({atom, point});
    drawn_[atom] = true;
  }

  void limit_bond_length() {
    const double mean = mean_bond_length(structure_);
    // Takes half the mean length, capped at half the standard length, so it already fits the
    // drawing as scaled below. If the mean is twice the standard, flags gets half the standard and
    // all coordinates are halved. Shorter drawings are never enlarged.
    structure_.flags = round_to_unit(std::min<double>(mean, kStandardBondLength) / 2);
    if (mean < kStandardBondLength) return;
    const double scale = kStandardBondLength / mean;
    for (std::size_t i = 0; i < structure_.point_count; ++i) {
      const Point point = point_at(structure_, i);
      set_point(structure_, i, {round_to_unit(point.x * scale), round_to_unit(point.y * scale)});
    }
  }

  StructureRecord& structure_;
  // Must stay declared before drawn_, whose size the constructor takes from this member after the
  // argument has been moved into it.
  std::vector<Point> positions_;
  std::vector<bool> drawn_;
  std::vector<FirstPoint> first_points_;
};

bool draw_molecule(const ParsedMolfile& molfile, StructureRecord& structure) {
  if (molfile.bonds.size() > kMaxBonds) return false;
  const auto ends = [](const ParsedBond& bond) -> std::pair<std::size_t, std::size_t> {
    return std::minmax(bond.first, bond.second);
  };
  std::vector<ParsedBond> bonds = molfile.bonds;
  // Sorting by lower and then higher atom index makes the record independent of the order of bonds
  // in the file. The sort is stable, so bonds between the same two atoms keep their order.
  std::ranges::stable_sort(bonds, {}, ends);

  Layout layout(structure, fit_into_box(molfile.atoms));
  for (const ParsedBond& bond : bonds) {
    const auto [low, high] = ends(bond);
    // Type 1 is stored as 0 and type 2 as 1; anything below 1 is treated as 1. The stereo value
    // depends on the direction, so it changes sign when the ends were swapped: a bond from 5 to 2
    // with stereo 1 is stored from 2 to 5 with -1.
    layout.add_bond(low, high, std::max(bond.type, 1) - 1,
                    bond.first == high ? -bond.stereo : bond.stereo);
  }
  if (!layout.finish()) return false;

  const std::vector<std::optional<std::string>> labels = atom_labels(molfile);
  for (const auto& [atom, point] : layout.first_points()) {
    if (!labels[atom]) continue;
    // Only labelled atoms take a slot, so slots and atom indices differ. The slot is placed first,
    // because the next line raises label_count.
    place_label(structure, label_count(structure), point);
    copy_bounded(structure.labels[structure.label_count++], *labels[atom]);
  }
  return true;
}

// Unlike the bonds of a molecule, edges keep their order and direction. The anomer and the linkage
// go where a molecule has its bond code and stereo value.
bool draw_glycan(const Glycan& glycan, StructureRecord& structure) {
  if (glycan.edges.size() > kMaxBonds) return false;
  Layout layout(structure, fit_into_box(glycan.nodes));
  for (const GlycanEdge& edge : glycan.edges) {
    layout.add_bond(edge.first, edge.second, edge.anomer, edge.linkage);
  }
  if (!layout.finish()) return false;

  // Every node has a label, and its slot is the node index, whatever the order in which the nodes
  // were drawn.
  structure.label_count = static_cast<std::int32_t>(glycan.nodes.size());
  mark_as_glycan(structure, glycan.line_count(), glycan.wrapped);
  for (const auto& [node, point] : layout.first_points()) {
    place_label(structure, node, point);
    const std::span<char> field = node_name_field(structure, node);
    glycan.nodes[node].name.copy(field.data(), field.size());
  }
  return true;
}

}  // namespace

ReadError molfile_to_structure_record(const ParsedMolfile& molfile, StructureRecord& structure) {
  // Drawing appends at the counts held in the record, so these must start at zero. A drawing that
  // fails midway leaves points behind, hence the second reset below.
  structure = {};
  // A molfile without atoms succeeds with an empty record. The test also keeps draw_molecule from
  // being called without atoms, which fit_into_box cannot take.
  const bool fits = molfile.glycan ? draw_glycan(*molfile.glycan, structure)
                                   : molfile.atoms.empty() || draw_molecule(molfile, structure);
  if (fits) return ReadError::None;
  structure = {};
  return ReadError::TooManyPoints;
}

}  // namespace radida::chem
