// Putting a spectrum into the files of a user library.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"
#include "storage/library/set/library_set.h"

namespace radida::maintenance {

/// Gives the record its position, its computed masses, and an ID unless it has one. That one must
/// not be in use. The main files must be open.
Status add_user_spectrum(Transaction& transaction, EditRecord& record, const Settings& settings);

}  // namespace radida::maintenance
