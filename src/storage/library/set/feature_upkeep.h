// Keeping the features of a user library true while it is edited.
#pragma once

#include <string_view>

#include "isam/instance.h"
#include "storage/library/set/library_set.h"

namespace radida {

/// Brings up to date the features that adding or deleting a spectrum can change: retention indexes
/// and their texts, evaluation texts, compound IDs and hashes, catalogue numbers, InChIKeys and
/// exact masses. Call it once the edit is committed.
void refresh_edited_features(LibrarySet& libraries, int library);

/// Sets the five accurate-m/z features of a user library by which of their files exist.
void refresh_accurate_mz_features(LibrarySet& libraries, int library);

// The rest take the folder of a user library, which need not be open.

/// False when it has mzbin files, or accurate-m/z files that the editor could not keep up.
bool may_receive_accurate_mz(isam::Instance& isam, std::string_view folder);

/// Whether both loss_am0 files are there and usable. The index may be empty.
bool has_loss_am0_files(isam::Instance& isam, std::string_view folder);

}  // namespace radida
