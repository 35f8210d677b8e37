// Small structures for tests, as molfile text, as drawings and as entries of a main library.
#include "support/molfiles.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/molfile/sd_reader.h"
#include "chem/molfile/to_structure.h"

namespace radida::test {

// Turns short notations for atoms and bonds into molfile text, and molfile text into structure
// records. Sketch::molfile() writes the text, and drawing_of() reads it back through the product's
// own reader and throws when that fails. The remaining functions present a record's labels and
// bond codes, or build packed bytes, in a form that tests can compare.
std::string Sketch::molfile() const {
  const std::vector<std::string_view> symbols = split_tokens(atoms, " ");
  const std::vector<std::string_view> lines = split_tokens(bonds, " ");
  std::string text = fmt::format("{}\n  test\n{}\n{:3}{:3}  0  0  0  0  0  0  0  0999 V2000\n",
                                 name, comment, symbols.size(), lines.size());
  for (int i = 0; const std::string_view symbol : symbols) {
    const double angle = 2 * std::numbers::pi * i++ / static_cast<double>(symbols.size());
    text += fmt::format("{:10.4f}{:10.4f}    0.0000 {:<3} 0  0\n", 10 * std::cos(angle),
                        10 * std::sin(angle), symbol);
  }
  for (std::string_view line : lines) {
    // take_while removes the digits from `line`, so its front is the bond sign afterwards. "1=2"
    // gives 1 here and leaves "=2".
    const int first = leading_int(take_while(line, is_digit));
    const bool wedge = line.front() == '>';
    // The place of the sign in the string is the bond type of the molfile: '-' 1, '=' 2, '#' 3,
    // ':' 4 and '?' 8. A wedge is a single bond with the stereo value 1.
    const std::size_t type = wedge ? 1 : std::string_view(" -=#:   ?").find(line.front());
    text +=
        fmt::format("{:3}{:3}{:3}{:3}\n", first, leading_int(line.substr(1)), type, wedge ? 1 : 0);
  }
  return text + properties + "M  END\n";
}

StructureRecord Sketch::drawing() const { return drawing_of(molfile()); }

Sketch chain(int bonds, std::string name) {
  // The first atom stands outside the loop, so chain(2) gives "C C C" with " 1-2 2-3", and
  // chain(0) a lone atom.
  Sketch sketch{.atoms = "C", .name = std::move(name)};
  for (int atom = 1; atom <= bonds; ++atom) {
    sketch.atoms += " C";
    sketch.bonds += fmt::format(" {}-{}", atom, atom + 1);
  }
  return sketch;
}

StructureRecord drawing_of(std::string_view entry) {
  chem::TextLines lines(entry);
  const auto molfile = chem::read_sd_entry(lines);
  StructureRecord structure;
  if (!molfile || chem::molfile_to_structure_record(*molfile, structure) != chem::ReadError::None) {
    throw std::runtime_error("no drawing of " + std::string(entry));
  }
  return structure;
}

std::vector<std::string> labels_of(const StructureRecord& structure) {
  std::vector<std::string> labels;
  for (int i = 0; i < structure.label_count; ++i)
    labels.emplace_back(field_text(structure.labels[i]));
  return labels;
}

std::string bond_codes_of(const StructureRecord& structure) {
  std::string codes;
  // Each bond has two end points, so half their count is the number of bonds.
  for (std::uint32_t bond = 0; bond < structure.end_point_count / 2; ++bond) {
    codes += static_cast<char>('0' + structure.bond_code[bond]);
  }
  return codes;
}

Bytes bytes_from(const std::vector<int>& values) {
  Bytes bytes;
  // The cast keeps the low eight bits, so -1 becomes 255.
  for (const int value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

Bytes packed_methanol(const std::vector<int>& tail) {
  // One single bond from (0, 0) to (20, 0), with the common label "OH" at its second point.
  return ByteWriter()
      .append(bytes_from({1, 0, 0, 1, 0, 0, 0, 0, 20, 0, 1, 2}))
      .append(bytes_from(tail))
      .take();
}

}  // namespace radida::test
