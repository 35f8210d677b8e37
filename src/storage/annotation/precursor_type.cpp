// Reads an ion form such as "[M+H-H2O]+" into its parts.
#include "storage/annotation/precursor_type.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

// Reduces a bracketed ion form to a set of flags and reads the MS level from a spectrum type. The
// text inside the brackets goes to a parser that eats it from left to right: first the core with
// its multiplier, then one signed term after another. Adduct counts are summed on the way and
// turned into flags only after the last term. What cannot be read is skipped and flagged as Other,
// so a strange term does not spoil the rest.
void skip_blanks(std::string_view& text) {
  take_while(text, [](char c) { return c == ' '; });
}

/// A multiplier or an atom count: 1 when none is written.
std::int64_t take_count(std::string_view& text) {
  // Only a digit starts a count, so a sign is left in the text for read_term.
  return is_digit(char_at(text, 0)) ? take_int(text).value_or(1) : 1;
}

/// Removes `word` unless it is only the start of a longer one.
bool consume_word(std::string_view& text, std::string_view word) {
  // In "H2O" the digit after "H" keeps the word from being taken as a proton, and the term goes on
  // to the group check.
  return !is_alphanumeric(char_at(text, word.size())) && consume(text, word);
}

/// A term that is written as a formula of C, H, N and O.
struct Group {
  std::int64_t carbon = 0;
  std::int64_t hydrogen = 0;
  std::int64_t nitrogen = 0;
  std::int64_t oxygen = 0;

  bool is_formate() const { return carbon == 1 && hydrogen == 1 && oxygen == 2; }
  bool is_water() const {
    // Covers several waters in one formula, such as H4O2. The test for oxygen keeps an empty group
    // from passing as water.
    return carbon == 0 && nitrogen == 0 && oxygen > 0 && hydrogen == 2 * oxygen;
  }
  bool is_ammonia() const {
    return carbon == 0 && oxygen == 0 && nitrogen > 0 && hydrogen == 3 * nitrogen;
  }
};

std::optional<Group> parse_group(std::string_view term) {
  // Elements may come in any order and repeat, their counts adding up: "HCOO" gives one C, one H
  // and two O.
  Group group;
  while (!term.empty()) {
    if (consume(term, "C")) {
      group.carbon += take_count(term);
    } else if (consume(term, "H")) {
      group.hydrogen += take_count(term);
    } else if (consume(term, "N")) {
      group.nitrogen += take_count(term);
    } else if (consume(term, "O")) {
      group.oxygen += take_count(term);
    } else {
      return std::nullopt;
    }
  }
  return group;
}

/// Reads what stands between the brackets. Gains and losses of one adduct cancel.
class IonFormParser {
 public:
  explicit IonFormParser(std::string_view inside) : rest_(inside) {}

  IonParts parse() {
    read_core();
    for (skip_blanks(rest_); !rest_.empty(); skip_blanks(rest_)) {
      if (!read_term()) skip_unrecognised_term();
    }
    // The sums are complete only now. "+Na-Na" comes to 0 and sets no flag, while the loss in
    // "[M-H]-" comes to -1 and sets Proton.
    mark(IonPart::Proton, protons_.value_or(0));
    mark(IonPart::Sodium, sodium_);
    mark(IonPart::Potassium, potassium_);
    mark(IonPart::Chloride, chloride_);
    mark(IonPart::Formate, formate_);
    mark(IonPart::IsotopeLabel, labels_);
    return parts_;
  }

 private:
  void mark(IonPart part, std::int64_t net_count) {
    if (net_count != 0) parts_.set(part);
  }

  void read_core() {
    skip_blanks(rest_);
    const std::int64_t multiplier = take_count(rest_);
    skip_blanks(rest_);
    const bool bare_ion = consume_core("Cat") || consume_core("An");
    // The multiplier has been consumed by now. For "785.4" that leaves ".4", which the term loop
    // then flags as Other.
    if (!bare_ion && !consume_core("M")) return;
    parts_.set(IonPart::Proton, bare_ion);
    // "2M" is a multimer and sets Other instead of Molecule.
    parts_.set(IonPart::Molecule, multiplier == 1);
    parts_.set(IonPart::Other, multiplier > 1);
  }

