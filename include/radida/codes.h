/* The search codes of newsearch. Names in comments are fields of radida_request. */
#ifndef RADIDA_CODES_H
#define RADIDA_CODES_H

enum radida_search_code {
  /* Life cycle. */
  RADIDA_START = 24,          /* text: up to four buffer sizes */
  RADIDA_OPEN_LIBRARIES = 33, /* folder_list, library_kinds, library_count, user_folder_text */
  RADIDA_CLOSE_FILES = 37,    /* files reopen on demand */
  RADIDA_CLOSE_LIBRARIES = 26,
  RADIDA_IS_RUNNING = 68, /* returns 1 during another call; the request may be null */

  /* Facts about the open libraries, one value each in library_values. */
  RADIDA_COUNT_SPECTRA = 46,
  RADIDA_LOWEST_IDS = 69,
  RADIDA_HIGHEST_IDS = 70,
  RADIDA_SELECTED_LACKING_FEATURE = 84, /* text: the feature number */
  RADIDA_ALL_LACKING_FEATURE = 91,
  RADIDA_ALL_LACKING_NUMBER_INDEXES = 116,

  /* Reading: locator names the stored spectrum, spectrum receives it. */
  RADIDA_READ_SPECTRUM = 10,
  RADIDA_READ_SPECTRUM_WITH_FALLBACK = 11, /* falls back on the main library's synonyms */
  RADIDA_READ_LIGHT = 82,
  RADIDA_READ_LIGHT_WITH_COUNTS = 85,
  RADIDA_READ_LIGHT_WITH_TAGS = 99,
  RADIDA_READ_LIGHT_WITH_SUMMARY = 117,
  RADIDA_READ_SYNONYMS = 28,
  RADIDA_READ_SYNONYMS_WITH_FALLBACK = 29,
  RADIDA_READ_SAMPLE_INFO = 79,
  RADIDA_MEASURE_SAMPLE_INFO = 80,
  RADIDA_READ_EVALUATION = 110, /* into names */
  RADIDA_MEASURE_EVALUATION = 114,
  RADIDA_READ_RAW_NAME_SUFFIX = 118,
  RADIDA_READ_NAME_SUFFIX = 119,

  /* Lookups: text says what to find, locators and count receive it. */
  RADIDA_FIND_BY_ID = 1, /* numbers, ranges, or "F=" and a list file */
  RADIDA_WALK_IDS = 2,
  RADIDA_FIND_BY_CAS = 3,
  RADIDA_FIND_BY_NAME = 4, /* into locator */
  RADIDA_FIND_BY_FORMULA = 8,
  RADIDA_FIND_BY_WEIGHT = 9,
  RADIDA_FIND_CAS_LINKED = 30,
  RADIDA_FIND_BY_CATALOGUE_NUMBER = 72,
  RADIDA_FIND_BY_EXACT_MASS = 87,
  RADIDA_FIND_BY_SECOND_CAS = 90,
  RADIDA_FIND_BY_PRECURSOR = 105,
  RADIDA_FIND_BY_COMPOUND_ID = 112,
  RADIDA_FIND_EVALUATED_COMPOUNDS = 115,

  /* The sorted name list of one library. */
  RADIDA_LIST_NAMES = 5,
  RADIDA_NEXT_NAMES = 6,
  RADIDA_PREVIOUS_NAMES = 7,
  RADIDA_LOCATE_NAME = 60,
  RADIDA_MAKE_NAME_KEY = 59,

  /* Mass queries in text, as key_low and key_high. */
  RADIDA_EXACT_MASS_KEYS = 88,
  RADIDA_ACCURATE_MASS_KEYS = 103,
  RADIDA_PEAK_MASS_KEYS = 104,
  RADIDA_PRECURSOR_KEYS = 106,

  /* Spectrum search: query and options in, locators and scores out. */
  RADIDA_PRESEARCH = 16, /* with one_pass set, the whole search */
  RADIDA_COMPARE = 20,   /* scores and ranks the candidates in locators */
  RADIDA_FILTER_HITS = 19,
  RADIDA_COMPARE_TWO = 73,
  RADIDA_CHOOSE_COLUMNS = 78,
  RADIDA_QUERY_RI = 94,
  RADIDA_CHECK_FIELD_CONSTRAINTS = 75,
  RADIDA_CHECK_PEPTIDE_PATTERN = 81,

  /* A presearch whose key requests the host makes itself. */
  RADIDA_BEGIN_KEY_REQUESTS = 17,
  RADIDA_ADD_KEY_REQUEST = 18,
  /* At most 6,001 spectra, the first by library and ID; when it stops there, the histogram counts
     only the IDs up to the last of them. RADIDA_E_LIST_FULL only when the list has less room. */
  RADIDA_COLLECT_KEY_REQUESTS = 14,
  RADIDA_END_KEY_REQUESTS = 15,

