// Completing edit records with what only the structures and the other libraries know.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "chem/stores/structure_stores.h"
#include "maintenance/edit/edit_record.h"

namespace radida::maintenance {

struct AddOptions {
  /// Store the spectrum under the ID in its record, if it has one there.
  bool keep_id = false;
  std::uint8_t ri_options = 0;  ///< the host's radida_ri_option bits
  /// The host's open SD file, should the spectrum's structure be in one.
  chem::SlotFile* structure_file = nullptr;
};

/// The edit record, without an ID, of a spectrum that is to go into `library`. Its structure is
/// copied there, and its reference changed to say so.
Result<EditRecord> prepare_addition(chem::StructureStores& stores, const Library& library,
                                    SpectrumRecord& spectrum, const AddOptions& options);

/// The edit record of a stored spectrum, with its InChIKey.
Result<EditRecord> prepare_deletion(chem::StructureStores& stores, const Library& library,
                                    std::uint32_t id);

}  // namespace radida::maintenance
