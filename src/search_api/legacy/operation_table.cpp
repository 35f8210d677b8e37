// The table of legacy operations.
#include "search_api/legacy/operation_table.h"

#include <radida/codes.h>

#include <algorithm>

namespace radida::api::legacy {
namespace {

using enum Block;
using enum Libraries;

// Used by the RADIDA_OP_RETIRED row alone. That row goes through run_plainly, so the number
// reaches the engine like any other code.
constexpr std::uint32_t kRetiredCode = 41;

// For rows whose work ends with the tests of the frame. The engine is not run, but the selection,
// the needs and the open libraries are still tested, so the operation can fail before it gets
// here.
Status do_nothing(Call& /*call*/) { return Status::Ok; }
// Runs the code of the rule, which oldsearch_run put into the call. It passes neither the host's
// text nor any block, so it suits operations that need just the selected libraries; with a text to
// pass, a row takes run_with_text instead.
Status run_plainly(Call& call) { return call.run(); }

// Each row gives the host's operation number, the search code, what is read of the selection, the
// function and its needs. RADIDA_OP_FIND_BY_PRECURSOR, for example, wants at least one selected
// library, level V230, a text and a hit list before find_all_constrained runs. Left out needs are
// not tested. Functions that read library_indexes[0] without setting it, such as add_spectrum,
// depend on First in their row. Several functions serve more than one row and look at
// call.operation to tell them apart, so a new row for one of them may need a change there too.
constexpr OperationRule kRules[] = {
    // The set of libraries.
    {RADIDA_OP_OPEN, RADIDA_START, None, open_libraries, {.check = check_opening}},
    {RADIDA_OP_CLOSE, RADIDA_CLOSE_LIBRARIES, None, close_libraries},
    {RADIDA_OP_SET_LEVEL, 0, None, set_level, {.blocks = Text, .check = check_version}},
    {RADIDA_OP_SELECTED_LACKING_FEATURE, RADIDA_SELECTED_LACKING_FEATURE, All, mark_lacking_libraries, {.blocks = {Text, Record}, .check = check_feature_number}},
    {RADIDA_OP_ALL_LACKING_FEATURE, RADIDA_ALL_LACKING_FEATURE, None, mark_lacking_libraries, {.blocks = {Text, Record}, .check = check_feature_number}},

    // One spectrum.
    {RADIDA_OP_READ_SPECTRUM, RADIDA_READ_SPECTRUM_WITH_FALLBACK, None, read_spectrum, {.check = check_spectrum_reading}},
    {RADIDA_OP_READ_SYNONYMS, RADIDA_READ_SYNONYMS_WITH_FALLBACK, None, do_nothing, {.blocks = Record, .check = check_synonym_reading}},
    {RADIDA_OP_GREEK_TO_WORDS, RADIDA_CONVERT_GREEK, None, convert_greek},
    {RADIDA_OP_WORDS_TO_GREEK, RADIDA_CONVERT_GREEK, None, convert_greek},
    {RADIDA_OP_REWRITE_MODS, RADIDA_REWRITE_MODS, None, rewrite_mods, {.blocks = Record, .check = check_comment}},
    {RADIDA_OP_PEAKS_FROM_TEXTS, RADIDA_PEAKS_FROM_TEXTS, None, peaks_from_texts, {.blocks = Query}},

    // Lookups.
    {RADIDA_OP_FIND_BY_NAME, RADIDA_FIND_BY_NAME, First, find_one, {.blocks = Text}},
    {RADIDA_OP_FIND_BY_ID, RADIDA_FIND_BY_ID, First, find_by_id, {.blocks = Text}},
    {RADIDA_OP_FIND_BY_CAS, RADIDA_FIND_BY_CAS, All, find_all, {.blocks = {Text, HitList}}},
    {RADIDA_OP_FIND_BY_SECOND_CAS, RADIDA_FIND_BY_SECOND_CAS, All, find_all, {.blocks = HitList}},
    {RADIDA_OP_FIND_BY_CATALOGUE_NUMBER, RADIDA_FIND_BY_CATALOGUE_NUMBER, All, find_all, {.blocks = HitList}},
    {RADIDA_OP_FIND_BY_WEIGHT, RADIDA_FIND_BY_WEIGHT, All, find_all_constrained, {.blocks = {Text, HitRoom}}},
    {RADIDA_OP_FIND_BY_FORMULA, RADIDA_FIND_BY_FORMULA, All, find_all_constrained, {.blocks = {Text, HitRoom}}},
    {RADIDA_OP_WALK_IDS, RADIDA_WALK_IDS, First, find_all_constrained, {.blocks = HitRoom}},
    {RADIDA_OP_FIND_BY_EXACT_MASS, RADIDA_FIND_BY_EXACT_MASS, All, find_all_constrained, {.blocks = {Text, HitList}}},
    {RADIDA_OP_FIND_BY_PRECURSOR, RADIDA_FIND_BY_PRECURSOR, All, find_all_constrained, {.blocks = {Text, HitList}, .level = Level::V230}},
    {RADIDA_OP_FIND_CAS_LINKED, RADIDA_FIND_CAS_LINKED, None, do_nothing},
    {RADIDA_OP_EXACT_MASS_KEYS, RADIDA_EXACT_MASS_KEYS, None, convert_mass_query, {.blocks = {Text, Range}}},
    {RADIDA_OP_ACCURATE_MASS_KEYS, RADIDA_ACCURATE_MASS_KEYS, None, convert_mass_query, {.blocks = {Text, Range}, .level = Level::V230}},
    {RADIDA_OP_PEAK_MASS_KEYS, RADIDA_PEAK_MASS_KEYS, None, convert_mass_query, {.blocks = {Text, Range}, .level = Level::V230}},
    {RADIDA_OP_PRECURSOR_KEYS, RADIDA_PRECURSOR_KEYS, None, convert_mass_query, {.blocks = {Text, Range}, .level = Level::V230}},

    // The name list.
    {RADIDA_OP_LIST_NAMES, RADIDA_LIST_NAMES, FirstIfAny, list_names, {.blocks = NameSearch, .check = check_name_list}},
    {RADIDA_OP_SCROLL_NAMES, RADIDA_SCROLL_NAMES, FirstIfAny, list_names, {.blocks = NameSearch, .check = check_name_list}},
    {RADIDA_OP_NEXT_NAMES, RADIDA_NEXT_NAMES, None, list_names, {.blocks = NameSearch, .check = check_name_list}},
    {RADIDA_OP_MAKE_NAME_KEY, RADIDA_MAKE_NAME_KEY, None, make_name_key, {.blocks = NameSearch, .check = check_name_key}},
    {RADIDA_OP_READ_RAW_NAME_SUFFIX, RADIDA_READ_RAW_NAME_SUFFIX, First, read_name_suffix, {.blocks = {NameSearch, OneLibrary}, .check = check_name_suffix}},
    {RADIDA_OP_READ_NAME_SUFFIX, RADIDA_READ_NAME_SUFFIX, First, read_name_suffix, {.blocks = {NameSearch, OneLibrary}, .check = check_name_suffix}},

    // Spectrum searches and estimates.
    {RADIDA_OP_PRESEARCH, RADIDA_PRESEARCH, All, presearch, {.check = check_presearch}},
    {RADIDA_OP_COMPARE, RADIDA_COMPARE, None, compare, {.check = check_comparison}},
    {RADIDA_OP_ONE_PASS_SEARCH, RADIDA_PRESEARCH, All, search_in_one_pass, {.check = check_comparison}},
    {RADIDA_OP_FILTER_HITS, RADIDA_FILTER_HITS, None, filter_hits, {.blocks = HitRoom}},
    {RADIDA_OP_BEGIN_KEY_REQUESTS, RADIDA_BEGIN_KEY_REQUESTS, All, run_plainly},
    {RADIDA_OP_ADD_KEY_REQUEST, RADIDA_ADD_KEY_REQUEST, All, add_key_request, {.blocks = Range, .check = check_key_request}},
    {RADIDA_OP_COLLECT_KEY_REQUESTS, RADIDA_COLLECT_KEY_REQUESTS, None, collect_key_requests, {.blocks = {HitRoom, Range}, .check = check_threshold}},
    {RADIDA_OP_ANALYSE_CL_BR, RADIDA_ANALYSE_CL_BR, None, analyse_cl_br, {.blocks = {Peaks, Results}}},
    {RADIDA_OP_ESTIMATE_WEIGHT, RADIDA_ESTIMATE_WEIGHT, None, estimate_weight, {.blocks = {Hits, Peaks, Results}, .check = check_hit_locators}},
    {RADIDA_OP_ESTIMATE_SUBSTRUCTURES, RADIDA_ESTIMATE_SUBSTRUCTURES, None, estimate_substructures, {.blocks = {Hits, Results}, .check = check_hit_numbers}},
    {RADIDA_OP_RETIRED, kRetiredCode, None, run_plainly},

    // Structures.
    {RADIDA_OP_READ_STRUCTURE, RADIDA_READ_STRUCTURE, FirstIfAny, read_structure, {.blocks = Structure, .check = check_structure_ref}},
    {RADIDA_OP_STRUCTURE_BY_ID, RADIDA_READ_STRUCTURE, FirstIfAny, read_structure_by_id, {.blocks = Structure, .check = check_optional_handle}},
    {RADIDA_OP_OPEN_STRUCTURE_FILE, RADIDA_OPEN_STRUCTURE_FILE, None, open_structure_file, {.blocks = Text, .check = check_readable_file}},
    {RADIDA_OP_CLOSE_STRUCTURE_FILE, RADIDA_CLOSE_STRUCTURE_FILE, None, close_structure_file, {.check = check_open_handle}},
    {RADIDA_OP_LIST_STRUCTURES, RADIDA_LIST_STRUCTURES, FirstIfAny, list_structures, {.check = check_structure_listing}},
    {RADIDA_OP_TRANSFER_STRUCTURE, RADIDA_TRANSFER_STRUCTURE, AllIfAny, transfer_structure, {.blocks = Text, .check = check_structure_transfer}},
    {RADIDA_OP_PERCEIVE_STRUCTURE, RADIDA_PERCEIVE_STRUCTURE, AllIfAny, perceive_structure, {.blocks = Structure}},
    {RADIDA_OP_STRUCTURE_INCHIKEY, RADIDA_STRUCTURE_INCHIKEY, None, structure_inchikey, {.blocks = {Record, Structure}, .check = check_inchikey_room, .level = Level::V230}},

    // User libraries and index builds.
    {RADIDA_OP_ADD_SPECTRUM, RADIDA_ADD_SPECTRUM, First, add_spectrum, {.check = check_addition}},
    {RADIDA_OP_DELETE_SPECTRUM, RADIDA_DELETE_SPECTRUM, First, delete_spectrum, {.check = check_deletion}},
    {RADIDA_OP_BUILD_NAME_SORT, RADIDA_BUILD_NAME_SORT, All, run_plainly, {.check = check_sole_user_library}},
    {RADIDA_OP_BUILD_STRUCTURE_INDEXES, RADIDA_BUILD_STRUCTURE_INDEXES, All, run_plainly},
    {RADIDA_OP_BUILD_EXACT_MASS_INDEX, RADIDA_BUILD_EXACT_MASS_INDEX, First, run_with_text, {.check = check_exact_mass_build}},
    {RADIDA_OP_BUILD_RI_INDEX, RADIDA_BUILD_RI_INDEX, First, run_plainly, {.check = check_sole_user_library, .level = Level::V220}},
    {RADIDA_OP_BUILD_ACCURATE_MZ_INDEX, RADIDA_BUILD_ACCURATE_MZ_INDEX, First, run_plainly, {.check = check_sole_user_library, .level = Level::V230}},
    {RADIDA_OP_BUILD_LOSS_INDEX, RADIDA_BUILD_LOSS_INDEX, First, run_plainly, {.blocks = OneLibrary, .level = Level::V230}},
    {RADIDA_OP_BUILD_INCHIKEY_INDEX, RADIDA_BUILD_INCHIKEY_INDEX, First, run_plainly, {.blocks = OneLibrary, .level = Level::V230}},
};

}  // namespace

// Searches the rows from the top, so their order is free, but of two rows with the same number
// just the first would be found. The pointer leads into the constant table: it stays valid while
// the program runs, and the caller must not free it. Operations are found by the host's number and
// not by search code, because codes repeat: RADIDA_OP_PRESEARCH and RADIDA_OP_ONE_PASS_SEARCH
// share RADIDA_PRESEARCH but run different functions.
const OperationRule* find_operation(std::uint32_t operation) {
  const auto* rule = std::ranges::find(kRules, operation, &OperationRule::operation);
  // The end of the table is turned into null, which oldsearch_run answers with BadArgument before
  // it builds a call.
  return rule != std::end(kRules) ? rule : nullptr;
}

}  // namespace radida::api::legacy
