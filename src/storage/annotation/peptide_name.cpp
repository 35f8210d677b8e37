// Peptide names.
#include "storage/annotation/peptide_name.h"

#include <fmt/format.h>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

// Reads names from left to right, consuming a view, so the parts of a PeptideName are slices of
// the caller's text. The lenient parser does the splitting, and the strict one only adds tests to
// its result. peptide_from_tags uses the same sequence scanner but requires it to consume the
// entire tag value.
constexpr std::string_view kOxidationMark = "(O)";

bool is_amino_acid(char c) { return is_upper(c) && !contains("BJOUXZ", c); }

std::string_view take_sequence(std::string_view& text) {
  const std::string_view whole = text;
  take_while(text, is_amino_acid);
  while (consume(text, kOxidationMark)) take_while(text, is_amino_acid);
  return whole.substr(0, whole.size() - text.size());
}

bool has_amino_acid(std::string_view sequence) {
  // Looks for a character other than '(', 'O' and ')'. This works because is_amino_acid excludes
  // 'O', so a sequence of marks alone is refused.
  return sequence.find_first_not_of(kOxidationMark) != kNotFound;
}

}  // namespace

std::optional<PeptideName> parse_peptide_name_charge(std::string_view name) {
  std::string_view rest = name;
  const std::string_view sequence = take_sequence(rest);
  if (!consume(rest, "/") || is_space(char_at(rest, 0))) return std::nullopt;
  const IonCharge charge = to_charge(take_int(rest).value_or(0));
  // Zero stands for a missing charge, so "PEPK/" fails, and so does "PEPK/2x" for the text after
  // its number.
  if (charge == 0 || !(rest.empty() || rest.starts_with('_'))) return std::nullopt;
  return PeptideName{sequence, name.substr(0, name.size() - rest.size()), rest, charge};
}

std::optional<PeptideName> parse_peptide_name(std::string_view name) {
  const std::optional<PeptideName> peptide = parse_peptide_name_charge(name);
  if (!peptide || !has_amino_acid(peptide->sequence) || contains(peptide->sequence_charge, '+')) {
    return std::nullopt;
  }
  if (peptide->has_mods_part() && !is_digit(char_at(peptide->mods_part(), 0))) return std::nullopt;
  return peptide;
}

bool mods_part_agrees(std::string_view mods_part, std::string_view mods) {
  // The check on the next character keeps a short value from matching the front of a longer one:
  // "1" does not agree with "12".
  return consume(mods_part, mods) &&
         (mods_part.empty() || mods_part.front() == '_' || mods_part.front() == ' ');
}

std::string without_oxidation_marks(std::string_view sequence) {
  std::string letters;
  while (!sequence.empty()) {
    if (consume(sequence, kOxidationMark)) continue;
    letters += sequence.front();
    sequence.remove_prefix(1);
  }
  return letters;
}

std::optional<std::string> peptide_from_tags(std::string_view names, IonCharge charge) {
  const auto tag = find_tag_in_list(names, Tag::PeptideSequence);
  if (!tag || to_charge(charge) == 0) return std::nullopt;
  std::string_view rest = tag_value(*tag);
  const std::string_view sequence = take_sequence(rest);
  if (!rest.empty() || !has_amino_acid(sequence)) return std::nullopt;
  return fmt::format("{}/{}", without_oxidation_marks(sequence), int{charge});
}

}  // namespace radida
