// What a host can do to an open user library.
#include "maintenance/editor.h"

#include "maintenance/files/file_set.h"
#include "maintenance/names/name_sort_rebuild.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/nominal_id_list.h"
#include "storage/library/set/writer_lock.h"

namespace radida::maintenance {
namespace {

/// 0 when it has none that could be stored.
std::uint32_t id_to_keep(const SpectrumRecord& spectrum, const Library& library) {
  // An ID whose offset is 0 cannot be stored. It is treated like no ID at all, so the spectrum is
  // added as if `keep_id` had not been set.
  const std::uint32_t id = spectrum_record_id(spectrum, library.kind);
  return id_offset_of(id) == 0 ? 0 : id;
}

}  // namespace

// The spectrum gets its new ID and locator only after a successful commit. Its structure reference
// may have changed before that, in prepare_addition(), and stays changed if the commit fails.
Status add_spectrum(chem::StructureStores& stores, IdListMemory& id_lists, int library,
                    SpectrumRecord& spectrum, const AddOptions& options) {
  const Result<const Library*> found = editable_library(stores.libraries, library);
  if (!found) return found.error();
  const Library& target = **found;
  // Held until the return, so that the check for a used ID and the commit see the same library.
  const auto lock = lock_for_writing(stores.libraries, target);
  if (!lock) return Status::FilesNotOpened;
  const std::uint32_t id = options.keep_id ? id_to_keep(spectrum, target) : 0;
  // Checked before the preparation, which already copies the structure into the library's store.
  if (id != 0 && find_spectrum(stores.libraries, library, id)) return Status::IdInUse;

  Result<EditRecord> record = prepare_addition(stores, target, spectrum, options);
  if (!record) return record.error();
  record->id = id;
  const Status status = commit_addition(stores.libraries, target, *record, &id_lists);
  if (status == Status::Ok) mark_as_stored(spectrum, *record, target);
  return status;
}

Status delete_spectrum(chem::StructureStores& stores, int library, const SpectrumRecord& spectrum,
                       EvaluationTexts texts) {
  const Result<const Library*> found = editable_library(stores.libraries, library);
  if (!found) return found.error();
  const Library& target = **found;
  const auto lock = lock_for_writing(stores.libraries, target);
  if (!lock) return Status::FilesNotOpened;
  // The stored record is read under the lock and in full, because its contents tell the commit
  // which index keys to remove.
  const Result<EditRecord> stored =
      prepare_deletion(stores, target, spectrum_record_id(spectrum, target.kind));
  return stored ? commit_deletion(stores.libraries, target, *stored, texts) : stored.error();
}

Status sort_library_names(LibrarySet& libraries, int library, const ProgressChannel& progress) {
  // Being an open user library is enough here; unlike adding and deleting, sorting does not ask
  // for one that can be edited.
  const Result<const Library*> found = user_library(libraries, library);
  if (!found) return found.error();
  const auto lock = lock_for_writing(libraries, **found);
  if (!lock) return Status::FilesNotOpened;
  // The rebuild works on the files through the isam instance, so the set lets go of its own open
  // ones first.
  libraries.close_files();
  const Status status = rebuild_name_sort(libraries.isam(), **found, progress);
  if (status == Status::Ok) sync_library(libraries, (*found)->folder);
  return status;
}

Status delete_library(LibrarySet& libraries, int library) {
  const Result<const Library*> found = user_library(libraries, library);
  if (!found) return found.error();
  const auto lock = lock_for_writing(libraries, **found);
  if (!lock) return Status::FilesNotRemoved;
  libraries.close_files();
  const Status status = delete_user_library_files(libraries.isam(), (*found)->folder);
  // Runs even when the library's files could not all be removed, so that as much as possible goes.
  const bool structures_removed = delete_user_structure_files(libraries.isam(), (*found)->folder);
  // An error from the first removal is kept; a failure with the structures shows only when the
  // rest went well.
  return status == Status::Ok && !structures_removed ? Status::FilesNotRemoved : status;
}

}  // namespace radida::maintenance
