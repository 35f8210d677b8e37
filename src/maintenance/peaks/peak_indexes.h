// Keeping the seven nominal peak indexes of a user library up to date.
#pragma once

#include "base/status.h"
#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"

namespace radida::maintenance {

/// The spectrum's ID must be in the ID index already.
Status add_to_peak_indexes(Transaction& transaction, const EditRecord& record);

/// An index that is damaged is passed over as a flaw.
Status remove_from_peak_indexes(Transaction& transaction, const EditRecord& record);

}  // namespace radida::maintenance
