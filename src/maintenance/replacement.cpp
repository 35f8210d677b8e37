// Storing an edited version of a spectrum under its old ID.
#include "maintenance/replacement.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/text.h"
#include "chem/stores/store_files.h"
#include "formats/msp_writer.h"
#include "maintenance/edit/library_edit.h"
#include "maintenance/edit/whole_spectrum.h"
#include "maintenance/log/edit_log.h"
#include "storage/library/set/writer_lock.h"

namespace radida::maintenance {
namespace {

/// A host's record that an add may change. Of its buffers an add writes only to the tag area.
class WorkCopy {
 public:
  explicit WorkCopy(const SpectrumRecord& original)
      : record_(std::make_unique<SpectrumRecord>(original)) {
    // The copy spans the whole capacity, not just the text in use, because tags_capacity is copied
    // unchanged and an add may write that far. The record's other pointers still refer to the
    // host's buffers, which must outlive this object.
    const std::span<const char> tags = buffer_of(original.tags, original.tags_capacity);
    tags_.assign(tags.begin(), tags.end());
    record_->tags = tags_.empty() ? nullptr : tags_.data();
  }

  SpectrumRecord& operator*() { return *record_; }
  SpectrumRecord* operator->() { return record_.get(); }

 private:
  std::unique_ptr<SpectrumRecord> record_;
  std::vector<char> tags_;
};

// Carries out one replacement. Changes go into edited_, a copy, and the host's own record receives
// nothing but its new locator, in store(). before_ keeps the old version in memory for the log and
// for the text file written on failure.
class Replacement {
 public:
  Replacement(chem::StructureStores& stores, const Library& library, SpectrumRecord& edited,
              const AddOptions& options)
      : stores_(stores),
        libraries_(stores.libraries),
        library_(library),
        options_(options),
        id_(spectrum_record_id(edited, library.kind)),
        host_record_(edited),
        edited_(edited),
        before_(libraries_.settings().sizes) {}

  Status run(Locator original) {
    // Taken before the old version is read, so that no other process changes it in between.
    const auto lock = lock_for_writing(libraries_, library_);
    if (!take_compound_of(original)) return Status::BadReplacedLocator;
    // The host's locator still names the old version here; store() overwrites it on success, so
    // this read has to come first.
    if (before_.read(libraries_, host_record_.locator) != Status::Ok) {
      return Status::ReplacedUnreadable;
    }
    if (spectrum_record_id(before_.record(), library_.kind) != id_)
      return Status::BadReplacedLocator;

    // Without the lock nothing is written to the library, but control still goes on to save both
    // versions as text.
    const Status failure = lock ? store(*edited_) : Status::FilesNotOpened;
    if (failure == Status::Ok) return log_change();
    if (lock && store_without_status_texts()) {
      save_spectrum_msp(*edited_);
      return Status::ReplacedWithoutStatus;
    }
    if (!save_spectrum_msp(before_.record())) {
      // A refusal has the same number as the answer above, which says that the spectrum is stored.
      return failure == Status::SpectrumRefused ? Status::Failed : failure;
    }
    save_spectrum_msp(*edited_);
    return Status::SavedAsText;
  }

 private:
  // The record at `original` may lie in another library, so it is decoded by that library's kind.
  // It must carry the same ID as the edited spectrum.
  bool take_compound_of(Locator original) {
    Bytes bytes;
    if (libraries_.read_record(original, bytes) != Status::Ok) return false;
    const auto stored = library_record_to_edit_record(bytes, libraries_.kind_of(original.library));
    if (!stored || stored->id != id_) return false;
    edited_->compound_id = stored->compound_id;
    copy_bounded(edited_->compound_hash, stored->compound_hash);
    return true;
  }

  // Both halves are prepared before the commit, so a failure in either returns before
  // commit_replacement() is reached.
  Status store(SpectrumRecord& version) {
    const Result<EditRecord> stored = prepare_deletion(stores_, library_, id_);
    if (!stored) return stored.error();
    Result<EditRecord> record = prepare_addition(stores_, library_, version, options_);
    if (!record) return record.error();
    // Puts the new version under the old ID, whatever ID the preparation gave it.
    record->id = id_;
    const Status status = commit_replacement(libraries_, library_, *stored, *record);
    if (status == Status::Ok) {
      host_record_.locator = make_locator(record->position, FileKind::IdIndex, library_.number);
    }
    return status;
  }

  // With no status text to drop, a second try would repeat the first, so it is not made. The texts
  // are removed from a further copy, since run() still writes edited_ with them to the text file.
  bool store_without_status_texts() {
    if (field_text(buffer_of(edited_->status_texts, edited_->status_size)).empty()) return false;
    WorkCopy plain(*edited_);
    plain->status_texts = nullptr;
    plain->status_size = 0;
    return store(*plain) == Status::Ok;
  }

  // Reads the new version back through the locator that store() has just set, so it logs what the
  // library now holds. A failure here is returned although the spectrum is already stored.
  Status log_change() {
    WholeSpectrum after(libraries_.settings().sizes);
    const Status status = after.read(libraries_, host_record_.locator);
    return status == Status::Ok ? write_edit_log(stores_, &before_.record(), &after.record())
                                : status;
  }

  // The name depends on the ID alone: for ID 1234 both versions go to _SavedSpectrum_ID_1234.msp.
  bool save_spectrum_msp(const SpectrumRecord& version) {
    const auto path =
        chem::user_folder_path(libraries_, fmt::format("_SavedSpectrum_ID_{}.msp", id_));
    return path && formats::write_msp_spectrum(*path, version,
                                               {library_.kind, options_.ri_options}) == Status::Ok;
  }

  chem::StructureStores& stores_;
  LibrarySet& libraries_;
  const Library& library_;
  AddOptions options_;
  std::uint32_t id_;
  SpectrumRecord& host_record_;
  WorkCopy edited_;
  WholeSpectrum before_;
};

}  // namespace

bool accepts_replacements(const LibrarySet& libraries, int library) {
  const Result<const Library*> found = editable_library(libraries, library);
  return found && *found != libraries.compound_evaluation_library();
}

// The library comes from the locator of `edited`, not from `original`, which supplies only the
// compound's ID and hash. Callers ask accepts_replacements() beforehand; here a library that is
// not found is the one case turned away.
Status save_edited_spectrum(chem::StructureStores& stores, SpectrumRecord& edited, Locator original,
                            const AddOptions& options) {
  const Library* library = stores.libraries.find(edited.locator.library);
  if (library == nullptr) return Status::WrongLibrary;
  return Replacement(stores, *library, edited, options).run(original);
}

}  // namespace radida::maintenance
