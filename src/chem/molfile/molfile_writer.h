// Writing a structure record as an SD entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida::chem {

/// A V2000 molfile in Kekule form, or a glycan's KCF text wrapped in one, and then "$$$$". Lines
/// end in LF. The coordinates are scaled to a mean bond of `bond_length`.
/// Nothing when the record is malformed or its aromatic bonds have no Kekule form.
std::optional<std::string> write_structure_molfile(const StructureRecord& structure,
                                                   std::string_view name, std::string_view comment,
                                                   double bond_length);

/// The same at the scale that drawing programs expect.
std::optional<std::string> write_structure_sd_entry(const StructureRecord& structure,
                                                    std::string_view name,
                                                    std::string_view comment);

/// An SD entry without atoms, whose KCF lines other programs are told to skip.
std::string wrap_kcf_text(std::string_view kcf, std::string_view name, std::string_view comment);

}  // namespace radida::chem
