// The table of search codes.
#include "search_api/code_table.h"

#include <radida/codes.h>

#include <array>

#include "search_api/codes/annotations.h"
#include "search_api/codes/composition.h"
#include "search_api/codes/constraints.h"
#include "search_api/codes/conversions.h"
#include "search_api/codes/editing.h"
#include "search_api/codes/hit_columns.h"
#include "search_api/codes/index_builds.h"
#include "search_api/codes/library_facts.h"
#include "search_api/codes/life_cycle.h"
#include "search_api/codes/lookups.h"
#include "search_api/codes/mass_keys.h"
#include "search_api/codes/name_list.h"
#include "search_api/codes/presearch.h"
#include "search_api/codes/query_peaks.h"
#include "search_api/codes/query_weight.h"
#include "search_api/codes/range_searches.h"
#include "search_api/codes/reading.h"
#include "search_api/codes/side_records.h"
#include "search_api/codes/spectrum_files.h"
#include "search_api/codes/spectrum_search.h"
#include "search_api/codes/structure_files.h"
#include "search_api/codes/structure_searches.h"
#include "search_api/codes/structures.h"

namespace radida::api {
namespace {

using enum Need;
using enum Selection;
using enum Store;

// Turns the number of a search code into the rule for running it: which libraries are selected,
// which function does the work, which pointers the request must bring and when the answer is
// stored. The rules are written as a sparse list, and the compiler spreads them over an array
// indexed by code, so a lookup is one comparison and one array access. Codes that the list leaves
// out get a fallback rule whose handler is the function below, so a caller finds a handler for an
// unassigned code too and needs no separate test for it.
Status unknown_code(Engine& /*engine*/, Request& /*request*/) { return Status::UnknownCode; }

// The fields of a row are code, selection, handler, needs and store. They go by position, so a row
// that sets store but needs no pointer has to write {} in between. Several handlers dereference
// their pointers without a test, as analyse_cl_br does with query and result_block, so a pointer
// dropped from the needs would reach them as null. Where null has a meaning or an answer of its
// own, the row leaves the need out: filter_hits takes null locators when count is 0, and
// estimate_hit_substructures answers MissingInput before it looks at result_block.
constexpr CodeRule kRules[] = {
    // Life cycle.
    {RADIDA_START, Keep, start_engine},
    {RADIDA_OPEN_LIBRARIES, Keep, open_request_libraries},
    {RADIDA_CLOSE_FILES, Keep, close_library_files, {}, UnlessOk},
    {RADIDA_CLOSE_LIBRARIES, Keep, close_libraries, {}, UnlessOk},

    // Facts about the open libraries.
    {RADIDA_COUNT_SPECTRA, FromRequest, count_spectra},
    {RADIDA_LOWEST_IDS, FromRequest, report_lowest_ids, LibraryValues},
    {RADIDA_HIGHEST_IDS, FromRequest, report_highest_ids, LibraryValues},
    {RADIDA_SELECTED_LACKING_FEATURE, FromRequest, libraries_lacking_feature, {}, UnlessOk},
    {RADIDA_ALL_LACKING_FEATURE, Keep, all_libraries_lacking_feature, {}, UnlessOk},
    {RADIDA_ALL_LACKING_NUMBER_INDEXES,
     FromRequest,
     all_libraries_lacking_number_indexes,
     {},
     UnlessOk},

    // Reading.
    {RADIDA_READ_SPECTRUM, FromLocator, read_spectrum, Spectrum},
    {RADIDA_READ_SPECTRUM_WITH_FALLBACK, FromLocator, read_spectrum_with_fallback, Spectrum},
    {RADIDA_READ_LIGHT, FromLocator, read_light, Spectrum},
    {RADIDA_READ_LIGHT_WITH_COUNTS, FromLocator, read_light_with_counts, Spectrum},
    {RADIDA_READ_LIGHT_WITH_TAGS, FromLocator, read_light_with_tags, Spectrum},
    {RADIDA_READ_LIGHT_WITH_SUMMARY, FromLocator, read_light_with_summary, Spectrum},
    {RADIDA_READ_SYNONYMS, Keep, read_synonyms, Spectrum},
    {RADIDA_READ_SYNONYMS_WITH_FALLBACK, Keep, read_synonyms_with_fallback, Spectrum},
    {RADIDA_READ_SAMPLE_INFO, FromRequest, read_sample_info},
    {RADIDA_MEASURE_SAMPLE_INFO, FromRequest, measure_sample_info},
    {RADIDA_READ_EVALUATION, FromRequest, read_evaluation},
    {RADIDA_MEASURE_EVALUATION, FromRequest, measure_evaluation},
    {RADIDA_READ_RAW_NAME_SUFFIX, FromRequest, read_raw_name_suffix},
    {RADIDA_READ_NAME_SUFFIX, FromRequest, read_name_suffix},

    // Lookups.
    {RADIDA_FIND_BY_ID, FromRequest, find_by_id},
    {RADIDA_WALK_IDS, FromRequest, walk_ids, {}, UnlessOk},
    {RADIDA_FIND_BY_CAS, FromRequest, list_by_key, {}, UnlessOk},
    {RADIDA_FIND_BY_NAME, FromRequest, find_by_name},
    {RADIDA_FIND_BY_FORMULA, FromRequest, find_by_formula, {}, UnlessOk},
    {RADIDA_FIND_BY_WEIGHT, FromRequest, search_weight_index},
    {RADIDA_FIND_CAS_LINKED, Keep, find_cas_linked, {}, UnlessOk},
    {RADIDA_FIND_BY_CATALOGUE_NUMBER, FromRequest, find_by_catalogue_number},
    {RADIDA_FIND_BY_EXACT_MASS, FromRequest, search_mass_index},
    {RADIDA_FIND_BY_SECOND_CAS, FromRequest, list_by_key, {}, UnlessOk},
    {RADIDA_FIND_BY_PRECURSOR, FromRequest, search_precursor_index},
    {RADIDA_FIND_BY_COMPOUND_ID, FromRequest, find_by_compound_id},
    {RADIDA_FIND_EVALUATED_COMPOUNDS, FromRequest, find_evaluated_compounds},

    // The sorted name list of one library.
    {RADIDA_LIST_NAMES, FromRequest, list_names},
    {RADIDA_NEXT_NAMES, FromRequest, list_next_names},
    {RADIDA_PREVIOUS_NAMES, FromRequest, list_previous_names},
    {RADIDA_LOCATE_NAME, FromRequest, locate_name},
    {RADIDA_MAKE_NAME_KEY, Keep, make_name_key, OutText},

    // Mass queries.
    {RADIDA_EXACT_MASS_KEYS, Keep, exact_mass_keys},
    {RADIDA_ACCURATE_MASS_KEYS, Keep, accurate_mass_keys},
    {RADIDA_PEAK_MASS_KEYS, Keep, peak_mass_keys},
    {RADIDA_PRECURSOR_KEYS, Keep, precursor_keys},

    // Spectrum search.
    {RADIDA_PRESEARCH, FromRequest, run_presearch, Query},
    {RADIDA_COMPARE, Keep, compare_candidates},
    {RADIDA_FILTER_HITS, Keep, filter_hits},
    {RADIDA_COMPARE_TWO, Keep, compare_two_spectra, {Query, Spectrum}},
    {RADIDA_CHOOSE_COLUMNS, Keep, choose_hit_columns, Query},
    {RADIDA_QUERY_RI, Keep, report_query_ri, Query},
    {RADIDA_CHECK_FIELD_CONSTRAINTS, FromRequest, check_field_constraints},
    {RADIDA_CHECK_PEPTIDE_PATTERN, FromRequest, check_peptide_pattern},

    // A presearch whose key requests the host makes itself.
    {RADIDA_BEGIN_KEY_REQUESTS, FromRequest, begin_key_requests},
    {RADIDA_ADD_KEY_REQUEST, FromRequest, add_key_request},
    {RADIDA_COLLECT_KEY_REQUESTS, Keep, collect_key_requests},
    {RADIDA_END_KEY_REQUESTS, Keep, end_key_requests},

    // Estimates about the query compound.
    {RADIDA_QUERY_WEIGHT, Keep, report_query_weight, Query, UnlessOk},
    {RADIDA_ESTIMATE_WEIGHT, Keep, estimate_query_weight},
    {RADIDA_ESTIMATE_SUBSTRUCTURES, Keep, estimate_hit_substructures},
    {RADIDA_ANALYSE_CL_BR, Keep, analyse_cl_br, {Query, ResultBlock}},

    // Spectrum files.
    {RADIDA_LIST_FILE_NAMES, Keep, list_file_names, {SpectrumFile, OutputFile}, UnlessOk},
    {RADIDA_INDEX_FILE, Keep, index_file, {SpectrumFile, OutputFile}, UnlessOk},
    {RADIDA_READ_NTH_SPECTRUM, Keep, read_numbered_spectrum, {Query, SpectrumFile}},
    {RADIDA_READ_SPECTRUM_AT, Keep, read_spectrum_at, {Query, SpectrumFile}},
    {RADIDA_WRITE_MSP, Keep, write_query_msp, {Query, OutputFile}},
    {RADIDA_WRITE_JCAMP, Keep, write_query_jcamp, {Query, OutputFile}},

    // Work on query or text in place.
    {RADIDA_NORMALIZE_FORMULA, Keep, normalize_request_formula, {}, UnlessOk},
    {RADIDA_SCALE_PEAKS, Keep, scale_query_peaks, Query},
    {RADIDA_CONVERT_GREEK, Keep, convert_text_greek},
    {RADIDA_CONVERT_NAMES, Keep, convert_query_greek, Query},
    {RADIDA_REWRITE_MODS, Keep, rewrite_query_mods, Query},
    {RADIDA_PEAKS_FROM_TEXTS, Keep, query_peaks_from_texts},
    {RADIDA_COMBINE_RI, Keep, combine_query_ri, {Query, Spectrum}},
    {RADIDA_RI_TAG_TEXT, Keep, make_ri_tag_text, Query},
    {RADIDA_COMPLETE_RECORD, Keep, complete_query, Query},
    {RADIDA_NORMALIZE_PEAK_TEXTS, Keep, normalize_query_texts, Query},
    {RADIDA_PRECURSOR_SUMMARY, Keep, write_precursor_summary, Spectrum},
    {RADIDA_ANNOTATE_PEPTIDE, Keep, annotate_query_peptide, Query},
    {RADIDA_UPDATE_INCHIKEY_TAG, Keep, update_query_inchikey, Query},

    // Structures.
    {RADIDA_READ_STRUCTURE, Keep, read_structure, Structure},
    {RADIDA_READ_STRUCTURE_PAIR, Keep, read_structure_pair, Structure},
    {RADIDA_RESOLVE_MAIN_STRUCTURE, Keep, resolve_main_structure},
    {RADIDA_FIND_STRUCTURE_BY_CAS, Keep, find_structure_by_cas},
    {RADIDA_FIND_STRUCTURE_BY_ID, Keep, find_structure_by_id},
    {RADIDA_FIND_SPECTRUM_STRUCTURE, Keep, find_spectrum_structure},
    {RADIDA_TRANSFER_STRUCTURE, Keep, transfer_structure},
    {RADIDA_OPEN_STRUCTURE_FILE, Keep, open_structure_slot, {}, UnlessOk},
    {RADIDA_CLOSE_STRUCTURE_FILE, Keep, close_structure_slot},
    {RADIDA_FIND_IDENTICAL_STRUCTURE, FromRequest, find_identical},
    {RADIDA_LIST_STRUCTURES, FromRequest, list_structures},
    {RADIDA_COPY_TO_TEMPORARY_STORE, Keep, copy_to_temporary_store},
    {RADIDA_READ_STRUCTURE_NAME, Keep, read_name_of_structure},
    {RADIDA_DELETE_STORE_FILE, Keep, delete_store_file},
    {RADIDA_STORE_FILE_PATH, FromRequest, store_file_path},
    {RADIDA_PERCEIVE_STRUCTURE, Keep, perceive_request_structure, Structure},
    {RADIDA_STRUCTURE_INCHIKEY, Keep, structure_inchikey, Query},

    // User libraries.
    {RADIDA_CREATE_LIBRARY, Keep, create_user_library_folder},
    {RADIDA_DELETE_LIBRARY, FromRequest, delete_user_library},
    {RADIDA_ADD_SPECTRUM, FromRequest, add_user_spectrum, Query},
    {RADIDA_DELETE_SPECTRUM, FromRequest, delete_user_spectrum, Query},
    {RADIDA_REPLACE_SPECTRUM, FromRequest, replace_user_spectrum},
    {RADIDA_WRITE_EDIT_LOG, FromRequest, log_edit},
    {RADIDA_SET_ENTRY_LIMIT, Keep, set_entry_limit},

    // Index builds.
    {RADIDA_BUILD_STRUCTURE_INDEXES, FromRequest, build_structure_indexes},
    {RADIDA_BUILD_NAME_SORT, FromRequest, sort_user_names},
    {RADIDA_BUILD_EXACT_MASS_INDEX, FromRequest, build_exact_masses},
    {RADIDA_BUILD_RI_INDEX, FromRequest, build_retention_indexes},
    {RADIDA_BUILD_ACCURATE_MZ_INDEX, FromRequest, build_accurate_mz},
    {RADIDA_BUILD_LOSS_INDEX, FromRequest, build_nominal_losses},
    {RADIDA_BUILD_INCHIKEY_INDEX, FromRequest, build_inchikeys},

    // Not assigned, but unlike other such codes it leaves the selection alone.
    {41, Keep, unknown_code},
};

// The highest code that a row may have, itself included, which is why the array has one element
// more: codes 0 to 120 take 121 places. A row with a higher code does not compile until this is
// raised. Raising it further than needed costs only table space, since the gaps are filled with
// the fallback.
constexpr std::size_t kHighestCode = 120;
// Its code is 0 whatever code was asked for: a lookup of 500 gives a rule that says 0, so take the
// number from the request and not from the rule. It needs no pointers, so the answer is
// UnknownCode rather than BadArgument, and store keeps its default, Always, so that answer also
// goes into the result. With FromRequest even an unassigned code selects libraries, which is what
// sets it apart from the row for 41.
constexpr CodeRule kUnknown = {0, FromRequest, unknown_code};

// The lambda is called on the spot, and constexpr makes the compiler run it. The table is
// therefore complete before any code of the program runs, static initializers included, and a
// mistake that stops the evaluation is a build error instead of a failure in the host.
constexpr auto kRuleByCode = [] {
  std::array<CodeRule, kHighestCode + 1> rules{};
  // This has to come before the rows are copied in. A default CodeRule has a null handler, so a
  // gap left unfilled would give the dispatcher nothing to call.
  rules.fill(kUnknown);
  // The place in the array comes from the code and not from the position in the list, so rows can
  // be grouped by subject. If two rows had the same code, the later would replace the earlier
  // without a word, so check that a new code is free. A code of 121 would make at() throw, which a
  // constant expression cannot do, and the build would stop.
  for (const CodeRule& rule : kRules) rules.at(rule.code) = rule;
  return rules;
}();

}  // namespace

// The reference is to a constant with static storage, so it may be kept for as long as the module
// is loaded, and several threads may look up rules at once without a lock.
const CodeRule& rule_for(std::uint32_t code) {
  // The code comes from the host and can be any 32-bit number, so it is compared before it is used
  // as an index. 120 still reads the array; 121 and above get the fallback.
  return code <= kHighestCode ? kRuleByCode[code] : kUnknown;
}

}  // namespace radida::api
