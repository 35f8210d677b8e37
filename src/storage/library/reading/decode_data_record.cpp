// From a library data record to the fields of a spectrum record.
#include "storage/library/reading/decode_data_record.h"

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/instrument_class.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/precursor_summary.h"
#include "storage/annotation/stored_precursor.h"
#include "storage/library/reading/synonyms.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"

namespace radida {
namespace {

/// Unlike copy_bounded() it does not clear the rest, which for a comment is most of 2 KB.
void put_text(std::span<char> field, std::string_view text) {
  copy_bounded(field.first(std::min(field.size(), text.size() + 1)), text);
}

void put_identifiers(const FixedPart& fixed, LibraryKind library, SpectrumRecord& spectrum) {
  spectrum.id_low = fixed.id_low;
  spectrum.id_high = fixed.id_high;
  spectrum.cas = fixed.cas;
  spectrum.library_number = fixed.library_number;
  spectrum.mw = fixed.mw;
  spectrum.subset_mask = fixed.subset_mask;
  spectrum.stored_flags = static_cast<std::uint8_t>(fixed.flags);
  // The stored top bit is only carried along, above the kind of library.
  constexpr int kCarriedBit = 0x80;
  spectrum.source =
      static_cast<std::uint8_t>((fixed.flags >> 8 & kCarriedBit) | static_cast<int>(library));
  spectrum.from_main = is_user_library(library) ? 0 : 1;
}

void put_links(const CompoundLinks& links, SpectrumRecord& spectrum) {
  spectrum.structure_ref.number = links.structure_number;
  spectrum.structure_ref.kind =
      links.structure_number > 0 ? RADIDA_STORE_LIBRARY : RADIDA_STORE_MAIN;
  if (links.compound_id) spectrum.compound_id = *links.compound_id;
  if (links.compound_hash) copy_bounded(spectrum.compound_hash, *links.compound_hash);
}

void put_tail(const RecordTail& tail, SpectrumRecord& spectrum) {
  put_text(spectrum.comment, tail.comment);
  spectrum.precursor_mz = tail.precursor_hundredths;
  if (tail.exact_mass != 0) spectrum.exact_mass = tail.exact_mass;
  if (tail.precursor_type != 0) spectrum.precursor_type = tail.precursor_type;
  spectrum.peptide_flags = static_cast<std::uint8_t>(
      (spectrum.peptide_flags & ~kPeptideEvidenceBits) | tail.peptide_flags);
  spectrum.instrument_class =
      tail.instrument_class == 0
          ? kNoStoredInstrumentClass
          : static_cast<std::uint8_t>(to_instrument_class(tail.instrument_class));
}

struct Names {
  std::string_view first;
  std::string_view rest;  ///< from the separator on; only a user library has any
};

Names split_names(const RecordHead& head, LibraryKind library, const NameTable* corrections) {
  if (is_user_library(library)) {
    std::string_view rest = head.names;
    const std::string_view first = take_name_segment(rest);
    return {first, rest};
  }
  if (corrections == nullptr) return {head.names, {}};
  return {corrections->corrected_name(head.fixed.cas, head.names), {}};
}

void settle_precursor(const Names& names, const RecordTail& tail, LibraryKind library,
                      SpectrumRecord& spectrum) {
  const bool resolved =
      is_user_library(library) &&
      resolve_stored_precursor(
          {tail.packed_precursor, tail.charge, names.first, names.rest, tail.comment}, spectrum);
  if (!resolved && tail.packed_precursor == kFirstPackedValue) {
    spectrum.precursor_mz = kFirstPackedValue;
  }
}

bool is_annotation(Tag tag) {
  constexpr std::array kAnnotations = {Tag::SpectrumType,    Tag::PrecursorType,  Tag::PrecursorMz,
                                       Tag::CollisionEnergy, Tag::InstrumentType, Tag::MsnPathway};
  return std::ranges::find(kAnnotations, tag) != kAnnotations.end();
}

/// Counts the synonyms and copies the annotation tags into `area`, which may be empty.
/// True when one of the copied tags names the precursor ion.
bool survey_names(std::string_view names, std::span<char> area, SpectrumRecord& spectrum) {
  TextListWriter annotations(area);
  bool has_ion = false;
  spectrum.tags_count = 0;
  for (const std::string_view part : name_segments(names)) {
    const std::optional<Tag> tag = parse_tag_code(part);
    if (!tag) {
      spectrum.tags_count += counts_as_synonym(part) ? 1 : 0;
    } else if (is_annotation(*tag) && !tag_value(part).empty() && annotations.append(part)) {
      has_ion = has_ion || tag == Tag::PrecursorType || tag == Tag::MsnPathway;
    }
  }
  spectrum.annotation_tag_count = saturate<std::uint8_t>(annotations.count());
  return has_ion;
}

/// A read for annotation tags serves a list of names, and stops as soon as it has what that shows.
void finish_light_decode(const Names& names, const RecordTail& tail, LibraryKind library,
                         ReadFlags flags, SpectrumRecord& spectrum) {
  const bool wants_tags = flags.has(ReadFlag::AnnotationTags) && has_tag_area(spectrum);
  const std::span<char> area = buffer_of(spectrum.tags, wants_tags ? spectrum.tags_capacity : 0);
  const bool has_ion =
      flags.has(ReadFlag::SynonymCount) && survey_names(names.rest, area, spectrum);
  if (has_ion) {
    const bool goes_on = flags.has(ReadFlag::PrecursorSummary);
    add_precursor_summary_synonym(spectrum, goes_on ? LeadingTags::Normalize : LeadingTags::Drop);
    if (!goes_on) return;
  }
  put_tail(tail, spectrum);
  if (has_ion || !wants_tags) {
    settle_precursor(names, tail, library, spectrum);
    return;
  }
  const std::uint8_t peptide = spectrum.peptide_flags;
  if ((peptide & peptide_flags(PeptideEvidence::Name)) != 0 && !is_peptide_confirmed(peptide)) {
    add_precursor_summary_synonym(spectrum, LeadingTags::Drop);
  }
}

}  // namespace

std::optional<DataRecord> decode_library_record(ByteView bytes, LibraryKind library,
                                                const NameTable* corrections,
                                                const ReadOptions& options,
                                                SpectrumRecord& spectrum) {
  const bool light = options.flags.has(ReadFlag::Light);
  spectrum.num_peaks = 0;
  std::optional<DataRecord> record = parse_data_record(bytes, light ? nullptr : &spectrum);
  if (!record) return std::nullopt;

  const Names names = split_names(record->head, library, corrections);
  put_identifiers(record->head.fixed, library, spectrum);
  put_links(record->head.links, spectrum);
  copy_bounded(spectrum.name, names.first);
  if (options.names != NameForm::Stored) {
    expand_compound_name(spectrum.name, name_options(options.names, library));
  }
  put_text(spectrum.formula, record->head.formula);

  if (light) {
    spectrum.comment[0] = '\0';
    spectrum.precursor_mz = 0;
    finish_light_decode(names, record->tail, library, options.flags, spectrum);
  } else {
    put_tail(record->tail, spectrum);
    if (!options.flags.has(ReadFlag::NoPrecursor)) {
      settle_precursor(names, record->tail, library, spectrum);
    }
  }
  return record;
}

}  // namespace radida
