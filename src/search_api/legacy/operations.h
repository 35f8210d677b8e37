// The legacy operations. Each finds its blocks checked and its libraries selected.
#pragma once

#include "search_api/legacy/call.h"

namespace radida::api::legacy {

using Operation = Status (*)(Call& call);

// library_operations.cpp
Status open_libraries(Call& call);
Status close_libraries(Call& call);
Status set_level(Call& call);
Status mark_lacking_libraries(Call& call);
Status add_spectrum(Call& call);
Status delete_spectrum(Call& call);
Status run_with_text(Call& call);

// spectrum_operations.cpp
Status read_spectrum(Call& call);
Status convert_greek(Call& call);
Status rewrite_mods(Call& call);
Status peaks_from_texts(Call& call);

// lookup_operations.cpp
Status find_one(Call& call);
Status find_by_id(Call& call);
Status find_all(Call& call);
Status find_all_constrained(Call& call);
Status list_names(Call& call);
Status make_name_key(Call& call);
Status read_name_suffix(Call& call);
Status convert_mass_query(Call& call);

// search_operations.cpp
Status presearch(Call& call);
Status compare(Call& call);
Status search_in_one_pass(Call& call);
Status filter_hits(Call& call);
Status add_key_request(Call& call);
Status collect_key_requests(Call& call);
Status analyse_cl_br(Call& call);
Status estimate_weight(Call& call);
Status estimate_substructures(Call& call);

// structure_operations.cpp
Status read_structure(Call& call);
Status read_structure_by_id(Call& call);
Status open_structure_file(Call& call);
Status close_structure_file(Call& call);
Status list_structures(Call& call);
Status transfer_structure(Call& call);
Status perceive_structure(Call& call);
Status structure_inchikey(Call& call);

/// Reads the structure that the request's ref_locator names into the host's buffer, and its second
/// form too if the record block has room for one.
Status oldsearch_get_structure(Call& call);

}  // namespace radida::api::legacy
