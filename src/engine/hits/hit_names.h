// The names of MS/MS hits, which tell peptides apart by sequence, charge and modifications.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/hits/hit.h"
#include "storage/library/records/mzbin_record.h"

namespace radida::engine {

/// "SEQUENCE/charge" for a spectrum whose peptide is in the tagged fields of `stored_names`, the
/// names text of its data record.
std::optional<std::string> tagged_peptide_name(const SpectrumRecord& spectrum,
                                               std::string_view stored_names);

/// Of a spectrum that was read from a data record. The modifications come from the tagged fields,
/// the name or the comment, whichever showed it to be a peptide.
HitName msms_hit_name(const SpectrumRecord& spectrum, std::string_view stored_names);

/// Of a spectrum that was read from an mzbin record alone.
HitName msms_hit_name(const SpectrumRecord& spectrum, const MzbinRecord& record);

/// Writes modifications as codes, so that one peptide has one name in every library.
void normalize_hit_names(std::span<Hit> hits);

}  // namespace radida::engine
