// The precursor summary: one line that says how an MS/MS spectrum was measured, such as
// "  [M+2H]2+  HCD  35V  P=785.8". It leads the synonyms of a library spectrum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/spectrum/record.h"

namespace radida {

/// From all of the record's tags; without an ion among them, from a peptide's comment.
/// At most 511 characters.
std::optional<std::string> make_precursor_summary(const SpectrumRecord& record);

/// What becomes of the precursor tags with which a decoder has begun the tag area.
enum class LeadingTags : std::uint8_t {
  Drop,
  Normalize,  ///< they stay behind the summary, reduced to its ion, instrument and energy
};

/// Expects annotation_tag_count precursor tags at the start of the tag area, and discards all that
/// follows them. Puts "$:99" and the summary first and sets annotation_tag_count to the strings
/// that found room. Without a summary the area is emptied. tags_count is not touched.
void add_precursor_summary_synonym(SpectrumRecord& record, LeadingTags leading);

}  // namespace radida
