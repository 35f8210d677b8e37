// The stereo block of a packed structure. See docs/formats/main-structures.md.
#pragma once

#include "base/bytes.h"
#include "storage/spectrum/record.h"

namespace radida::chem {

/// `block` is the first bond's index and then the nibbles. The record's bonds must be in place.
void unpack_bond_stereo(ByteView block, StructureRecord& structure);

}  // namespace radida::chem
