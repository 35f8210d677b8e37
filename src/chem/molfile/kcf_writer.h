// Writing a glycan in the KEGG Chemical Function (KCF) format.
#pragma once

#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida::chem {

/// From the ENTRY line through "///". The record must be a well-formed glycan.
std::string write_kcf_glycan(const StructureRecord& glycan, std::string_view name,
                             double bond_length);

}  // namespace radida::chem
