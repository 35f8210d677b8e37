// The properties block of a molfile: charges, radicals, isotopes, aliases and a wrapped glycan.
#include "chem/molfile/properties.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/molfile/fixed_fields.h"
#include "chem/molfile/kcf_reader.h"
#include "chem/structure/record.h"
#include "storage/formula/elements.h"

namespace radida::chem {
namespace {

// Reads the properties block and applies it to the atoms already in the molfile. The reader takes
// one line at a time, and what earlier lines left pending decides whether it is skipped, taken as
// an alias or interpreted as a property. An alias replaces most of what the atom line said, and
// the charge, radical and isotope lines then pass over that atom. A skipped stretch may hold a
// whole glycan, which is read from the same line source, so the line counters must be moved along
// with it. Property lines of a wrong form are ignored rather than reported.
constexpr int kMaxPairs = 8;
constexpr int kMaxCharge = 15;
constexpr int kMaxMassDifference = 19;

constexpr bool is_sign(char c) { return c == '+' || c == '-'; }

/// "+", "--" or "+2": the number multiplies the last sign.
int take_alias_charge(std::string_view& text) {
  const std::string_view signs = take_while(text, is_sign);
  const auto plus = static_cast<int>(std::ranges::count(signs, '+'));
  // This is the pluses minus the minuses: with p pluses among n signs, p - (n - p).
  const int sum = 2 * plus - static_cast<int>(signs.size());
  const int number = take_int(text).value_or(0);
  // The last sign is already in the sum once, hence number - 1: "+2" gives 1 + 1 = 2, and "--3"
  // gives -2 - 2 = -4. The caller has seen a sign, so back() has one to read.
  return number == 0 ? sum : sum + (number - 1) * (signs.back() == '+' ? 1 : -1);
}

void apply_alias(std::string_view line, ParsedAtom& atom) {
  const std::string alias = squeeze_spaces(line);
  // A blank alias, or one too long for a label, leaves the atom as the atom block described it.
  if (alias.empty() || alias.size() >= kLabelSize) return;

  // Only the coordinates and the valence survive. Symbol, charge, radical and isotope start afresh
  // and are filled from the alias.
  atom = {.x = atom.x, .y = atom.y, .z = atom.z, .has_alias = true, .valence = atom.valence};
  // Each pass takes at least one character, so the loop ends. Marks may stand anywhere, and what
  // is no mark forms the symbol: "NH3+" gives "NH3" with charge 1.
  for (std::string_view rest = alias; !rest.empty();) {
    if (is_sign(rest.front())) {
      atom.charge += take_alias_charge(rest);
    } else if (consume(rest, ":")) {
      atom.radical = Radical::Singlet;
    } else if (const auto carets = take_while(rest, [](char c) { return c == '^'; });
               !carets.empty()) {
      atom.radical = carets.size() == 1 ? Radical::Doublet : Radical::None;
    } else {
      atom.symbol += rest.front();
      rest.remove_prefix(1);
    }
  }
  if (atom.symbol == "D" || atom.symbol == "T") {
    atom.mass_difference = atom.symbol == "D" ? 1 : 2;
    atom.symbol = "H";
  }
}

void set_isotope(ParsedAtom& atom, int mass) {
  if (atom.symbol == "D" || atom.symbol == "T") return;
  const int nominal = element_nominal_mass(atom.symbol);
  // The subtraction is done in 64 bits because `mass` may be any 32-bit number, and INT32_MIN less
  // a nominal mass would overflow an int.
  if (nominal == 0 || std::abs(std::int64_t{mass} - nominal) > kMaxMassDifference) return;
  atom.isotope = mass;
  // For carbon, a mass of 13 gives a difference of 1.
  atom.mass_difference = mass - nominal;
}

/// Such as "M  CHG  1   5  -1".
struct PropertyLine {
  char type = 0;  ///< 0: the line has no such form
  std::string_view keyword{};
  std::optional<int> count{};
  std::string_view pairs{};

  static PropertyLine split(std::string_view line) {
    FixedFields fields(line);
    const std::string_view type = fields.text(1);
    const std::string_view gap = fields.text(2);
    const std::string_view keyword = fields.text(3);
    // An alias line such as "A    5" has this form too, with the atom's number in the keyword's
    // columns.
    if (type.empty() || !gap.empty() || keyword.empty()) return {};
    const int count = fields.integer<std::int16_t>(3);
    // The four fields take 1 + 2 + 3 + 3 = 9 columns, so the pairs start at offset 9. A blank
    // count is 0, while one that is no number leaves the count empty.
    return {type.front(), keyword, fields.ok() ? std::optional(count) : std::nullopt,
            drop(line, 9)};
  }
};

class PropertyReader {
 public:
  PropertyReader(LineSource& lines, ParsedMolfile& molfile) : lines_(lines), molfile_(molfile) {}

  ReadError read(std::optional<int> line_count) {
    // With a known count exactly that many lines are read, even past "M  END"; without one, "M
    // END" is what stops the loop.
    while (line_count ? lines_read_ < *line_count : !met_end_) {
      const auto line =
          read_block_line(lines_, ReadError::NoPropertyLine, ReadError::LongPropertyLine);
      if (!line) return line.error();
      ++lines_read_;
      if (lines_to_skip_ > 0) {
        --lines_to_skip_;
      } else if (awaiting_alias_ != nullptr) {
        // The exchange clears the pointer, so just the one line after an "A" line is taken as an
        // alias.
        apply_alias(*line, *std::exchange(awaiting_alias_, nullptr));
      } else {
        interpret(PropertyLine::split(*line));
      }
    }
    return molfile_.glycan && has_other_lines_ ? ReadError::GlycanWithProperties : ReadError::None;
  }

