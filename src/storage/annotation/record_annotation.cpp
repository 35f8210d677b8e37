// Charge, instrument and peptide facts of a spectrum record.
#include "storage/annotation/record_annotation.h"

#include <fmt/format.h>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/comment_value.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/peptide_name.h"
#include "storage/annotation/precursor_info.h"
#include "storage/annotation/tag_strings.h"
#include "storage/spectrum/comment_fields.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

/// What the tags read so far say. A later charge replaces an earlier one of the same kind.
struct TagFacts {
  // In type_charge and tagged_charge, 0 means that nothing has been stated. An unreadable value is
  // passed over and does not erase an earlier charge.
  IonCharge type_charge = 0;
  // Belongs to the same tag as type_charge; the two change together.
  bool type_is_bare_mass = false;
  IonCharge tagged_charge = 0;
  IonCharge first_step_charge = 0;
  InstrumentClass instrument = InstrumentClass::None;
  char ion_mode = 0;
  // A view of the last sequence tag's text in the record, not a copy.
  std::string_view sequence;
  int sequence_tags = 0;
  int mods_tags = 0;

  /// Notes any tag but the charge, whose value the two walks read differently.
  void note(Tag tag, std::string_view value) {
    switch (tag) {
      case Tag::PrecursorType:
        if (const IonCharge charge = parse_precursor_charge(value); charge != 0) {
          type_charge = charge;
          type_is_bare_mass = is_bracketed_mass_sign(value);
        }
        break;
      case Tag::InstrumentType:
        // Here the first recognised instrument stays, unlike the charges, where the last one wins.
        if (instrument == InstrumentClass::None) instrument = instrument_class_in_text(value);
        break;
      case Tag::IonMode:
        if (value.starts_with('P') || value.starts_with('N')) ion_mode = value.front();
        break;
      case Tag::PeptideSequence:
        sequence = value;
        ++sequence_tags;
        break;
      case Tag::PeptideMods:
        ++mods_tags;
        break;
      case Tag::MsnPathway:
        first_step_charge = pathway_charge(value).value_or(first_step_charge);
        break;
      default:
        break;
    }
  }

  void note_charge(IonCharge charge) {
    if (charge != 0) tagged_charge = charge;
  }

  bool describe_peptide() const {
    // The charge of a pathway's first step is not enough here, although best_charge may return it.
    return (type_charge != 0 || tagged_charge != 0) && sequence_tags > 0 && mods_tags > 0;
  }

  /// A bare mass such as "[785.4]+" tells only the sign, so it counts last.
  IonCharge best_charge() const {
    // With a type of "[785.4]+" and a charge tag of 2, the type is passed over, no first step is
    // known, and the result is 2.
    if (type_charge != 0 && !type_is_bare_mass) return type_charge;
    if (first_step_charge != 0) return first_step_charge;
    return tagged_charge != 0 ? tagged_charge : type_charge;
  }
};

/// 0 unless the text is a charge and nothing else.
IonCharge whole_charge(std::string_view text) {
  const IonCharge charge = to_charge(take_int(text).value_or(0));
  // take_int has removed the number, so only blanks may be left: "2" gives 2, but "2+" gives 0.
  return trim_left(text).empty() ? charge : IonCharge{0};
}

/// Reads all counted tags that have a value.
TagFacts parse_precursor_tags(const SpectrumRecord& record) {
  TagFacts facts;
  for (const std::string_view text : first_tag_strings(record, record.tags_count)) {
    const std::optional<Tag> tag = parse_tag_code(text);
    // Leaving out empty values matters for the counts, since settled_flags wants exactly one
    // sequence tag and one modification tag.
    if (!tag || tag_value(text).empty()) continue;
    if (tag == Tag::Charge) facts.note_charge(whole_charge(tag_value(text)));
    facts.note(*tag, tag_value(text));
  }
  return facts;
}

/// Reads tags until they describe a peptide.
TagFacts parse_peptide_tags(const SpectrumRecord& record) {
  TagFacts facts;
  for (const std::string_view text : all_tag_strings(record)) {
    const std::optional<Tag> tag = parse_tag_code(text);
    if (!tag) continue;
    // More lenient than whole_charge: "2+" counts as 2 here.
    if (tag == Tag::Charge) facts.note_charge(to_charge(leading_int(tag_value(text))));
    facts.note(*tag, tag_value(text));
    // Tags after this point go unread, so an ion mode that stands later is not noted.
    if (facts.describe_peptide()) break;
  }
  return facts;
}