  /* Estimates about the query compound. */
  RADIDA_QUERY_WEIGHT = 32, /* into out_number */
  RADIDA_ESTIMATE_WEIGHT = 38,
  RADIDA_ESTIMATE_SUBSTRUCTURES = 39,
  RADIDA_ANALYSE_CL_BR = 40,

  /* Spectrum files: spectrum_file is read into query, query is appended to output_file. */
  RADIDA_LIST_FILE_NAMES = 21,
  RADIDA_INDEX_FILE = 61, /* names with file offsets */
  RADIDA_READ_NTH_SPECTRUM = 22,
  RADIDA_READ_SPECTRUM_AT = 62, /* text: the file offset */
  RADIDA_WRITE_MSP = 23,
  RADIDA_WRITE_JCAMP = 42,

  /* Work on query or text in place. */
  RADIDA_NORMALIZE_FORMULA = 36,
  RADIDA_SCALE_PEAKS = 63,
  RADIDA_CONVERT_GREEK = 66,
  RADIDA_CONVERT_NAMES = 67,
  RADIDA_REWRITE_MODS = 83,
  RADIDA_PEAKS_FROM_TEXTS = 89, /* option_word nonzero: sum the peaks at one nominal m/z */
  RADIDA_COMBINE_RI = 93,
  RADIDA_RI_TAG_TEXT = 96, /* low byte of option_word nonzero: short column names */
  RADIDA_COMPLETE_RECORD = 97,
  RADIDA_NORMALIZE_PEAK_TEXTS = 98,
  RADIDA_PRECURSOR_SUMMARY = 100, /* of spectrum, into text */
  RADIDA_ANNOTATE_PEPTIDE = 101,
  RADIDA_UPDATE_INCHIKEY_TAG = 109,

  /* Structures. */
  RADIDA_READ_STRUCTURE = 27,
  RADIDA_READ_STRUCTURE_PAIR = 92,
  RADIDA_RESOLVE_MAIN_STRUCTURE = 43,
  RADIDA_FIND_STRUCTURE_BY_CAS = 44,
  RADIDA_FIND_STRUCTURE_BY_ID = 64,
  RADIDA_FIND_SPECTRUM_STRUCTURE = 65,
  RADIDA_TRANSFER_STRUCTURE = 45,
  RADIDA_OPEN_STRUCTURE_FILE = 50,
  RADIDA_CLOSE_STRUCTURE_FILE = 51,
  RADIDA_FIND_IDENTICAL_STRUCTURE = 52,
  RADIDA_LIST_STRUCTURES = 53,
  RADIDA_COPY_TO_TEMPORARY_STORE = 54,
  RADIDA_READ_STRUCTURE_NAME = 55,
  RADIDA_DELETE_STORE_FILE = 56,
  RADIDA_STORE_FILE_PATH = 57,
  RADIDA_PERCEIVE_STRUCTURE = 71,
  RADIDA_STRUCTURE_INCHIKEY = 120,

  /* User libraries. */
  RADIDA_CREATE_LIBRARY = 47, /* text: the folder. A library that is there is overwritten. */
  RADIDA_DELETE_LIBRARY = 48,
  RADIDA_ADD_SPECTRUM = 34,      /* query, which receives its ID and locator */
  RADIDA_DELETE_SPECTRUM = 35,   /* the one with the ID of query */
  RADIDA_REPLACE_SPECTRUM = 113, /* by query; locators: the old version, with count 1 */
  RADIDA_WRITE_EDIT_LOG = 111,   /* spectrum: the old version; query: the new */
  RADIDA_SET_ENTRY_LIMIT = 74,   /* text: the most spectra per library; 0: any number */

  /* Index builds. */
  RADIDA_BUILD_STRUCTURE_INDEXES = 49,
  RADIDA_BUILD_NAME_SORT = 58,
  RADIDA_BUILD_EXACT_MASS_INDEX = 86,
  RADIDA_BUILD_RI_INDEX = 95,
  RADIDA_BUILD_ACCURATE_MZ_INDEX = 102, /* the library can no longer be edited afterwards */
  RADIDA_BUILD_LOSS_INDEX = 107,
  RADIDA_BUILD_INCHIKEY_INDEX = 108
};

/* RADIDA_BUILD_EXACT_MASS_INDEX touches a main library only if the request's text has this word. */
#define RADIDA_MAIN_CONSENT "MAINLIB"

#endif
