// The search codes that create, change and delete user libraries.
#include "search_api/codes/editing.h"

#include <string>

#include "base/numbers.h"
#include "maintenance/editor.h"
#include "maintenance/files/file_set.h"
#include "platform/path.h"

namespace radida::api {
namespace {

/// Runs `edit` on the number of the request's one library.
template <typename Edit>
Status edit_user_library(Engine& engine, const Request& request, Edit edit) {
  if (request.library_count != 1) return Status::NotOneLibrary;
  const int number = request.library_indexes[0];
  if (const Library* library = engine.libraries.find(number)) engine.names.invalidate(*library);
  return edit(number);
}

maintenance::AddOptions add_options(Engine& /*engine*/, const Request& request) {
  return {.keep_id = has_option(request, RADIDA_KEEP_ID), .ri_options = request.options.ri_options};
}

}  // namespace

Status create_user_library_folder(Engine& engine, Request& request) {
  const std::string folder = platform::with_separator(request_text(request));
  copy_bounded(request.text, folder);
  engine.close_files();
  const Status status = maintenance::create_empty_user_library(engine.isam, folder);
  engine.close_files();
  return status;
}

Status delete_user_library(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::delete_library(engine.libraries, library);
  });
}

Status add_user_spectrum(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::add_spectrum(engine.structures, library, *request.query,
                                     add_options(engine, request));
  });
}

Status delete_user_spectrum(Engine& engine, Request& request) {
  using maintenance::EvaluationTexts;
  const auto texts =
      has_option(request, RADIDA_KEEP_ID) ? EvaluationTexts::Keep : EvaluationTexts::Remove;
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::delete_spectrum(engine.structures, library, *request.query, texts);
  });
}

Status sort_user_names(Engine& engine, Request& request) {
  return edit_user_library(engine, request, [&](int library) {
    return maintenance::sort_library_names(engine.libraries, library,
                                           progress_channel(engine, request));
  });
}

Status set_entry_limit(Engine& engine, Request& request) {
  engine.libraries.settings().entry_limit = leading_unsigned(request_text(request));
  return Status::Ok;
}

}  // namespace radida::api
