// logfile.txt, in which a library's folder keeps the history of its spectra.
#include "maintenance/log/edit_log.h"

#include <memory>
#include <optional>
#include <string>

#include "chem/stores/stored_molfile.h"
#include "maintenance/edit/whole_spectrum.h"
#include "maintenance/files/file_set.h"
#include "maintenance/log/log_entry.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace radida::maintenance {
namespace {

std::optional<LoggedChange> change_between(const LibrarySet& libraries,
                                           const SpectrumRecord* before,
                                           const SpectrumRecord* after) {
  const std::uint32_t old_id = before != nullptr ? spectrum_record_id(*before, libraries) : 0;
  const std::uint32_t new_id = after != nullptr ? spectrum_record_id(*after, libraries) : 0;
  if (new_id == 0) {
    return old_id == 0 ? std::nullopt : std::optional(LoggedChange{before, nullptr, old_id});
  }
  if (before == nullptr) return LoggedChange{nullptr, after, new_id};

  const bool same = old_id == new_id && before->locator.library == after->locator.library;
  const bool never_stored =
      old_id == 0 && before->locator.position == 0 && before->locator.file_kind == 0;
  return LoggedChange{same || never_stored ? before : nullptr, after, new_id};
}

std::optional<std::string> molfile_of(chem::StructureStores& stores, const SpectrumRecord& record) {
  auto text = stored_molfile_text(stores, chem::structure_of_spectrum(stores.libraries, record),
                                  "FROM MAINLIB");
  return text ? std::optional(*std::move(text)) : std::nullopt;
}

}  // namespace

Status write_edit_log(chem::StructureStores& stores, const SpectrumRecord* before,
                      const SpectrumRecord* after) {
  std::optional<LoggedChange> change = change_between(stores.libraries, before, after);
  if (!change) return Status::NotDone;
  const Library* library =
      stores.libraries.find((after != nullptr ? after : before)->locator.library);
  if (library == nullptr || library->folder.size() >= kMaxUserFolderLength) return Status::NotDone;

  // A spectrum that enters an evaluation library is logged with the history that it brought along.
  std::unique_ptr<SpectrumRecord> inserted;
  std::string history;
  if (change->before == nullptr && is_eval_only_library(*library)) {
    inserted = std::make_unique<SpectrumRecord>(*change->after);
    attach_evaluation_texts(stores.libraries, *inserted, history);
    change->after = inserted.get();
  }

  const std::string entry =
      format_log_entry(*change, platform::numeric_time_text(),
                       [&](const SpectrumRecord& record) { return molfile_of(stores, record); });
  const bool written =
      platform::append_to_file(platform::join_path(library->folder, "logfile.txt"), entry);
  return written ? Status::Ok : Status::NotDone;
}

}  // namespace radida::maintenance
