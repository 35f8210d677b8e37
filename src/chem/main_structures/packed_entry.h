// One entry of a main library's structure file. See docs/formats/main-structures.md.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/result.h"
#include "storage/spectrum/record.h"

namespace radida::chem {

/// Hosts see these numbers.
enum class TrailerKind : std::uint8_t {
  None = 0,
  DerivativeFollows = 1,  ///< in the next entry
  Derivative = 2,
};

/// What an entry says beyond its drawing.
struct Trailer {
  TrailerKind kind = TrailerKind::None;
  std::uint32_t spectrum_id = 0;  ///< of a derivative
  Bytes derivatization_code{};    ///< likewise
};

/// Fills `structure`, which must be all zero, from the body of an entry.
Result<Trailer> unpack_structure(ByteView body, StructureRecord& structure);

}  // namespace radida::chem
