// Search codes that spell out the annotations of an MS/MS spectrum.
#include "search_api/codes/annotations.h"

#include "storage/annotation/mods_value.h"
#include "storage/annotation/precursor_summary.h"

namespace radida::api {

Status rewrite_query_mods(Engine& /*engine*/, Request& request) {
  return rewrite_comment_mods(*request.query) ? Status::Ok : Status::NotDone;
}

Status write_precursor_summary(Engine& /*engine*/, Request& request) {
  const std::optional<std::string> summary = make_precursor_summary(*request.spectrum);
  copy_bounded(request.text, summary.value_or(""));
  return summary ? Status::Ok : Status::NotFound;
}

}  // namespace radida::api
