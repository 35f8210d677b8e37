// Settling what a host's record says in its comment, tags and structure into its own fields.
#pragma once

#include <cstdint>

#include "chem/stores/structure_stores.h"
#include "storage/spectrum/record.h"

namespace radida::api {

/// Sets the precursor, charge, exact mass, peptide name and retention indexes, and makes the tags
/// agree with them and with the structure. `options` is the low byte of the request's option word.
void complete_spectrum_record(chem::StructureStores& stores, SpectrumRecord& record,
                              std::uint8_t options);

}  // namespace radida::api
