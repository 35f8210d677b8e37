// userid.num, the text file in which a user library lists the IDs that came and went.
#pragma once

#include <cstdint>
#include <string_view>

namespace radida::maintenance {

/// Makes the file anew, with nothing but its heading.
[[nodiscard]] bool start_userid_log(std::string_view folder);
void remove_userid_log(std::string_view folder);
/// True also when there is none.
[[nodiscard]] bool sync_userid_log(std::string_view folder);

// Each appends one line. Of `names`, a names text, it shows the first.
[[nodiscard]] bool log_added_id(std::string_view folder, std::uint32_t id, std::string_view names);
[[nodiscard]] bool log_deleted_id(std::string_view folder, std::uint32_t id,
                                  std::string_view names);
[[nodiscard]] bool log_name_sort_rebuild(std::string_view folder);

}  // namespace radida::maintenance
