// userid.num, the text file in which a user library lists the IDs that came and went.
#include "maintenance/files/userid_log.h"

#include <fmt/format.h>

#include <string>

#include "platform/clock.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "storage/spectrum/names/compound_name.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::maintenance {
namespace {

// Keeps a plain text log in the library's folder: a heading, then one line for each event. The
// path is built from the folder on each call, and no handle is held here between calls. Every
// entry goes through append_line(), which adds the CR LF, so its callers pass text without a line
// end.
std::string log_path(std::string_view folder) { return platform::join_path(folder, "userid.num"); }

bool append_line(std::string_view folder, const std::string& line) {
  return platform::append_to_file(log_path(folder), line + "\r\n");
}

}  // namespace

bool start_userid_log(std::string_view folder) {
  return platform::write_file(log_path(folder),
                              "ID Numbers, Times and Names in the User Spectra Database\r\n\r\n"
                              "ID #   DATE and TIME        NAME\r\n\r\n");
}

void remove_userid_log(std::string_view folder) { platform::remove_file(log_path(folder)); }

bool sync_userid_log(std::string_view folder) {
  const std::string path = log_path(folder);
  return !platform::file_exists(path) || platform::sync_file(path);
}

// The ID fills six columns, so 42 is followed by four spaces. The name is cut to one byte less
// than kNameCapacity.
bool log_added_id(std::string_view folder, std::uint32_t id, std::string_view names) {
  const std::string_view name = first_name_segment(names).substr(0, kNameCapacity - 1);
  return append_line(folder, fmt::format("{:<6} {} {}", id, platform::time_text(), name));
}

// The asterisk takes one of the six ID columns, so times and names line up with those of added
// IDs. An ID of more than five digits is not cut but shifts the rest.
bool log_deleted_id(std::string_view folder, std::uint32_t id, std::string_view names) {
  std::string name = expanded_name(first_name_segment(names));
  if (name.empty()) name = "<name not available>";
  return append_line(folder, fmt::format("*{:<5} {} {} DELETED", id, platform::time_text(), name));
}

bool log_name_sort_rebuild(std::string_view folder) {
  return append_line(folder, fmt::format("------ {} Creating files for incremental name search",
                                         platform::time_text()));
}

}  // namespace radida::maintenance
