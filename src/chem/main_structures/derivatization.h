// The coded groups that a derivative was made with, as text: "TMS 2".
#pragma once

#include <cstddef>
#include <string>

#include "base/bytes.h"

namespace radida::chem {

/// As many whole words as `max_length` allows.
std::string format_derivatization_text(ByteView code, std::size_t max_length);

}  // namespace radida::chem
