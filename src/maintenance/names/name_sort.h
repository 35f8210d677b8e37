// Keeping the name sort of a user library up to date, spectrum by spectrum.
//
// A library whose name sort is absent or damaged is edited without it; a rebuild restores it.
#pragma once

#include "base/status.h"
#include "maintenance/edit/edit_record.h"
#include "maintenance/files/transaction.h"

namespace radida::maintenance {

Status add_to_name_sort(Transaction& transaction, const EditRecord& record);
Status remove_from_name_sort(Transaction& transaction, const EditRecord& record);

}  // namespace radida::maintenance
