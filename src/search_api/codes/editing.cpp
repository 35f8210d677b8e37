// The search codes that create, change and delete user libraries.
#include "search_api/codes/editing.h"

#include <string>

#include "base/numbers.h"
#include "maintenance/editor.h"
#include "maintenance/files/file_set.h"
#include "maintenance/log/edit_log.h"
#include "maintenance/replacement.h"
#include "platform/path.h"
#include "search_api/codes/structure_files.h"
#include "storage/library/set/writer_lock.h"

namespace radida::api {
namespace {

/// Runs `edit` on the number of the request's one library.
template <typename Edit>
Status edit_user_library(Engine& engine, const Request& request, Edit edit) {
  // The count is tested first, because only then does library_indexes[0] stand for the whole
  // selection.
  if (request.library_count != 1) return Status::NotOneLibrary;
  const int number = request.library_indexes[0];
  // What engine.names holds for the library is dropped before the edit, so it is dropped also when
  // the edit then fails. A number that finds no library skips this step but still reaches `edit`,
  // whose status then decides.
  if (const Library* library = engine.libraries.find(number)) engine.names.invalidate(*library);
  return edit(number);
}

maintenance::AddOptions add_options(Engine& engine, const Request& request) {
  // For any other structure, the pointer to the slot may be left over from another code.
  const bool in_slot = request.query->structure_ref.kind == RADIDA_STORE_SLOT;
  // RADIDA_KEEP_ID is read from the request at the time of the call, so a code that forces the
  // option must set it before it gets here. The slot's file is asked for only when the query's
  // structure is in the slot; otherwise the editor gets a null pointer.
  return {.keep_id = has_option(request, RADIDA_KEEP_ID),
          .ri_options = request.options.ri_options,
          .structure_file = in_slot ? slot_file(engine, request) : nullptr};
}

}  // namespace

Status create_user_library_folder(Engine& engine, Request& request) {
  const std::string folder = platform::with_separator(request_text(request));
  // The host gets the folder back with its separator. The copy is cut to the size of text, so the
  // steps below go on with `folder`, which is whole.
  copy_bounded(request.text, folder);
  // A library that is made afresh where one is, is an edit of that one.
  const auto lock = lock_user_folder_for_writing(engine.libraries, folder);
  // The lock is a local that lives until the return, so the creation, both closings and the
  // unsynced mark all happen under it.
  if (!lock) return Status::FilesNotCreated;
  // Files are closed before the creation, so that the engine holds none open while they are made
  // anew, and again after it, so that later reads open the new ones.
  engine.close_files();
  const Status status = maintenance::create_empty_user_library(engine.isam, folder);
  engine.close_files();
  // Even an empty library must open after a loss of power that follows the next close.
  if (status == Status::Ok) engine.libraries.set_unsynced(folder, true);
  return status;
}

Status delete_user_library(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::delete_library(engine.libraries, library);
  });
}

Status add_user_spectrum(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::add_spectrum(engine.structures, engine.id_lists, library, *request.query,
                                     add_options(engine, request));
  });
}

Status delete_user_spectrum(Engine& engine, Request& request) {
  using maintenance::EvaluationTexts;
  // The option that keeps the ID on adding decides here whether the evaluation texts stay.
  const auto texts =
      has_option(request, RADIDA_KEEP_ID) ? EvaluationTexts::Keep : EvaluationTexts::Remove;
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::delete_spectrum(engine.structures, library, *request.query, texts);
  });
}

// With a count other than 1, or without locators, this only tests whether the query's library
// accepts replacements: Ok then means that it does, and nothing is saved.
Status replace_user_spectrum(Engine& engine, Request& request) {
  if (request.query == nullptr) return Status::NotDone;
  // Set before add_options reads it. It also stays set in the request after the return, whatever
  // the status.
  request.option_word |= RADIDA_KEEP_ID;
  const std::int8_t library = request.query->locator.library;
  if (!maintenance::accepts_replacements(engine.libraries, library)) return Status::WrongLibrary;
  if (request.count != 1 || request.locators == nullptr) return Status::Ok;

  // The library comes from the query's locator and not from the host's selection. Writing it into
  // the request makes the test for one library pass and drops the names of the right library. The
  // host finds this selection in its request afterwards.
  request.library_count = 1;
  request.library_indexes[0] = byte_value(library);
  request.library_kinds[0] = static_cast<std::uint8_t>(engine.libraries.kind_of(library));
  return edit_user_library(engine, request, [&](int /*library*/) {
    return maintenance::save_edited_spectrum(engine.structures, *request.query, *request.locators,
                                             add_options(engine, request));
  });
}

Status sort_user_names(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::sort_library_names(engine.libraries, library,
                                           progress_channel(engine, request));
  });
}

Status log_edit(Engine& engine, Request& request) {
  // Both spectra go on as pointers, and no library needs to be selected, since this does not pass
  // through edit_user_library.
  return maintenance::write_edit_log(engine.structures, request.spectrum, request.query);
}

Status set_entry_limit(Engine& engine, Request& request) {
  // The limit is a setting of the whole library set, not of one library, and no range is tested
  // here.
  engine.libraries.settings().entry_limit = leading_unsigned(request_text(request));
  return Status::Ok;
}

}  // namespace radida::api
