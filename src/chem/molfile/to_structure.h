// Drawing a parsed molfile as a structure record.
//
// Records are compared byte for byte, so every order and rounding here is part of the format.
#pragma once

#include "chem/molfile/parsed_molfile.h"
#include "chem/molfile/read_error.h"
#include "storage/spectrum/record.h"

namespace radida::chem {

/// Replaces the record. After TooManyPoints it is all zero.
ReadError molfile_to_structure_record(const ParsedMolfile& molfile, StructureRecord& structure);

}  // namespace radida::chem