 private:
  using Pairs = std::vector<std::pair<ParsedAtom*, int>>;

  void interpret(const PropertyLine& line) {
    if (line.type == 'A') {
      awaiting_alias_ = atom_numbered(leading_int(line.keyword));
      // The alias text follows even when the atom does not exist, and it must not be interpreted
      // as a property.
      if (awaiting_alias_ == nullptr) lines_to_skip_ = 1;
    } else if (line.type == 'S' && line.keyword == "SKP") {
      skip(line.count.value_or(0));
    } else if (line.type == 'M' && line.keyword == "END") {
      met_end_ = true;
    } else {
      has_other_lines_ = true;
      if (line.type == 'G') lines_to_skip_ = 1;
      if (line.type == 'M') apply_atom_values(line);
    }
  }

  /// In a molfile without atoms, the lines that other readers skip may be a glycan.
  void skip(int count) {
    lines_to_skip_ = count;
    // A glycan needs its frame lines and at least one node, so a shorter stretch cannot hold one.
    // The mixed-sign comparison also sends a negative count out here instead of turning it into a
    // huge size.
    if (std::cmp_less_equal(count, Glycan::kFrameLines) || !molfile_.atoms.empty()) return;
    // The limit keeps the glycan within the skipped stretch. If 8 of 10 lines are used, read()
    // skips the other 2; after a failure the rest is skipped in the same way.
    GlycanReading reading = read_kcf_glycan(lines_, static_cast<std::size_t>(count));
    lines_to_skip_ -= static_cast<int>(reading.lines_read);
    lines_read_ += static_cast<int>(reading.lines_read);
    if (reading.glycan && !molfile_.glycan) {
      molfile_.glycan = std::move(*reading.glycan);
      molfile_.glycan->wrapped = true;
    } else {
      has_other_lines_ = true;
    }
  }

  ParsedAtom* atom_numbered(int number) {
    if (number < 1 || number > std::ssize(molfile_.atoms)) return nullptr;
    return &molfile_.atoms[static_cast<std::size_t>(number - 1)];
  }

  /// Without the atoms that have an alias. Nothing when any pair is at fault.
  std::optional<Pairs> parse_pairs(const PropertyLine& line, int lowest, int highest) {
    if (!line.count || *line.count < 1 || *line.count > kMaxPairs) return std::nullopt;
    Pairs pairs;
    std::string_view rest = line.pairs;
    for (int i = 0; i < *line.count; ++i) {
      // A missing or unreadable number becomes 0, which names no atom, so the whole line is given
      // up.
      ParsedAtom* atom = atom_numbered(take_int(rest).value_or(0));
      const std::optional<int> value = take_int(rest);
      if (atom == nullptr || !value || *value < lowest || *value > highest) return std::nullopt;
      // Pairs of aliased atoms are still checked, but not kept.
      if (!atom->has_alias) pairs.emplace_back(atom, *value);
    }
    return pairs;
  }

  void apply_atom_values(const PropertyLine& line) {
    if (line.keyword == "CHG") {
      // Charges and radicals share one flag because clear_charge resets both; with separate flags,
      // a "RAD" line would wipe the charges set by a "CHG" line before it.
      apply(parse_pairs(line, -kMaxCharge, kMaxCharge), charges_superseded_, clear_charge,
            [](ParsedAtom& atom, int value) { atom.charge = value; });
    } else if (line.keyword == "RAD") {
      apply(parse_pairs(line, 0, static_cast<int>(Radical::Triplet)), charges_superseded_,
            clear_charge,
            [](ParsedAtom& atom, int value) { atom.radical = static_cast<Radical>(value); });
    } else if (line.keyword == "ISO") {
      // The full range is let through, since set_isotope judges each mass by its element.
      apply(
          parse_pairs(line, INT32_MIN, INT32_MAX), masses_superseded_,
          [](ParsedAtom& atom) { atom.mass_difference = 0; }, set_isotope);
    }
  }

  static void clear_charge(ParsedAtom& atom) {
    atom.charge = 0;
    atom.radical = Radical::None;
  }

  /// The first line of its kind supersedes what the atom block said of all atoms.
  void apply(const std::optional<Pairs>& pairs, bool& superseded, void (*clear)(ParsedAtom&),
             void (*set)(ParsedAtom&, int)) {
    // A faulty line changes nothing, and the atom block's values stay until a valid line comes.
    if (!pairs) return;
    if (!std::exchange(superseded, true)) {
      for (ParsedAtom& atom : molfile_.atoms) {
        if (!atom.has_alias) clear(atom);
      }
    }
    for (const auto& [atom, value] : *pairs) set(*atom, value);
  }

  LineSource& lines_;
  ParsedMolfile& molfile_;
  std::int64_t lines_read_ = 0;
  int lines_to_skip_ = 0;
  // Points into the molfile's atoms, so that vector must not grow while the block is read.
  ParsedAtom* awaiting_alias_ = nullptr;
  bool met_end_ = false;
  bool has_other_lines_ = false;
  bool charges_superseded_ = false;
  bool masses_superseded_ = false;
};

}  // namespace

ReadError read_molfile_properties(LineSource& lines, std::optional<int> line_count,
                                  ParsedMolfile& molfile) {
  return PropertyReader(lines, molfile).read(line_count);
}

}  // namespace radida::chem
