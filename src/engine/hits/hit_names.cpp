// The names of MS/MS hits.
#include "engine/hits/hit_names.h"

#include <algorithm>

#include "base/text.h"
#include "storage/annotation/comment_value.h"
#include "storage/annotation/mods_value.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/peptide_name.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/tags.h"

namespace radida::engine {
namespace {

// Builds two names for each MS/MS hit: a text that tells compounds apart and a shorter one to
// show. The text is the peptide, a line feed and its modifications, gathered from tagged fields,
// the name, the comment or an mzbin record, and a flag notes modifications that are still spelt
// out. normalize_hit_names later turns those into codes and clears the flag, so it must run before
// texts from different libraries are compared.
constexpr char kModsSeparator = '\n';
constexpr std::string_view kNoMods = "0";
/// Of a name field that holds two names: less the NUL of the first and the length of the second.
constexpr std::size_t kSharedRoom = kNameCapacity - 1 - sizeof(std::uint16_t);

std::string_view before_mods(std::string_view name) {
  return name.substr(0, name.find(kModsSeparator));
}

HitName peptide_with_mods(std::string_view peptide, std::string_view mods) {
  // "0" stands for no modifications: it stays in the text but needs no coding.
  HitName name{.text = std::string(peptide), .has_named_mods = !mods.empty() && mods != kNoMods};
  if (!mods.empty()) name.text.append(1, kModsSeparator).append(mods);
  return name;
}

std::string_view tagged_mods(std::string_view stored_names) {
  return tag_value(find_tag_in_list(stored_names, Tag::PeptideMods).value_or(""));
}

/// From "PEPTIDE/2_1(3,T,Phospho) and more".
HitName split_at_underscore(std::string_view name) {
  const std::size_t mark = name.find('_');
  // Only an underscore between two digits parts the charge from the modifications.
  // "PEPTIDE/2_1(3,T,Phospho) and more" gives "PEPTIDE/2", a line feed and "1(3,T,Phospho)"; a
  // name without such a mark is kept whole.
  if (mark == kNotFound || mark == 0 || !is_digit(name[mark - 1]) ||
      !is_digit(char_at(name, mark + 1))) {
    return {.text = std::string(name)};
  }
  const std::string_view rest = name.substr(mark + 1);
  return peptide_with_mods(name.substr(0, mark), rest.substr(0, rest.find(' ')));
}

// Tags come first. If they yield no peptide, the evidence is still not Name, so the plain stored
// name is used, without modifications.
HitName comparable_name(const SpectrumRecord& spectrum, std::string_view stored_names) {
  if (const std::optional<std::string> peptide = tagged_peptide_name(spectrum, stored_names)) {
    return peptide_with_mods(*peptide, tagged_mods(stored_names));
  }
  const std::string_view name = field_text(spectrum.name);
  if (peptide_evidence(spectrum.peptide_flags) != PeptideEvidence::Name)
    return {.text = std::string(name)};
  // A confirmed name carries its modifications itself; otherwise they are looked up in the
  // comment.
  if (is_peptide_confirmed(spectrum.peptide_flags)) return split_at_underscore(name);
  return peptide_with_mods(name,
                           find_comment_value(field_text(spectrum.comment), kModsKey).value_or(""));
}

/// The two names of a peptide share one name field, in which the stored one is cut short. If that
/// would cost more than a third of it, the host is shown the peptide instead.
std::string_view shown_name(std::string_view stored, std::string_view comparable) {
  const std::string_view peptide = before_mods(comparable);
  // The min() keeps the unsigned difference from wrapping when the comparable name alone fills the
  // field.
  const std::size_t room = kSharedRoom - std::min(comparable.size(), kSharedRoom);
  // A stored name of 30 characters needs a room of at least 20; with 19 the peptide is shown.
  const bool too_long = room == 0 || room < 2 * stored.size() / 3;
  return stored == peptide || stored.empty() || too_long ? peptide
                                                         : before_mods(stored.substr(0, room));
}

}  // namespace

std::optional<std::string> tagged_peptide_name(const SpectrumRecord& spectrum,
                                               std::string_view stored_names) {
  if (peptide_evidence(spectrum.peptide_flags) != PeptideEvidence::Tags) return std::nullopt;
  return peptide_from_tags(stored_names, spectrum.charge);
}

HitName msms_hit_name(const SpectrumRecord& spectrum, std::string_view stored_names) {
  HitName name = comparable_name(spectrum, stored_names);
  name.shown = shown_name(field_text(spectrum.name), name.text);
  return name;
}

HitName msms_hit_name(const SpectrumRecord& spectrum, const MzbinRecord& record) {
  HitName name{.text = std::string(record.name)};
  if (record.peptide_length != 0 && record.annotation && record.annotation->full_name) {
    name.shown = read_text_field(*record.annotation->full_name);
  }
  const std::string_view peptide = before_mods(record.name);
  // Without a full name in the annotation, the peptide part of the record's name is shown.
  if (name.shown.empty()) name.shown = peptide;

  const PeptideEvidence evidence = peptide_evidence(spectrum.peptide_flags);
  const bool is_peptide = evidence == PeptideEvidence::Name || evidence == PeptideEvidence::Tags;
  // The extra 1 skips the line feed; a name without one has no modifications.
  const std::string_view mods = drop(record.name, peptide.size() + 1);
  name.has_named_mods = is_peptide && spectrum.charge != 0 && !mods.empty() && mods != kNoMods;
  return name;
}

void normalize_hit_names(std::span<Hit> hits) {
  for (Hit& hit : hits) {
    HitName& name = hit.name;
    if (!name.has_named_mods) continue;
    const std::size_t peptide_length = before_mods(name.text).size();
    // The codes are copied into a string of their own before `name.text`, from which they were
    // made, is changed.
    const std::string coded = mods_names_to_codes(drop(name.text, peptide_length + 1)).text;
    // Replaces everything from the line feed on, the line feed included. If no codes come back,
    // the spelt-out text stays, and the flag is cleared all the same, so a second call passes over
    // this hit.
    if (!coded.empty()) name.text.replace(peptide_length, kNotFound, coded);
    name.has_named_mods = false;
  }
}

}  // namespace radida::engine
