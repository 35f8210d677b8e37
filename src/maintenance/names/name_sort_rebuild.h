// Making the name sort of a user library anew, with its records in the order of their names.
#pragma once

#include "base/progress.h"
#include "base/status.h"
#include "isam/instance.h"
#include "storage/library/set/library.h"

namespace radida::maintenance {

/// The old name sort stays until the new one is complete; a cancel leaves none. None of the
/// library's files may be open.
Status rebuild_name_sort(isam::Instance& isam, const Library& library,
                         const ProgressChannel& progress);

}  // namespace radida::maintenance
