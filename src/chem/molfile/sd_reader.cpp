// Reading SD text: V2000 molfiles, each with optional data items and a closing "$$$$".
#include "chem/molfile/sd_reader.h"

#include <utility>

#include "base/text.h"
#include "chem/molfile/fixed_fields.h"
#include "chem/molfile/kcf_reader.h"
#include "chem/molfile/properties.h"

namespace radida::chem {
namespace {

using enum ReadError;

constexpr std::size_t kMaxBareGlycanLines = 999;

// The comment line is read only after is_kcf has been narrowed twice. Each of the three lines has
// to pass its own KCF test, and one failure makes the entry an ordinary molfile.
struct Header {
  std::string name;
  std::string comment;
  bool is_kcf = false;  ///< the three lines are the beginning of a bare glycan
};

// The name and comment lines are cut to kMaxLineLength, so a long one is no error, while the
// program line goes through read_block_line, which is given an error for excess length. The KCF
// tests see the lines before that cut.
ReadResult<Header> read_molfile_header(LineSource& lines) {
  const std::optional<std::string_view> name = lines.next(kKeptLineLength);
  if (!name) return NoNameLine;
  Header header{.name = std::string(trim(name->substr(0, kMaxLineLength))),
                .is_kcf = parse_kcf_entry_line(*name).has_value()};

  const auto program = read_block_line(lines, NoProgramLine, LongProgramLine);
  if (!program) return program.error();
  header.is_kcf = header.is_kcf && is_kcf_node_count_line(*program);

  const std::optional<std::string_view> comment = lines.next(kKeptLineLength);
  if (!comment) return NoCommentLine;
  header.is_kcf = header.is_kcf && is_kcf_node_line(*comment);
  header.comment = trim(comment->substr(0, kMaxLineLength));
  return header;
}

struct Counts {
  int atoms = 0;
  int bonds = 0;
  int stexts = 0;
  /// Only a molfile without a version ends by this count rather than at "M  END".
  std::optional<int> property_lines;
};

// Reads the fields strictly from left to right, so a value that is not wanted still has to be read
// or skipped to reach the next one. The property count is thus taken from columns 31 to 33 and the
// version from 34 to 39.
ReadResult<Counts> read_molfile_counts(LineSource& lines) {
  const auto line = read_block_line(lines, NoCountsLine, LongCountsLine);
  if (!line) return line.error();
  FixedFields fields(*line);
  const auto count = [&] { return fields.integer<std::int16_t>(3); };

  // Initialisers in braces are evaluated in order, so atoms comes from columns 1 to 3 and bonds
  // from 4 to 6.
  Counts counts{.atoms = count(), .bonds = count()};
  count();  // atom lists
  fields.skip(3);
  fields.integer<std::int8_t>(3);  // chiral flag
  counts.stexts = count();
  for (int obsolete = 0; obsolete < 4; ++obsolete) count();
  const int property_lines = count();
  // With a version present the count is dropped and property_lines stays empty, which tells
  // read_molfile_properties to read on to "M  END".
  if (fields.text(6).empty()) counts.property_lines = property_lines;

  if (!fields.ok() || counts.atoms < 0 || counts.bonds < 0 || counts.stexts < 0) {
    return BadCountsLine;
  }
  return counts;
}

// Columns: three coordinates of ten, a gap, the symbol in 32 to 34, the mass difference in 35 and
// 36, the charge code in 37 to 39, and the valence in 49 to 51. Failed fields or an empty symbol
// give nothing, which the caller turns into BadAtomLine.
std::optional<ParsedAtom> parse_atom_line(std::string_view line) {
  FixedFields fields(line);
  ParsedAtom atom{.x = fields.real(10), .y = fields.real(10), .z = fields.real(10)};
  fields.skip(1);
  atom.symbol = fields.text(3);
  atom.mass_difference = fields.integer<std::int8_t>(2);
  const int charge_code = fields.integer<std::int8_t>(3);
  fields.integer<std::int8_t>(3);  // stereo parity
  fields.skip(6);
  atom.valence = fields.integer<std::int8_t>(3);
  if (!fields.ok() || atom.symbol.empty()) return std::nullopt;

  // "CL" becomes "Cl". Symbols of one or three characters stay as written.
  if (atom.symbol.size() == 2) atom.symbol[1] = to_lower(atom.symbol[1]);
  if (charge_code == kDoubletChargeCode) {
    atom.radical = Radical::Doublet;
  } else if (charge_code > 0 && charge_code < 2 * kDoubletChargeCode) {
    // Charges count down through the doublet code: one below it gives +1, one above it gives -1.
    // With the V2000 doublet code of 4, code 1 gives +3 and 7 gives -3. Zero and codes outside the
    // range leave the charge alone.
    atom.charge = kDoubletChargeCode - charge_code;
  }
  return atom;
}

std::optional<ParsedBond> parse_bond_line(std::string_view line, std::size_t atom_count) {
  FixedFields fields(line);
  // Atom numbers in the file start at 1. A 0 becomes -1 and then, as std::size_t, a huge value, so
  // the single comparison with atom_count below also rejects zero and negative numbers.
  const auto atom = [&] { return static_cast<std::size_t>(fields.integer<std::int16_t>(3) - 1); };
  const ParsedBond bond{atom(), atom(), fields.integer<std::int8_t>(3),
                        fields.integer<std::int8_t>(3)};
  if (!fields.ok() || bond.first >= atom_count || bond.second >= atom_count) return std::nullopt;
  return bond;
}

ReadError read_molfile_atoms(LineSource& lines, int count, ParsedMolfile& molfile) {
  for (int i = 0; i < count; ++i) {
    const auto line = read_block_line(lines, NoAtomLine, LongAtomLine);
    if (!line) return line.error();
    std::optional<ParsedAtom> atom = parse_atom_line(*line);
    if (!atom) return BadAtomLine;
    molfile.atoms.push_back(std::move(*atom));
  }
  return None;
}

// Must run after read_molfile_atoms, because both ends of a bond are checked against the atoms
// read so far.
ReadError read_molfile_bonds(LineSource& lines, int count, ParsedMolfile& molfile) {
  for (int i = 0; i < count; ++i) {
    const auto line = read_block_line(lines, NoBondLine, LongBondLine);
    if (!line) return line.error();
    const std::optional<ParsedBond> bond = parse_bond_line(*line, molfile.atoms.size());
    if (!bond) return BadBondLine;
    molfile.bonds.push_back(*bond);
  }
  return None;
}

// An entry takes two lines, so a count of 3 passes over 6.
ReadError skip_molfile_stext(LineSource& lines, int count) {
  for (int i = 0; i < 2 * count; ++i) {
    const auto line = read_block_line(lines, NoStextLine, LongStextLine);
    if (!line) return line.error();
  }
  return None;
}

// The blocks have no headings of their own: each begins where the counts say the one before it
// ended. So the order is fixed, and the first error stops the reading.
ReadError read_connection_table(LineSource& lines, ParsedMolfile& molfile) {
  const ReadResult<Counts> counts = read_molfile_counts(lines);
  if (!counts) return counts.error();
  ReadError error = read_molfile_atoms(lines, counts->atoms, molfile);
  if (error == None) error = read_molfile_bonds(lines, counts->bonds, molfile);
  if (error == None) error = skip_molfile_stext(lines, counts->stexts);
  if (error == None) error = read_molfile_properties(lines, counts->property_lines, molfile);
  return error;
}

/// What stands between '<' and '>' in the header of a data item.
std::string_view field_name(std::string_view header) {
  // Without a '<', open is the not-found position, the search for '>' from there fails too, and
  // the one test below covers both. For "> <NAME>", open is 2 and close is 7, which gives the four
  // characters from 3.
  const std::size_t open = header.find('<');
  const std::size_t close = header.find('>', open);
  return close == kNotFound ? "" : trim(header.substr(open + 1, close - open - 1));
}

/// Reads through the empty line that ends the item, and gives its first line.
std::string read_item_value(LineSource& lines) {
  std::string value;
  // Goes on after the value is known, so that later lines of the same item are not taken for
  // headers by read_sd_data_items.
  while (const std::optional<std::string_view> line = lines.next(kKeptLineLength)) {
    if (trim(*line).empty()) break;
    if (value.empty()) value = squeeze_spaces(line->substr(0, kMaxLineLength));
  }
  return value;
}

}  // namespace

ReadResult<ParsedMolfile> read_sd_entry(LineSource& lines) {
  // Recognising a bare glycan uses up its first three lines, so the reader returns here to let
  // read_kcf_glycan see the entry from its beginning.
  const std::uint64_t start = lines.tell();
  ReadResult<Header> header = read_molfile_header(lines);
  if (!header) return header.error();

  ParsedMolfile molfile;
  if (header->is_kcf) {
    lines.seek(start);
    GlycanReading reading = read_kcf_glycan(lines, kMaxBareGlycanLines);
    if (!reading.glycan) return reading.glycan.error();
    molfile.glycan = std::move(*reading.glycan);
  } else {
    // Replaces the whole molfile, so it has to come before the connection table is read into it.
    molfile = {std::move(header->name), std::move(header->comment)};
    if (const ReadError error = read_connection_table(lines, molfile); error != None) return error;
  }
  // A glycan can come from the branch above or from the properties block. A name or comment in the
  // molfile header wins; a bare glycan has neither here, so it takes both from these two lines.
  if (molfile.glycan && molfile.name.empty()) molfile.name = molfile.glycan->name;
  if (molfile.glycan && molfile.comment.empty()) molfile.comment = kGlycanComment;
  return molfile;
}

// Blank lines between items are passed over. The loop ends at "$$$$", at the first other line
// without a leading '>', or at the end of the text, which does not count as an interruption. The
// line that ends it has already been read.
ReadResult<DataItems> read_sd_data_items(LineSource& lines) {
  DataItems items;
  while (const std::optional<std::string_view> raw_line = lines.next(kKeptLineLength)) {
    const std::string_view line = trim_right(*raw_line);
    if (line.empty()) continue;
    if (line.size() > kMaxLineLength) return LongDataLine;
    if (!line.starts_with('>')) {
      items.interrupted = line != kEntryEnd;
      break;
    }
    const std::string field = upper_case(field_name(line));
    const std::string value = read_item_value(lines);
    // The first value that is not empty wins: a repeated item changes nothing, but one after an
    // empty NAME still counts. Field names match in either case.
    if (field == "NAME" && items.name.empty()) items.name = value;
    if (field == "COMMENT" && items.comment.empty()) items.comment = value;
  }
  return items;
}

}  // namespace radida::chem
