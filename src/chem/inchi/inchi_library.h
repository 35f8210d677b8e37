// The only calls into the InChI library.
#pragma once

#include <inchi_api.h>

#include <optional>
#include <span>

#include "chem/inchi/inchikey.h"

namespace radida::chem {

/// Nothing when the library is absent, finds the structure at fault, or gives up after a minute.
std::optional<InchiKey> standard_inchikey(std::span<inchi_Atom> atoms);

}  // namespace radida::chem
