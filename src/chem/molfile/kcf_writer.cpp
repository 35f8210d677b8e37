// Writing a glycan in the KEGG Chemical Function (KCF) format.
#include "chem/molfile/kcf_writer.h"

#include <fmt/format.h>

#include "chem/molfile/coordinates.h"

namespace radida::chem {
namespace {

/// Counted from 1; 0 when no node is there.
std::size_t node_at(const StructureRecord& glycan, std::size_t point) {
  // A record's edges hold points rather than node numbers, so the node is found by exact equality
  // of positions. The first match wins.
  for (std::size_t node = 0; node < label_count(glycan); ++node) {
    if (label_position(glycan, node) == point_at(glycan, point)) return node + 1;
  }
  return 0;
}

std::string edge_end(std::size_t node, unsigned anomer, unsigned position) {
  std::string text = std::to_string(node);
  // Mirrors EdgeEnd::parse: node 2 with anomer 1 and position 4 becomes "2:a4", and with neither
  // it is plain "2".
  if (anomer != 0 || position != 0) text += ':';
  if (anomer != 0) text += static_cast<char>('a' - 1 + anomer);
  if (position != 0) text += static_cast<char>('0' + position);
  return text;
}

std::string edge_line(const StructureRecord& glycan, std::size_t edge) {
  const std::size_t first = node_at(glycan, 2 * edge);
  const std::size_t second = node_at(glycan, 2 * edge + 1);
  // Made unsigned before the shift, or a linkage from 0x80 up would bring in sign bits.
  const auto linkage = static_cast<std::uint8_t>(glycan.bond_stereo[edge]);
  // A '?' in the first column marks an edge with an end on no node. Such a line is not indented,
  // so the reader here refuses it.
  return fmt::format("{}      \t{} \t{} \t{}\n", first != 0 && second != 0 ? ' ' : '?', edge + 1,
                     edge_end(first, glycan.bond_code[edge], linkage >> 4),
                     edge_end(second, 0, linkage & 0xFU));
}

}  // namespace

std::string write_kcf_glycan(const StructureRecord& glycan, std::string_view name,
                             double bond_length) {
  const FileScale scale(glycan, bond_length);
  std::string text = fmt::format("ENTRY \t{} \tGlycan\nNODE  \t{}\n", name, label_count(glycan));
  // Nodes are numbered in label order, the same order node_at counts in, so the edge lines refer
  // to the right ones.
  for (std::size_t node = 0; node < label_count(glycan); ++node) {
    const auto [x, y] = scale(to_vector(label_position(glycan, node)));
    text +=
        fmt::format("      \t{} \t{} \t{:.2f} \t{:.2f}\n", node + 1, node_name(glycan, node), x, y);
  }
  text += fmt::format("EDGE  \t{}\n", bond_count(glycan));
  for (std::size_t edge = 0; edge < bond_count(glycan); ++edge) text += edge_line(glycan, edge);
  return text + "///\n";
}

}  // namespace radida::chem
