// From a spectrum to its stored structure, and from that to molfile text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chem/stores/structure_stores.h"

namespace radida::chem {

/// The record's own reference if its number is positive, else the one that the libraries have for
/// its ID, position or CAS number. The number is 0 when there is none.
StructureRef structure_of_spectrum(LibrarySet& libraries, const SpectrumRecord& record);

enum class NoMolfile : std::uint8_t { Unreadable = 1, Glycan };

/// A structure of the main library is written under the name `main_name`, with LF line ends. An
/// entry of any other store but a host's file is given as stored, through the end of its "M  END"
/// line, and then CR LF CR LF. With its NUL the text fits a platform::ScratchFile.
Result<std::string, NoMolfile> stored_molfile_text(StructureStores& stores, StructureRef ref,
                                                   std::string_view main_name = "name");

}  // namespace radida::chem
