// Legacy operations on the set of libraries, and edits of user libraries.
#include <radida/codes.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "base/numbers.h"
#include "search_api/legacy/operations.h"
#include "search_api/legacy/search_blocks.h"
#include "search_api/legacy/spectrum_blocks.h"

namespace radida::api::legacy {
namespace {

// A CR ends a folder, and the last folder may go without it: "a\rb" and "a\rb\r" both count as 2,
// and an empty text as 0.
std::size_t count_folders(std::string_view folders) {
  const bool last_is_open = !folders.empty() && !folders.ends_with('\r');
  return static_cast<std::size_t>(std::ranges::count(folders, '\r')) + (last_is_open ? 1 : 0);
}

Status oldsearch_set_library_list(Call& call) {
  const radida_search_io& io = call.io;
  const std::string_view kinds = io.library_kinds;
  const auto is_kind = [](char kind) {
    return kind == RADIDA_MAIN_LIBRARY || kind == RADIDA_USER_LIBRARY ||
           kind == RADIDA_CAS_LINKED_LIBRARY;
  };
  // One unknown kind letter refuses the whole list, before the request or the state has been
  // changed.
  if (kinds.empty() || io.user_folder == nullptr || !std::ranges::all_of(kinds, is_kind)) {
    return Status::BadFolderList;
  }
  // Kinds and folders are matched by position, so there must be one letter for each folder.
  if (count_folders(io.library_folders) != kinds.size()) return Status::FolderCount;

  std::ranges::copy(kinds, call.request.library_kinds);
  call.request.library_count = static_cast<std::int32_t>(kinds.size());
  call.request.folder_list = io.library_folders;
  call.request.user_folder_text = io.user_folder;
  // The kinds are kept in the state because later calls bring just library numbers. A refused list
  // returns before this point and leaves the earlier kinds in place.
  call.state.kinds.clear();
  for (const char kind : kinds) call.state.kinds.push_back(static_cast<LibraryKind>(kind));
  return Status::Ok;
}

}  // namespace

// Opening again closes the old set first, and the result of that close does not stop the new
// opening. If the folder list or RADIDA_START then fails, the libraries count as closed.
Status open_libraries(Call& call) {
  if (call.state.libraries_open) std::ignore = close_libraries(call);
  Status status = oldsearch_set_library_list(call);
  if (status == Status::Ok) status = call.run(RADIDA_START);
  if (status != Status::Ok) return status;
  // From here on the host must close, even if a library turns out to be unusable.
  call.state.libraries_open = true;
  return call.run(RADIDA_OPEN_LIBRARIES);
}

// The flag is cleared before the run, so the libraries count as closed even if closing fails. The
// code is named here because open_libraries calls this with a call whose own code is RADIDA_START.
Status close_libraries(Call& call) {
  call.state.libraries_open = false;
  return call.run(RADIDA_CLOSE_LIBRARIES);
}

Status set_level(Call& call) {
  // A version text that gives no level leaves the current one in force, and the call still
  // succeeds.
  call.state.level = level_of_version(call.text()).value_or(call.state.level);
  return Status::Ok;
}

Status mark_lacking_libraries(Call& call) {
  // The zeros matter: a library for which the run stores no value is shown with a blank.
  std::array<std::int32_t, RADIDA_MAX_LIBRARIES> lacking{};
  call.request.library_values = lacking.data();
  const Status status = run_with_text(call);

  // One mark goes out for each library asked about, which is the whole open set for one operation
  // and the host's selection for the other.
  const std::size_t count = call.operation == RADIDA_OP_ALL_LACKING_FEATURE
                                ? call.state.kinds.size()
                                : call.selection().size();
  std::string marks;
  for (const std::int32_t value : std::span(lacking).first(count)) marks += value != 0 ? '!' : ' ';
  // The name field of the record block carries the marks, one character for each library: values
  // 0, 5 and 0 give a blank, '!' and a blank. It is written even when the run fails.
  copy_bounded(call.io.record->name, marks);
  return status;
}

Status add_spectrum(Call& call) {
  radida_record_block& record = *call.io.record;
  SpectrumRecord& spectrum = call.attach_query();
  oldsearch_build_library_record(call, spectrum);
  copy_ri_options_in(call);
  // The host's id is kept just when its level, its flag and a nonzero id all agree. Otherwise the
  // option word does not ask for it.
  if (call.at_least(Level::V240) && (record.peptide_flags & RADIDA_RECORD_KEEPS_ID) != 0 &&
      record.id != 0) {
    set_spectrum_record_id(spectrum, record.id);
    call.request.option_word = RADIDA_KEEP_ID;
  }
  call.request.numbers = call.state.open_slot(call.io.file_handle);

  const Status status = call.run();
  // The id is read back whatever the status. Index 0 is the target library, as the rule's category
  // First selects exactly one.
  record.id =
      spectrum_record_id(spectrum, call.engine.libraries.kind_of(call.request.library_indexes[0]));
  return status;
}

// Works in two runs: a lookup by id finds the locator, then the call's own code deletes the
// spectrum at that place. If the lookup fails, nothing is deleted.
Status delete_spectrum(Call& call) {
  call.pass_text();
  if (const Status status = call.run(RADIDA_FIND_BY_ID); status != Status::Ok) return status;
  SpectrumRecord& spectrum = call.attach_query();
  set_spectrum_record_id(spectrum, leading_unsigned(call.text()));
  spectrum.locator = call.request.locator;
  return call.run();
}

// The text has to be passed before the run that reads it. Table rows use this directly, and other
// operations build on it.
Status run_with_text(Call& call) {
  call.pass_text();
  return call.run();
}

}  // namespace radida::api::legacy