std::optional<std::string_view> comment_mods(const SpectrumRecord& record) {
  return find_comment_value(field_text(record.comment), kModsKey);
}

std::uint8_t flags_of_name(const PeptideName& peptide, std::string_view mods) {
  return mods_part_agrees(peptide.mods_part(), mods)
             ? confirmed_peptide_flags(PeptideEvidence::Name)
             : peptide_flags(PeptideEvidence::Name);
}

/// Parts the agreeing modifications from the rest of the record's name with a blank.
void end_mods_part(SpectrumRecord& record, const PeptideName& peptide, std::string_view mods) {
  const std::string_view rest = drop(peptide.mods_part(), mods.size());
  // The offset is valid only because the peptide was parsed from record.name itself and its parts
  // are views into that buffer. A peptide parsed from a copy of the name must not be passed in.
  // With "1(3,M,Oxidation)" confirmed, the '_' in "1(3,M,Oxidation)_35V" becomes a blank.
  if (rest.starts_with('_')) record.name[rest.data() - record.name] = ' ';
}

struct NameFacts {
  IonCharge charge = 0;
  std::uint8_t flags = 0;
};

/// A name with a modification part is evidence only when the comment bears it out.
NameFacts peptide_mods_match(SpectrumRecord& record) {
  const auto peptide = parse_peptide_name(first_name_segment(field_text(record.name)));
  if (!peptide) return {};
  if (!peptide->has_mods_part()) return {peptide->charge, peptide_flags(PeptideEvidence::Name)};
  const auto mods = comment_mods(record);
  // Without support from the comment the charge in the name still counts, but the flags stay 0.
  if (!mods || !mods_part_agrees(peptide->mods_part(), *mods)) return {peptide->charge};
  // Changes the record's name, so this function does more than look.
  end_mods_part(record, *peptide, *mods);
  return {peptide->charge, confirmed_peptide_flags(PeptideEvidence::Name)};
}

InstrumentClass untagged_instrument(const SpectrumRecord& record) {
  const InstrumentClass in_comment = instrument_class_of_comment(field_text(record.comment));
  // The comment goes before the class already stored, and the name is the last resort.
  if (in_comment != InstrumentClass::None) return in_comment;
  if (record.instrument_class != 0) return to_instrument_class(record.instrument_class);
  return instrument_class_of_tags(field_text(record.name));
}

/// The charge of a pathway's first step is only a stand-in, so anything better replaces it.
IonCharge settled_charge(const SpectrumRecord& record, const TagFacts& tags, IonCharge named) {
  const auto is_provisional = [&](IonCharge charge) {
    return charge == 0 || charge == tags.first_step_charge;
  };
  // Differs from best_charge: a bare mass is not held back here and goes before the charge tag.
  const IonCharge tagged = tags.type_charge != 0 ? tags.type_charge : tags.tagged_charge;
  IonCharge charge = record.charge;
  // The charge in the name replaces even a settled stored one, whereas a tagged charge replaces
  // only a provisional one. With a stored 2, a first step of 2 and a type charge of 1, the result
  // is 1.
  if (named != 0) {
    charge = named;
  } else if (tagged != 0 && is_provisional(charge)) {
    charge = tagged;
  }
  // Checked again, because the charge just chosen may also equal that of the first step. The
  // comment then has the last word if it states a charge.
  if (!is_provisional(charge)) return charge;
  const IonCharge commented =
      whole_charge(find_key_value(field_text(record.comment), " Charge=").value_or(""));
  return commented != 0 ? commented : charge;
}

std::uint8_t settled_flags(std::uint8_t old_flags, const TagFacts& tags, std::uint8_t name_flags) {
  // Evidence found earlier is final, and the flags are returned unchanged.
  if (old_flags != 0 && peptide_evidence(old_flags) != PeptideEvidence::None) return old_flags;
  std::uint8_t flags = name_flags;
  // Several sequence tags or several modification tags do not count as evidence, though
  // describe_peptide accepts them.
  if (tags.sequence_tags == 1 && tags.mods_tags == 1) flags |= peptide_flags(PeptideEvidence::Tags);
  if (flags == 0) flags = peptide_flags(PeptideEvidence::None);
  // Only the evidence bits are replaced; the other old bits survive.
  return static_cast<std::uint8_t>((old_flags & ~kPeptideEvidenceBits) | flags);
}

std::optional<PeptideName> modified_peptide_name(const SpectrumRecord& record) {
  // Parses the whole name, while peptide_mods_match looks at its first segment.
  const std::optional<PeptideName> peptide = parse_peptide_name(field_text(record.name));
  return peptide && peptide->has_mods_part() ? peptide : std::nullopt;
}

