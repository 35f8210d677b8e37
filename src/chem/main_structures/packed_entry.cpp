// One entry of a main library's structure file.
#include "chem/main_structures/packed_entry.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "chem/main_structures/bond_stereo.h"
#include "chem/structure/record.h"

namespace radida::chem {
namespace {

// Decodes the body of a packed entry into a structure record, in one forward pass. One reader is
// handed from step to step, and each step starts where the previous one stopped, so the calls must
// keep the order of the format: counts, bond codes, bond ends, labels, ring centres, stereo block,
// trailer. Most bad input only marks the reader as failed; unpack_structure() tests that mark
// once, after the drawing and before the trailer.
constexpr std::array<std::string_view, 22> kCommonLabels = {
    " ",  "O", "OH", "HO", "N",  "NH",   "HN", "NH2", "H2N", "H",   "Cl",
    "Br", "F", "Si", "S",  "SH", "SiH3", "P",  "?",   "^Cl", "^Br", ""};

/// As a label's point: the label stands on no bond, and its coordinates follow.
constexpr std::uint8_t kFreeLabel = 255;

// Filled by position from the first five bytes of the body, so the order of the fields is part of
// the format.
struct Header {
  // Bonds by how many of their ends are given as coordinates rather than as an earlier point.
  std::size_t bonds_with_two_new_ends;
  std::size_t bonds_with_one_new_end;
  std::size_t bonds_with_no_new_end;
  std::size_t labels;
  std::size_t rings;

  std::size_t bonds() const {
    return bonds_with_two_new_ends + bonds_with_one_new_end + bonds_with_no_new_end;
  }
};

/// The bytes 127 and -127 say that more is to be added.
std::int32_t read_escaped(ByteReader& reader) {
  // Bytes 127, 127, 5 give 259, and an exact 127 is written as 127, 0. The byte -128 is an
  // ordinary last term.
  std::int32_t sum = 0;
  std::int8_t term = 0;
  do {
    term = reader.i8();
    sum += term;
  } while (term == 127 || term == -127);
  return sum;
}

// The braces matter: they fix the order of the two reads, which the arguments of a plain function
// call would not.
Point read_point(ByteReader& reader) { return {read_escaped(reader), read_escaped(reader)}; }

void read_bond_codes(ByteReader& reader, std::size_t bonds, StructureRecord& structure) {
  unsigned codes = 0;
  for (std::size_t bond = 0; bond < bonds; ++bond, codes >>= 2) {
    // Four bonds share a byte, lowest bits first: 0x1B gives the codes 3, 2, 1, 0. Unused bits of
    // the last byte are dropped.
    if (bond % 4 == 0) codes = reader.u8();
    structure.bond_code[bond] = codes & 3U;
  }
}

// Adds two points for each bond, in bond order. An end shared with an earlier bond is added again
// as a copy of that point, so one place in the drawing can have several points.
void read_bond_ends(ByteReader& reader, const Header& header, StructureRecord& structure) {
  const auto add_new = [&] { add_point(structure, read_point(reader)); };
  const auto add_earlier = [&] {
    const std::size_t point = reader.u8();
    // Only a point that has already been added can be named, which includes the new end of the
    // same bond.
    if (point >= structure.point_count) return reader.fail();
    add_point(structure, point_at(structure, point));
  };
  for (std::size_t end = 0; end < 2 * header.bonds_with_two_new_ends; ++end) add_new();
  for (std::size_t bond = 0; bond < header.bonds_with_one_new_end; ++bond) {
    add_new();
    add_earlier();
  }
  for (std::size_t end = 0; end < 2 * header.bonds_with_no_new_end; ++end) add_earlier();
  // Taken before the labels are read, because free labels add points of their own. read_label()
  // accepts only points below this mark, so a label cannot be tied to another label's point.
  structure.end_point_count = structure.point_count;
}

std::string_view read_label_text(ByteReader& reader) {
  // The byte is looked at through a second reader, so that it is still there to be read as an
  // index or as the first character of a text. Byte 7 gives "NH2"; printable text starts at 32 and
  // cannot be mistaken for an index below 22.
  if (ByteReader(reader.rest()).u8() < kCommonLabels.size()) return kCommonLabels[reader.u8()];
  const std::string_view text = reader.c_string();
  if (!std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; })) reader.fail();
  return text;
}

void read_label(ByteReader& reader, StructureRecord& structure) {
  // The cast lets one signed byte name a high point: -56 becomes 200, and -1 becomes 255, the free
  // label.
  std::size_t point = static_cast<std::uint8_t>(read_escaped(reader));
  if (point == kFreeLabel && structure.point_count < kMaxPoints) {
    point = add_point(structure, read_point(reader));
  } else if (point >= structure.end_point_count) {
    return reader.fail();
  }
  const std::string_view text = read_label_text(reader);
  // A label beyond the record's room is read, to reach what follows it, and left out.
  if (label_count(structure) >= kMaxPoints) return;
  // The present count is the new label's index, so it is raised only after the label has been
  // placed.
  place_label(structure, label_count(structure), point);
  copy_bounded(structure.labels[structure.label_count++], text);
}

void read_ring_centres(ByteReader& reader, std::size_t rings, StructureRecord& structure) {
  std::vector<Point> centres(rings);
  for (Point& centre : centres) centre = read_point(reader);
  set_ring_centres(structure, centres);
}

Result<Trailer> read_trailer(ByteReader& reader) {
  constexpr std::size_t kShortestDerivative = 6;
  const auto kind = static_cast<TrailerKind>(reader.u8());
  if (kind == TrailerKind::DerivativeFollows) return Trailer{kind};
  if (kind != TrailerKind::Derivative) return Trailer{};
  // Four bytes of id, one of length and at least one of code.
  if (reader.remaining() < kShortestDerivative) return Status::ShortTrailer;
  const std::uint32_t id = reader.u32();
  // A length that runs past the body gives no code.
  const ByteView code = reader.take(static_cast<std::size_t>(reader.i8()));
  // The code is copied, since StructDb::read() drops the body when it returns.
  return Trailer{kind, id, Bytes(code.begin(), code.end())};
}

}  // namespace

Result<Trailer> unpack_structure(ByteView body, StructureRecord& structure) {
  ByteReader reader(body);
  const Header header{reader.u8(), reader.u8(), reader.u8(), reader.u8(), reader.u8()};
  // An entry of labels alone is valid. The bond limit must be tested before any bond is written to
  // the record.
  if (header.bonds() + header.labels == 0 || header.bonds() > kMaxBonds) return Status::Failed;

  read_bond_codes(reader, header.bonds(), structure);
  read_bond_ends(reader, header, structure);
  for (std::size_t label = 0; label < header.labels; ++label) read_label(reader, structure);
  read_ring_centres(reader, header.rings, structure);
  structure.flags = kStandardBondLength / 2;
  // The block is optional and has a length byte in front. It comes after the bond codes because
  // the meaning of a stereo nibble depends on its bond's code.
  if (!reader.at_end()) unpack_bond_stereo(reader.take(reader.u8()), structure);
  if (!reader.ok()) return Status::MalformedStructure;
  return read_trailer(reader);
}

}  // namespace radida::chem
