// Carrying out one edit of an open user library.
#include "maintenance/edit/library_edit.h"

#include <map>
#include <optional>
#include <utility>

#include "maintenance/edit/adding.h"
#include "maintenance/edit/deleting.h"
#include "maintenance/edit/side_data.h"
#include "maintenance/files/file_set.h"
#include "maintenance/files/userid_log.h"
#include "maintenance/peaks/id_list_memory.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/nominal_id_list.h"
#include "storage/library/set/feature_upkeep.h"
#include "storage/library/set/first_key.h"

namespace radida::maintenance {
namespace {

struct Outcome {
  Status status = Status::Ok;
  Status flaw = Status::Ok;
  EditedFolder folder;
};

/// Judged within the edit, the first keys of its indexes are those that its commit leaves.
std::map<FileKind, FirstKey> first_keys_of(UserFiles& files) {
  std::map<FileKind, FirstKey> first_keys;
  for (const FileKind index : kFeatureIndexes) {
    if (files.is_open(index)) {
      first_keys.emplace(index, check_index_first_key(files.index(index), index));
    }
  }
  return first_keys;
}

/// Commits what `stage` does to a transaction, unless that gives an error. With `memory`, the
/// edit's look at the ID lists starts from what the edits before it left.
template <typename Stage>
Outcome run_edit(LibrarySet& libraries, const Library& library, CommitOrder order, Stage stage,
                 IdListMemory* memory = nullptr) {
  libraries.close_files();
  std::optional<IdListRecall> recall;
  if (memory != nullptr) recall.emplace(*memory, library.folder);
  UserFiles files(libraries.isam(), library);
  Transaction transaction(files, recall ? &*recall : nullptr);
  Status status = files.open_main_files();
  if (status == Status::Ok) status = stage(transaction);
  EditedFolder folder;
  if (status == Status::Ok) {
    folder.first_keys = first_keys_of(files);
    status = transaction.commit(order);
    if (status == Status::Ok && recall) recall->committed(files);
  } else {
    transaction.abandon();
  }
  files.close();
  folder.listing = files.listing();
  libraries.set_unsynced(library.folder, true);
  if (status == Status::Ok) refresh_edited_features(libraries, library.number, folder);
  return {status, transaction.flaw(), std::move(folder)};
}

/// The features that only some spectra bear on.
void refresh_features_for(const EditRecord& record, LibrarySet& libraries, const Library& library,
                          const EditedFolder& folder) {
  if (record.has_precursor()) refresh_accurate_mz_features(libraries, library.number);
  if (record.mw > 1) {
    libraries.set_features(library.number, Feature::LossAm0,
                           has_loss_am0_files(libraries.isam(), library.folder, folder));
  }
}

bool has_files_for(const EditRecord& record, LibrarySet& libraries, const Library& library) {
  return !record.has_precursor() || may_receive_accurate_mz(libraries.isam(), library.folder);
}

}  // namespace

Result<const Library*> user_library(const LibrarySet& libraries, int number) {
  const Library* library = libraries.find(number);
  if (library == nullptr || !is_user_library(library->kind) ||
      library->folder.size() > kMaxUserFolderLength) {
    return Status::NoUserLibrary;
  }
  return library;
}

Result<const Library*> editable_library(const LibrarySet& libraries, int number) {
  const Result<const Library*> library = user_library(libraries, number);
  if (library && !is_editable(**library)) return Status::NotEditable;
  return library;
}

Result<EditRecord> read_edit_record_by_id(LibrarySet& libraries, const Library& library,
                                          std::uint32_t id) {
  const std::optional<Locator> locator = find_spectrum(libraries, library.number, id);
  if (!locator) return Status::NoSuchId;
  Bytes bytes;
  if (libraries.read_record(*locator, bytes) != Status::Ok) return Status::StoredRecordUnreadable;
  std::optional<EditRecord> record = library_record_to_edit_record(bytes, library.kind);
  if (!record) return Status::StoredRecordUnreadable;
  if (id_offset_of(record->id) != id_offset_of(id)) return Status::DeleteRefused;
  if (record->id != id) return Status::RecordOfOtherId;
  record->position = locator->position;
  return *std::move(record);
}

Status commit_addition(LibrarySet& libraries, const Library& library, EditRecord& record,
                       IdListMemory* memory) {
  if (!has_files_for(record, libraries, library)) return Status::SpectrumRefused;
  const Outcome outcome = run_edit(
      libraries, library, CommitOrder::ForAdding,
      [&](Transaction& transaction) {
        return add_user_spectrum(transaction, record, libraries.settings());
      },
      memory);
  if (outcome.status == Status::Ok) {
    refresh_features_for(record, libraries, library, outcome.folder);
  }
  return outcome.status;
}

Status commit_deletion(LibrarySet& libraries, const Library& library, const EditRecord& stored,
                       EvaluationTexts texts) {
  if (!has_files_for(stored, libraries, library)) return Status::DeleteRefused;
  const Outcome outcome =
      run_edit(libraries, library, CommitOrder::ForRemoving, [&](Transaction& transaction) {
        const Status status = delete_user_spectrum(transaction, stored);
        if (status != Status::Ok || texts == EvaluationTexts::Keep) return status;
        return remove_evaluation_texts(transaction, stored.id);
      });
  if (outcome.status != Status::Ok) return outcome.status;
  refresh_features_for(stored, libraries, library, outcome.folder);
  return log_deleted_id(library.folder, stored.id, stored.names) ? outcome.flaw
                                                                 : Status::UserLogFailed;
}

Status commit_replacement(LibrarySet& libraries, const Library& library, const EditRecord& stored,
                          EditRecord& edited) {
  if (!has_files_for(stored, libraries, library)) return Status::DeleteRefused;
  if (!has_files_for(edited, libraries, library)) return Status::SpectrumRefused;
  const Outcome outcome =
      run_edit(libraries, library, CommitOrder::ForAdding, [&](Transaction& transaction) {
        const Status status = delete_user_spectrum(transaction, stored);
        if (status != Status::Ok) return status;
        if (!log_deleted_id(library.folder, stored.id, stored.names)) return Status::UserLogFailed;
        return add_user_spectrum(transaction, edited, libraries.settings());
      });
  if (outcome.status != Status::Ok) return outcome.status;
  refresh_features_for(stored, libraries, library, outcome.folder);
  refresh_features_for(edited, libraries, library, outcome.folder);
  return Status::Ok;
}

}  // namespace radida::maintenance
