// Settling what a host's record says in its comment, tags and structure into its own fields.
#include "search_api/record_completion.h"

#include <radida/request.h>

#include "base/text.h"
#include "chem/inchi/spectrum_inchikey.h"
#include "storage/annotation/precursor_info.h"
#include "storage/formula/composition.h"
#include "storage/spectrum/ri/record_ri.h"
#include "storage/spectrum/ri/ri_text.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api {
namespace {

constexpr unsigned kInSource = RADIDA_COMPLETE_AS_IN_SOURCE;
constexpr unsigned kAccurate = RADIDA_COMPLETE_AS_ACCURATE;

PrecursorInfo collect_precursor_info(const SpectrumRecord& record) {
  PrecursorInfo info;
  parse_comment_precursor(field_text(record.comment), info);
  // Tags are applied after the comment, to the same info, so they meet what the comment has
  // already filled in.
  for (const std::string_view tag : tags_of(record)) apply_tag_to_precursor_info(tag, info);
  return info;
}

// An identity may come from the record itself or from its library: one that has the compound IDs
// or hashes feature counts for all its records.
bool has_compound_identity(const LibrarySet& libraries, const SpectrumRecord& record) {
  return record.compound_id != 0 || record.compound_hash[0] != '\0' ||
         libraries.features_of(record.locator.library)
             .has_any({Feature::CompoundIds, Feature::CompoundHashes});
}

/// An in-source or accurate spectrum counts as having a precursor, though none is stated.
void mark_unstated_precursor(const LibrarySet& libraries, SpectrumRecord& record, unsigned options,
                             unsigned tagged_type) {
  constexpr unsigned kNeedsPrecursor = 0x3F;
  constexpr unsigned kTypeBits = 0x7F;
  // A tag that already says in-source overrules the caller, so neither of the two options is added
  // to it.
  if ((tagged_type & kInSourceSpectrumType) != 0) options &= ~(kInSource | kAccurate);
  const unsigned type = options | (tagged_type & kTypeBits);
  // The mask leaves out bit 0x40: a type of 0x40 alone ends here with the precursor still 0, while
  // 0x41 goes on.
  if ((type & kNeedsPrecursor) == 0) return;

  record.precursor_mz = kFirstPackedValue;
  const bool replaces_tag = (type & kOtherSpectrumType) != 0 && (type & kInSource) != 0;
  const bool wants_tag = type == kInSource || type == (kInSource | kAccurate) || replaces_tag;
  // The placeholder precursor is set in any case; only the tag is withheld from a record with a
  // compound identity.
  if (wants_tag && !has_compound_identity(libraries, record)) {
    add_spectrum_type_tag(record, type & kTypeBits);
  }
}

void settle_charge(const PrecursorInfo& info, SpectrumRecord& record) {
  // Both a sequence and modifications are needed for the peptide route, which then takes the place
  // of the charge step. Otherwise a charge of 0 means that none was found, and the record keeps
  // its charge and polarity.
  if (!info.peptide_sequence.empty() && !info.peptide_mods.empty()) {
    name_after_peptide_tags(info, record);
  } else if (const auto charge = pick_charge(info); charge != 0) {
    record.charge = charge;
    record.polarity = polarity_of(charge);
  }
}

void settle_retention_indexes(SpectrumRecord& record) {
  RiTags tags = read_ri_tags(record);
  const std::optional<RetentionIndex> mentioned = find_ri_in_text(field_text(record.comment));
  // The record's packed block is only a fallback, unpacked when neither a tag nor the comment
  // gives an index.
  if (tags.list.empty() && !mentioned) tags.list = unpack_ri_block(record.ri);
  merge_ri_lists(record, tags, mentioned, RiType::Unspecified);
}

}  // namespace

void complete_spectrum_record(chem::StructureStores& stores, SpectrumRecord& record,
                              std::uint8_t options) {
  constexpr int kPrecursorDecimals = 4;
  // Comes first because it may change the tags, which are read for the precursor right after.
  chem::update_inchikey_tag(stores, record);

  const PrecursorInfo info = collect_precursor_info(record);
  // Without tags, the precursor type that the host gave is left alone.
  if (!tags_of(record).empty()) record.precursor_type = info.precursor_type();
  // The host's own value is not trusted: the precursor is found anew from comment and tags, and
  // stays 0 if neither that nor the spectrum type yields one.
  record.precursor_mz = 0;
  if (const std::optional<PickedPrecursor> picked = pick_precursor_mz(info)) {
    record.precursor_mz = picked->packed_mz;
    set_precursor_tag(info, record, picked->source, kPrecursorDecimals);
  } else {
    mark_unstated_precursor(stores.libraries, record, options, info.spectrum_type);
  }

  // A formula that gives no mass sets 0, so no earlier mass remains.
  record.exact_mass = formula_mass_packed(field_text(record.formula)).value_or(0);
  settle_charge(info, record);
  settle_retention_indexes(record);
}

}  // namespace radida::api
