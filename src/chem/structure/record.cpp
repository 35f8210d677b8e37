// The structure record: a drawing of points, bond lines and labels, or a glycan's nodes and edges.
#include "chem/structure/record.h"

#include <algorithm>
#include <cmath>

#include "base/bytes.h"
#include "base/text.h"

namespace radida::chem {
namespace {

// The flag word of a glycan. Its low 16 bits count the lines of the KCF text.
constexpr std::uint32_t kGlycan = 0x80000000;
// Bit 30, next to the glycan bit; both lie above the slot count.
constexpr std::uint32_t kWrapped = 0x40000000;
constexpr int kSlotsPerNodeShift = 16;

// The mask cuts off the two flag bits above the count: 0x800A000C shifted gives 0x800A, of which
// 0x0A remains, so 10 slots per node.
std::size_t slots_per_node(const StructureRecord& structure) {
  return structure.flags >> kSlotsPerNodeShift & 0xFFU;
}

/// A name runs on through several slots, so it is addressed from the start of the record.
std::size_t node_name_offset(const StructureRecord& structure, std::size_t node) {
  return offsetof(StructureRecord, labels) + node * slots_per_node(structure) * kLabelSize;
}

}  // namespace

bool is_well_formed(const StructureRecord& structure) {
  // The counts are tested before they are used: the span below may not be asked for more labels
  // than the array has. End points must be even in number since they pair up into bonds.
  if (structure.point_count > kMaxPoints || structure.end_point_count > structure.point_count ||
      structure.end_point_count % 2 != 0 || label_count(structure) > kMaxPoints) {
    return false;
  }
  // Node names share the label array, so all nodes together may not claim more slots than it has.
  if (is_glycan(structure) && label_count(structure) * slots_per_node(structure) > kMaxPoints) {
    return false;
  }
  return std::ranges::all_of(std::span(structure.label_point).first(label_count(structure)),
                             [&](std::uint8_t point) { return point < structure.point_count; });
}

bool are_identical(const StructureRecord& a, const StructureRecord& b) {
  // Unused slots are compared as well, so leftovers behind the counts make two equal drawings
  // differ. Testing one record for points is enough, as equal bytes imply equal counts.
  return has_points(a) && std::ranges::equal(bytes_of_block(a), bytes_of_block(b));
}

bool is_glycan(const StructureRecord& structure) { return (structure.flags & kGlycan) != 0; }

void set_point(StructureRecord& structure, std::size_t index, Point point) {
  structure.point_x[index] = point.x;
  structure.point_y[index] = point.y;
}

std::size_t add_point(StructureRecord& structure, Point point) {
  // The old count is the new index. The end point count stays as it is, so a point added here
  // belongs to no bond unless the caller raises that too.
  const std::size_t index = structure.point_count++;
  set_point(structure, index, point);
  return index;
}

// The coordinates are copied, so a label does not follow when set_point() moves its point later;
// it has to be placed again. The index is stored in one byte, and label_count is left to the
// caller.
void place_label(StructureRecord& structure, std::size_t label, std::size_t point) {
  structure.label_point[label] = static_cast<std::uint8_t>(point);
  structure.label_x[label] = structure.point_x[point];
  structure.label_y[label] = structure.point_y[point];
}

void set_ring_centres(StructureRecord& structure, std::span<const Point> centres) {
  structure.ring_count = static_cast<std::uint32_t>(std::min(centres.size(), kMaxPoints));
  // The loop runs over all slots, not just the used ones, to zero what earlier centres left there;
  // are_identical() would see it.
  for (std::size_t ring = 0; ring < kMaxPoints; ++ring) {
    const Point centre = ring < centres.size() ? centres[ring] : Point{};
    structure.ring_x[ring] = centre.x;
    structure.ring_y[ring] = centre.y;
  }
}

double mean_bond_length(const StructureRecord& structure) {
  const std::size_t bonds = bond_count(structure);
  double sum = 0.0;
  for (std::size_t bond = 0; bond < bonds; ++bond) {
    // The ends of bond n are points 2n and 2n + 1, so bond ends must come before all other points.
    const Point from = point_at(structure, 2 * bond);
    const Point to = point_at(structure, 2 * bond + 1);
    // Subtracting as double keeps far-apart 32-bit coordinates from overflowing.
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    sum += std::sqrt(dx * dx + dy * dy);
  }
  return bonds == 0 ? 0.0 : sum / static_cast<double>(bonds);
}

void mark_as_glycan(StructureRecord& structure, std::size_t kcf_lines, bool wrapped) {
  // The labels must be counted already, and there must be at least one, or this divides by zero.
  // Rounding down keeps within the limit that is_well_formed() checks: if kMaxPoints were 100, 7
  // nodes would get 14 slots each, 98 in all.
  const std::size_t slots = kMaxPoints / label_count(structure);
  // All earlier flags are overwritten. The line count must stay below 65536 or it would run into
  // the slot count. Names are located by the slot count, so this comes before they are written.
  structure.flags = kGlycan | (wrapped ? kWrapped : 0) |
                    static_cast<std::uint32_t>(slots << kSlotsPerNodeShift | kcf_lines);
}

std::span<char> node_name_field(StructureRecord& structure, std::size_t node) {
  return {reinterpret_cast<char*>(&structure) + node_name_offset(structure, node),
          slots_per_node(structure) * kLabelSize};
}

std::string_view node_name(const StructureRecord& structure, std::size_t node) {
  // The view points into the record and is valid only as long as that is.
  return field_text(text_of(bytes_of_block(structure).subspan(
      node_name_offset(structure, node), slots_per_node(structure) * kLabelSize)));
}

}  // namespace radida::chem
