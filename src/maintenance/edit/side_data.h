// What a user library keeps under a spectrum's ID: accurate peaks, retention indexes and their
// data, and evaluation texts.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"

namespace radida::maintenance {

/// Evaluation texts go behind those that the ID already has.
Status add_side_data(Transaction& transaction, const EditRecord& record);

/// All but the evaluation texts.
Status remove_side_data(Transaction& transaction, std::uint32_t id);

Status remove_evaluation_texts(Transaction& transaction, std::uint32_t id);

}  // namespace radida::maintenance
