// Search codes that work on the peaks of the query in place.
#include "search_api/codes/query_peaks.h"

#include "formats/peak_conversion.h"
#include "storage/annotation/record_annotation.h"

namespace radida::api {

Status scale_query_peaks(Engine& /*engine*/, Request& request) {
  return formats::scale_sort_peaks(*request.query) > 0 ? Status::Ok : Status::NotDone;
}

Status query_peaks_from_texts(Engine& /*engine*/, Request& request) {
  using formats::PeakMerge;
  // A missing query is answered here, while the other functions of this file use the query without
  // a test and need it set.
  if (request.query == nullptr) return Status::NotDone;
  const PeakMerge merge = request.option_word != 0 ? PeakMerge::Sum : PeakMerge::KeepLargest;
  return formats::peak_texts_to_peaks(*request.query, {merge}) > 0 ? Status::Ok : Status::NotDone;
}

Status normalize_query_texts(Engine& /*engine*/, Request& request) {
  return formats::normalize_peak_texts(*request.query);
}

Status annotate_query_peptide(Engine& engine, Request& request) {
  // The peptide data are derived first, so they come from the query as the host sent it. The
  // status returned is that of the normalising alone.
  peptide_info_from_entry(*request.query);
  return normalize_query_texts(engine, request);
}

}  // namespace radida::api
