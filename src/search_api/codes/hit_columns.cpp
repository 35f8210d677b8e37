// The search codes that tell a host what a search will show.
#include "search_api/codes/hit_columns.h"

#include <cstring>

#include "engine/scoring/columns.h"
#include "engine/scoring/query_ri.h"
#include "search_api/options.h"

namespace radida::api {

void write_chosen_columns(Request& request) {
  const auto columns =
      engine::build_hit_columns(decode_search_options(request.options), request.query->ri);
  // Slots past the last column must read as empty, or names from an earlier call would seem to
  // belong to this list. Only column_set is cleared, so it is the one that shows where the list
  // ends.
  std::memset(request.column_set, 0, sizeof request.column_set);
  for (std::size_t slot = 0; slot < columns.size(); ++slot) {
    copy_bounded(request.column_set[slot], engine::column_name(columns[slot]));
    request.column_info[slot] = static_cast<std::uint8_t>(columns[slot]);
  }
}

Status choose_hit_columns(Engine& /*engine*/, Request& request) {
  // Set before the columns are built, because write_chosen_columns decodes these same options. The
  // flag stays in the request.
  request.options.search_flags |= RADIDA_COLUMNS_CHOSEN;
  write_chosen_columns(request);
  return Status::Ok;
}

Status report_query_ri(Engine& /*engine*/, Request& request) {
  request.option_word =
      engine::setup_query_ri(request.query->ri, decode_search_options(request.options))
          .penalty_value();
  return Status::Ok;
}

}  // namespace radida::api