  bool consume_core(std::string_view core) {
    // An 'i' right after the core does not hide it. The 'i' itself has no sign, so it is then
    // skipped as an unrecognised term.
    return char_at(rest_, core.size()) == 'i' ? consume(rest_, core) : consume_word(rest_, core);
  }

  /// On failure the text stands at the character that begins the unrecognised word.
  bool read_term() {
    const bool gain = consume(rest_, "+");
    if (!gain && !consume(rest_, "-")) return false;
    skip_blanks(rest_);
    // A loss has a negative count: "-2H" gives -2.
    const std::int64_t count = gain ? take_count(rest_) : -take_count(rest_);
    skip_blanks(rest_);

    if (read_atom(count) || read_isotope_label(count)) return true;
    const std::string_view term = rest_.substr(0, rest_.find_first_of(" +-"));
    const bool known = gain ? add_gained_group(term, count) : add_lost_group(term);
    // The term is removed only when known, since skip_unrecognised_term has to find it still in
    // place.
    if (known) rest_.remove_prefix(term.size());
    return known;
  }

  bool read_atom(std::int64_t count) {
    if (consume_word(rest_, "H")) {
      // Keeps the first count, so in "+H-H" the second term does not cancel the first and Proton
      // is set.
      protons_ = protons_.value_or(count);
    } else if (consume_word(rest_, "Na")) {
      sodium_ += count;
    } else if (consume_word(rest_, "K")) {
      // Chlorine counts only as a gain. A lost "Cl" fails the later checks too and ends as Other.
      potassium_ += count;
    } else if (count >= 0 && consume_word(rest_, "Cl")) {
      chloride_ += count;
    } else {
      // An electron is accepted but leaves no flag, so "[M-e]+" is just Molecule.
      return consume_word(rest_, "e");
    }
    return true;
  }

  bool read_isotope_label(std::int64_t count) {
    // Works on a copy, so a word such as "iPr" leaves rest_ untouched for the checks that follow.
    std::string_view text = rest_;
    if (!consume(text, "i")) return false;
    const std::int64_t labels = count * take_count(text);
    if (is_alphanumeric(char_at(text, 0))) return false;
    labels_ += saturate<std::int32_t>(labels);
    rest_ = text;
    return true;
  }

  bool add_gained_group(std::string_view term, std::int64_t count) {
    // These spellings count as "other", and stored codes depend on that.
    if (term.starts_with("CO2") || term.starts_with('N')) return false;
    const std::optional<Group> group = parse_group(term);
    // "+HCOO" is formate, whereas "+CO2H" has the same atoms but was turned away above.
    if (!group || !group->is_formate()) return false;
    formate_ += count;
    return true;
  }

  bool add_lost_group(std::string_view term) {
    const std::optional<Group> group = parse_group(term);
    if (!group || !(group->is_water() || group->is_ammonia())) return false;
    // The number lost is not kept: "-H2O" and "-2H2O" set the same flag.
    parts_.set(group->is_water() ? IonPart::WaterLoss : IonPart::AmmoniaLoss);
    return true;
  }

  void skip_unrecognised_term() {
    parts_.set(IonPart::Other);
    // For "+ACN" the sign is already gone; this drops the "A", and the next line the "CN".
    rest_ = drop(rest_, 1);
    take_while(rest_, is_alphanumeric);
  }

  std::string_view rest_;
  IonParts parts_;
  std::optional<std::int64_t> protons_;  ///< only the first such term counts
  std::int64_t sodium_ = 0;
  std::int64_t potassium_ = 0;
  std::int64_t chloride_ = 0;
  std::int64_t formate_ = 0;
  std::int64_t labels_ = 0;
};

}  // namespace

IonParts classify_precursor_type(std::string_view text) {
  text = trim_left(text);
  if (!consume(text, "[") || !contains(text, ']')) return {};
  // Reading ends at the first ']', so the charge behind it plays no part.
  return IonFormParser(text.substr(0, text.find(']'))).parse();
}

int ms_level_of_spectrum_type(std::string_view spectrum_type) {
  constexpr std::string_view kPrefix = "ms";
  if (!starts_with_ignoring_case(spectrum_type, kPrefix)) return 1;
  // The upper bound keeps the level within the four bits that the packed code has for it: "MS20"
  // gives 15.
  return std::clamp(leading_int(spectrum_type.substr(kPrefix.size())), 1,
                    PrecursorTypeCode::kMaxLevel);
}

}  // namespace radida