std::optional<std::string> rename_by_tags(SpectrumRecord& record, const TagFacts& tags) {
  const std::string name = fmt::format("{}/{}", tags.sequence, int{tags.best_charge()});
  // A cut sequence would be another peptide.
  if (name.size() >= sizeof record.name) return std::nullopt;
  record.peptide_flags = confirmed_peptide_flags(PeptideEvidence::Tags);
  record.charge = tags.best_charge();
  // Copied before the field is overwritten, since the caller receives the old name as the sign
  // that the record was renamed.
  std::string old_name(field_text(record.name));
  copy_bounded(record.name, name);
  return old_name;
}

std::optional<std::string> cut_mods_part(SpectrumRecord& record) {
  const std::optional<PeptideName> peptide = modified_peptide_name(record);
  if (!peptide) return std::nullopt;
  // Set before the comment is consulted, so the flags change even when the function goes on to
  // return nothing.
  record.peptide_flags = peptide_flags(PeptideEvidence::Name);
  const auto mods = comment_mods(record);
  if (!mods) return std::nullopt;

  record.charge = peptide->charge;
  record.peptide_flags = flags_of_name(*peptide, *mods);
  if (is_peptide_confirmed(record.peptide_flags)) end_mods_part(record, *peptide, *mods);
  // Taken after end_mods_part, so the returned name already has the blank behind confirmed
  // modifications.
  std::string old_name(field_text(record.name));
  copy_bounded(record.name, peptide->sequence_charge);
  return old_name;
}

}  // namespace

InstrumentClass settle_charge_and_instrument(SpectrumRecord& record) {
  const TagFacts tags = parse_precursor_tags(record);
  const NameFacts name = peptide_mods_match(record);
  record.charge = settled_charge(record, tags, name.charge);
  // The flags depend on the charge settled just above; without one they stay as they were.
  if (record.charge != 0) {
    record.peptide_flags = settled_flags(record.peptide_flags, tags, name.flags);
  }
  // The instrument is returned and not stored. The name searched for it may have been altered by
  // peptide_mods_match.
  return tags.instrument != InstrumentClass::None ? tags.instrument : untagged_instrument(record);
}

std::optional<std::string> peptide_info_from_spectrum(SpectrumRecord& record) {
  const TagFacts tags = parse_peptide_tags(record);
  // If the tags describe a peptide but the new name does not fit, the result is empty;
  // cut_mods_part is not tried.
  return tags.describe_peptide() ? rename_by_tags(record, tags) : cut_mods_part(record);
}

void peptide_info_from_entry(SpectrumRecord& record) {
  const TagFacts tags = parse_peptide_tags(record);
  record.charge = tags.best_charge();
  // Old flags are discarded, unlike in settle_charge_and_instrument, which keeps earlier evidence.
  record.peptide_flags = 0;
  if (const std::optional<PeptideName> peptide = modified_peptide_name(record)) {
    // The charge in a modified peptide's name overrides the one from the tags.
    record.charge = peptide->charge;
    record.peptide_flags = flags_of_name(*peptide, comment_mods(record).value_or(""));
  }
  record.polarity = tags.ion_mode;
  // Needs the final charge, so it comes after the name has been read. An ion mode tag takes
  // precedence over the sign of the charge.
  if (record.polarity == 0 && record.charge != 0) record.polarity = polarity_of(record.charge);
}

std::optional<TaggedPeptide> check_peptide_precursor(const SpectrumRecord& record) {
  constexpr std::uint32_t kOneInHundredths = 100;
  if (record.precursor_mz < kOneInHundredths) return std::nullopt;

  PrecursorInfo info;
  std::optional<std::string_view> sequence;
  for (const std::string_view text : all_tag_strings(record)) {
    if (parse_tag_code(text) == Tag::PeptideSequence) sequence = trim_left(tag_value(text));
    apply_tag_to_precursor_info(text, info);
    // Both must be known before the walk may end; until then a later sequence tag replaces an
    // earlier one.
    if (sequence && !info.charges.empty()) break;
  }
  // Read even if the tags have stated a charge; pick_charge decides between them. The record's own
  // charge field is not added to the candidates here.
  parse_comment_precursor(field_text(record.comment), info);
  const IonCharge charge = pick_charge(info, PrecursorPriority::Stored);
  if (!sequence || charge == 0) return std::nullopt;
  return TaggedPeptide{*sequence, charge};
}

}  // namespace radida
