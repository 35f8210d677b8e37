// From a library data record to the fields of a spectrum record.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "storage/library/reading/read_options.h"
#include "storage/library/records/data_record.h"
#include "storage/library/records/name_table.h"
#include "storage/spectrum/record.h"

namespace radida {

/// Writes the fields that the record has and leaves the others. Gives the record's parts, or
/// nothing when it is malformed. `corrections` may be null.
std::optional<DataRecord> decode_library_record(ByteView bytes, LibraryKind library,
                                                const NameTable* corrections,
                                                const ReadOptions& options,
                                                SpectrumRecord& spectrum);

}  // namespace radida
