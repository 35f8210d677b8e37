// From an mzbin record to the fields of a spectrum record.
#pragma once

#include "storage/library/reading/read_options.h"
#include "storage/library/records/mzbin_record.h"
#include "storage/spectrum/record.h"

namespace radida {

/// Writes the fields that the record has and leaves the others. The peaks stay in the record.
void decode_mzbin_record(const MzbinRecord& record, LibraryKind library, ReadFlags flags,
                         SpectrumRecord& spectrum);

}  // namespace radida
