// Search codes that work on the peaks of the query in place.
#pragma once

#include "search_api/request.h"

namespace radida::api {

// NotDone when no peak is left.
Status scale_query_peaks(Engine& engine, Request& request);
Status query_peaks_from_texts(Engine& engine, Request& request);

Status normalize_query_texts(Engine& engine, Request& request);

/// Derives the query's charge, polarity and peptide flags, then normalises its peak texts.
Status annotate_query_peptide(Engine& engine, Request& request);

}  // namespace radida::api
