// Constraints on the elements of a formula and on their numbers of atoms.
#pragma once

#include <radida/search.h>

#include <string_view>

namespace radida::engine {

/// Tests the element list and the atom rules of `block`, whose counts must fit its arrays.
bool meets_element_constraints(const radida_constraints& block, std::string_view formula);

}  // namespace radida::engine
