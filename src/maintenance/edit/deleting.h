// Taking a spectrum out of the files of a user library.
#pragma once

#include "base/status.h"
#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"

namespace radida::maintenance {

/// Removes all that add_user_spectrum() made of this stored record, but for the evaluation texts.
/// Keys that it misses are flaws. The main files must be open.
Status delete_user_spectrum(Transaction& transaction, const EditRecord& stored);

}  // namespace radida::maintenance
