// The structure record: a drawing of points, bond lines and labels, or a glycan's nodes and edges.
//
// It is packed, so its arrays are read and written through these functions or by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida::chem {

/// Also the limit of labels, ring centres and atoms.
inline constexpr std::size_t kMaxPoints = RADIDA_MAX_POINTS;
inline constexpr std::size_t kMaxBonds = RADIDA_MAX_BONDS;
inline constexpr std::size_t kLabelSize = sizeof(StructureRecord::labels[0]);

/// Drawings whose bonds would be longer are scaled down to this.
inline constexpr int kStandardBondLength = 20;

/// In drawing units; y grows downwards.
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Point&) const = default;
};

/// Whether its counts and label points are within bounds. A record from a host must pass this
/// before any other function here is given it, apart from the next three.
bool is_well_formed(const StructureRecord& structure);

inline bool has_points(const StructureRecord& structure) { return structure.point_count > 0; }

/// Byte for byte. A record without points is identical to nothing.
bool are_identical(const StructureRecord& a, const StructureRecord& b);

bool is_glycan(const StructureRecord& structure);

inline std::size_t bond_count(const StructureRecord& structure) {
  return structure.end_point_count / 2;
}
inline std::size_t label_count(const StructureRecord& structure) {
  return static_cast<std::size_t>(structure.label_count);
}

inline Point point_at(const StructureRecord& structure, std::size_t index) {
  return {structure.point_x[index], structure.point_y[index]};
}
inline Point label_position(const StructureRecord& structure, std::size_t label) {
  return {structure.label_x[label], structure.label_y[label]};
}

void set_point(StructureRecord& structure, std::size_t index, Point point);

/// Gives the new point's index. There must be room for it.
std::size_t add_point(StructureRecord& structure, Point point);

/// Makes the point the place of that label.
void place_label(StructureRecord& structure, std::size_t label, std::size_t point);

/// Replaces all ring centres. Those that find no room are dropped.
void set_ring_centres(StructureRecord& structure, std::span<const Point> centres);

/// 0 without bonds.
double mean_bond_length(const StructureRecord& structure);

/// Sets the flag word of the glycan form, which decides how much room each node's name has.
void mark_as_glycan(StructureRecord& structure, std::size_t kcf_lines, bool wrapped);

/// The label slots that a glycan's node has for its name, which lacks a NUL if it fills them.
std::span<char> node_name_field(StructureRecord& structure, std::size_t node);
std::string_view node_name(const StructureRecord& structure, std::size_t node);

}  // namespace radida::chem
