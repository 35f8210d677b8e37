// The MOLFORM of JCAMP-DX: "C6 H12 O", "C6H5Cl.HCl", "NA.CL", "^13C H4", "C7H7+".
#pragma once

#include <cstdint>
#include <span>

namespace radida::formats {

/// Rewrites the text in `field` as a plain formula, without charge and isotope marks, and gives its
/// nominal mass. Gives 0 and leaves the field alone when the text is no formula.
std::int32_t jcamp_normalize_formula(std::span<char> field);

}  // namespace radida::formats
