// Keeping the features of a user library true while it is edited.
#pragma once

#include <map>
#include <string_view>

#include "isam/instance.h"
#include "platform/folder_listing.h"
#include "storage/library/set/first_key.h"
#include "storage/library/set/library_set.h"

namespace radida {

/// What an edit saw of its library's folder, which the features need not look at again after it:
/// the edit is the folder's only writer until it returns.
struct EditedFolder {
  /// The files that the folder lacked, as far as the edit listed it.
  platform::FolderListing listing;
  /// Of indexes that the edit held open, judged just before they were committed, and so as the
  /// commit left them.
  std::map<FileKind, FirstKey> first_keys;
};

/// The indexes whose first keys the features below follow.
inline constexpr FileKind kFeatureIndexes[] = {FileKind::RiIndex,
                                               FileKind::RiTextIndex,
                                               FileKind::EvaluationIndex,
                                               FileKind::InchikeyIndex,
                                               FileKind::ExactMassIndex,
                                               FileKind::CompoundIdIndex,
                                               FileKind::CatalogueNumberIndex,
                                               FileKind::LossAm0Index};

/// Brings up to date the features that adding or deleting a spectrum can change: retention indexes
/// and their texts, evaluation texts, compound IDs and hashes, catalogue numbers, InChIKeys and
/// exact masses. Call it once the edit is committed.
void refresh_edited_features(LibrarySet& libraries, int library, const EditedFolder& edited = {});

/// Sets the five accurate-m/z features of a user library by which of their files exist.
void refresh_accurate_mz_features(LibrarySet& libraries, int library);

// The rest take the folder of a user library, which need not be open.

/// False when it has mzbin files, or accurate-m/z files that the editor could not keep up.
bool may_receive_accurate_mz(isam::Instance& isam, std::string_view folder);

/// Whether both loss_am0 files are there and usable. The index may be empty.
bool has_loss_am0_files(isam::Instance& isam, std::string_view folder,
                        const EditedFolder& edited = {});

}  // namespace radida
