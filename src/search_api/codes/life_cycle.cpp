// The search codes that start the engine, and open and close the libraries.
#include "search_api/codes/life_cycle.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace radida::api {
namespace {

std::string_view folder_text(const char* text) {
  return text_or_empty(text).substr(0, kMaxPathLength);
}

/// A list that is shorter than its count goes on with empty entries, which name no library.
std::vector<LibraryFolder> request_folders(const Request& request) {
  std::vector<LibraryFolder> folders;
  std::string_view list = text_or_empty(request.folder_list);
  for (int i = 0; i < request.library_count && i < RADIDA_MAX_LIBRARIES; ++i) {
    std::string_view folder = take_while(list, [](char c) { return c != '\r'; });
    list = drop(list, 1);
    // Hosts end folders with backslashes; the first character stays even when it is one.
    while (folder.size() > 1 && folder.back() == '\\') folder.remove_suffix(1);
    folders.push_back(
        {std::string(folder) + '\\', static_cast<LibraryKind>(request.library_kinds[i])});
  }
  return folders;
}

}  // namespace

Status start_engine(Engine& engine, Request& request) {
  EngineSizes sizes;
  std::string_view text = request_text(request);
  for (std::size_t* size : {&sizes.record, &sizes.text, &sizes.peak_text, &sizes.peak_lines}) {
    *size = std::max(*size, saturate<std::size_t>(take_int(text).value_or(0)));
  }
  engine.libraries.settings().sizes = sizes;
  return Status::Ok;
}

Status open_request_libraries(Engine& engine, Request& request) {
  Settings& settings = engine.libraries.settings();
  try {
    settings.user_folder = trim_right(folder_text(request.user_folder_text));
    const std::vector<LibraryFolder> folders = request_folders(request);
    if (!folders.empty() && request.main_folder != nullptr) {
      settings.fallback_folder = folder_text(request.main_folder);
    }
    return engine.open_libraries(folders);
  } catch (const std::bad_alloc&) {
    engine.close_libraries();
    return Status::NoLibraryList;
  }
}

Status close_library_files(Engine& engine, Request& /*request*/) {
  engine.close_files();
  return Status::Ok;
}

Status close_libraries(Engine& engine, Request& /*request*/) {
  engine.close_libraries();
  return Status::Ok;
}

}  // namespace radida::api
