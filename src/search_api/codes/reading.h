// The search codes that read a stored spectrum, or what a library keeps about one.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status read_spectrum(Engine& engine, Request& request);
Status read_spectrum_with_fallback(Engine& engine, Request& request);
Status read_light(Engine& engine, Request& request);
Status read_light_with_counts(Engine& engine, Request& request);
Status read_light_with_tags(Engine& engine, Request& request);
Status read_light_with_summary(Engine& engine, Request& request);

// These add to a spectrum that was read before.
Status read_synonyms(Engine& engine, Request& request);
Status read_synonyms_with_fallback(Engine& engine, Request& request);
// These two also succeed without a spectrum.
Status read_sample_info(Engine& engine, Request& request);
Status measure_sample_info(Engine& engine, Request& request);

Status find_cas_linked(Engine& engine, Request& request);

}  // namespace radida::api
