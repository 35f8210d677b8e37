// The properties block of a molfile: charges, radicals, isotopes, aliases and a wrapped glycan.
#pragma once

#include <optional>

#include "chem/molfile/line_source.h"
#include "chem/molfile/parsed_molfile.h"
#include "chem/molfile/read_error.h"

namespace radida::chem {

/// Reads `line_count` lines or, without a count, through "M  END". A line that is not understood is
/// passed over.
ReadError read_molfile_properties(LineSource& lines, std::optional<int> line_count,
                                  ParsedMolfile& molfile);

}  // namespace radida::chem
