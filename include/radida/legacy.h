/* The legacy interface: numbered operations on a search I/O block.
   A field marked with a level is touched only once RADIDA_OP_SET_LEVEL has declared that level or a
   higher one, so older hosts may pass blocks that end before it. */
#ifndef RADIDA_LEGACY_H
#define RADIDA_LEGACY_H

#include "abi.h"
#include "progress.h"
#include "search.h"
#include "spectrum.h"

enum radida_operation {
  RADIDA_OP_OPEN = 0,
  RADIDA_OP_CLOSE = 1,
  RADIDA_OP_READ_SPECTRUM = 2,
  RADIDA_OP_READ_STRUCTURE = 3,
  RADIDA_OP_READ_SYNONYMS = 4, /* does nothing */
  RADIDA_OP_FIND_BY_NAME = 5,
  RADIDA_OP_FIND_BY_CAS = 6,
  RADIDA_OP_FIND_BY_ID = 7,
  RADIDA_OP_BEGIN_KEY_REQUESTS = 8,
  RADIDA_OP_ADD_KEY_REQUEST = 9,
  RADIDA_OP_COLLECT_KEY_REQUESTS = 10,
  RADIDA_OP_LIST_NAMES = 11,
  RADIDA_OP_NEXT_NAMES = 12,
  RADIDA_OP_PREVIOUS_NAMES = 13,
  RADIDA_OP_MAKE_NAME_KEY = 14,
  RADIDA_OP_FIND_BY_WEIGHT = 15,
  RADIDA_OP_FIND_CAS_LINKED = 16, /* does nothing */
  RADIDA_OP_FIND_BY_FORMULA = 17,
  RADIDA_OP_WALK_IDS = 18,
  RADIDA_OP_PRESEARCH = 19,
  RADIDA_OP_COMPARE = 20,
  RADIDA_OP_FILTER_HITS = 21,
  RADIDA_OP_ONE_PASS_SEARCH = 22,
  RADIDA_OP_ADD_SPECTRUM = 23,
  RADIDA_OP_DELETE_SPECTRUM = 24,
  RADIDA_OP_BUILD_NAME_SORT = 25,
  RADIDA_OP_ANALYSE_CL_BR = 27,
  RADIDA_OP_ESTIMATE_WEIGHT = 28,
  RADIDA_OP_ESTIMATE_SUBSTRUCTURES = 29,
  RADIDA_OP_RETIRED = 30, /* always RADIDA_E_UNKNOWN_CODE */
  RADIDA_OP_OPEN_STRUCTURE_FILE = 31,
  RADIDA_OP_CLOSE_STRUCTURE_FILE = 32,
  RADIDA_OP_LIST_STRUCTURES = 33,
  RADIDA_OP_STRUCTURE_BY_ID = 34,
  RADIDA_OP_BUILD_STRUCTURE_INDEXES = 35,
  RADIDA_OP_GREEK_TO_WORDS = 36,
  RADIDA_OP_WORDS_TO_GREEK = 37,
  RADIDA_OP_SET_LEVEL = 38, /* "2.0", "2.1.1", "2.1.4", "2.1.5", "2.2", "2.3", "2.4" or "3.0" */
  RADIDA_OP_REWRITE_MODS = 39,
  RADIDA_OP_TRANSFER_STRUCTURE = 40,
  RADIDA_OP_PERCEIVE_STRUCTURE = 41,
  RADIDA_OP_SELECTED_LACKING_FEATURE = 42,
  RADIDA_OP_ALL_LACKING_FEATURE = 43,
  RADIDA_OP_BUILD_EXACT_MASS_INDEX = 44,
  RADIDA_OP_FIND_BY_EXACT_MASS = 45,
  RADIDA_OP_EXACT_MASS_KEYS = 46,
  RADIDA_OP_PEAKS_FROM_TEXTS = 47,
  RADIDA_OP_FIND_BY_SECOND_CAS = 48,
  RADIDA_OP_FIND_BY_CATALOGUE_NUMBER = 49,
  RADIDA_OP_BUILD_RI_INDEX = 50,
  RADIDA_OP_BUILD_ACCURATE_MZ_INDEX = 51,
  RADIDA_OP_ACCURATE_MASS_KEYS = 52,
  RADIDA_OP_PEAK_MASS_KEYS = 53,
  RADIDA_OP_PRECURSOR_KEYS = 55,
  RADIDA_OP_FIND_BY_PRECURSOR = 56,
  RADIDA_OP_BUILD_LOSS_INDEX = 57,
  RADIDA_OP_BUILD_INCHIKEY_INDEX = 58,
  RADIDA_OP_READ_RAW_NAME_SUFFIX = 59,
  RADIDA_OP_READ_NAME_SUFFIX = 60,
  RADIDA_OP_STRUCTURE_INCHIKEY = 61
};

/* Bits of radida_option_block.flags, above the search letter in its low byte. */
enum radida_option_flag {
  RADIDA_FLAG_EXCLUDE_PRECURSOR = 0x100,
  RADIDA_FLAG_SHORT_PRESEARCH = 0x200,
  RADIDA_FLAG_DYNAMIC_PROGRAMMING = 0x400,
  RADIDA_FLAG_ANNOTATION_OFF = 0x800,
  RADIDA_FLAG_PEPTIDE_FILTER = 0x1000,
  RADIDA_FLAG_PRECURSOR_PPM = 0x2000,
  RADIDA_FLAG_PRODUCT_PPM = 0x4000,
  RADIDA_FLAG_ANY_PRECURSOR = 0x8000,
  RADIDA_FLAG_EXCLUSION_PPM = 0x20000,
  RADIDA_FLAG_SECOND_PASS = 0x40000
};

/* Further bits of radida_option_block and radida_record_block. */
enum {
  RADIDA_RI_COLUMN_WANTED = 0x100,     /* ri_options */
  RADIDA_ANNOTATION_LEVEL_MASK = 0x3,  /* annotation */
  RADIDA_ANNOTATION_KEEPS_ORDER = 0x4, /* annotation: hits stay in the order of the candidates */
  RADIDA_RECORD_KEEPS_ID = 0x8         /* peptide_flags, level 240: add the spectrum under its id */
};

/* A bound of the legacy entry's constraints that is not set. */
enum { RADIDA_BOUND_NOT_SET = 999999999 };

/* radida_record_block.charge of an ion whose polarity alone is known. */
enum { RADIDA_CHARGE_POSITIVE = 127, RADIDA_CHARGE_NEGATIVE = 128 };

#pragma pack(push, 1)

typedef struct RADIDA_PACKED radida_hit_list {
  uint32_t capacity; /* of locators */
  radida_locator* locators;
  uint32_t count;
  uint32_t wanted;
  int32_t* scores; /* at most 999 */
  int32_t* second_scores;
  int32_t* probabilities;
  uint32_t top_probability;
  char* names;
  uint32_t names_size;
  uint32_t name_length;
  radida_structure_ref* locators2;
  uint32_t* numbers; /* CAS numbers; without one, minus the catalogue number */
  float* column_arrays[RADIDA_MAX_COLUMNS]; /* level 211, as all that follows */
  char column_names[RADIDA_MAX_COLUMNS][12];
  uint8_t reserved[12];
  uint32_t compared_count;
} radida_hit_list;

/* The peaks of a query, or of a spectrum that was read. */
typedef struct RADIDA_PACKED radida_query_block {
  uint32_t num_peaks;
  uint32_t mz[RADIDA_MAX_PEAKS];
  uint32_t abundance[RADIDA_MAX_PEAKS];
  uint32_t precursor_mz; /* level 211, as all that follows; a stored value from level 215 */
  int32_t peak_lines_count;
  char** peak_lines;
  uint32_t peak_lines_capacity;
  char* peak_text;
  uint32_t peak_text_size;
} radida_query_block;

/* Fields that share a name with one of radida_search_options mean the same. */
typedef struct RADIDA_PACKED radida_option_block {
  uint32_t flags; /* the search letter and radida_option_flag */
  uint32_t search_mass;
  uint32_t flags2; /* radida_search_flag */
  int32_t min_mz;  /* 0: 1; -1: none */
  int32_t max_mz;  /* 0: 2000; negative: none */
  int32_t min_abundance;
  float precursor_tolerance; /* level 211, as all that follows */
  float product_tolerance;
  uint32_t precursor_mz;
  uint8_t col_tf_query;
  uint8_t col_evalue;
  uint8_t col_tf_library;
  uint8_t col_flags;
  uint8_t evalue_scoring;
  uint8_t weigh_replicates;
  uint8_t ion_weighting;
  uint8_t prefilter_code;
  uint32_t unused;
  uint8_t col_matched_peaks; /* level 230 */
  uint8_t col_delta_mass;    /* level 230 */
  uint16_t ri_options;       /* level 220: radida_ri_option */
  uint8_t reserved1[2];
  uint16_t ri_window; /* level 220 */
  uint8_t reserved2[2];
  uint16_t ri_factor; /* level 220 */
  uint8_t reserved3[2];
  float exclusion_width;
  char inchikey[28];        /* level 230 */
  uint8_t inchikey_level;   /* level 230 */
  uint8_t charge_match;     /* level 230 */
  uint8_t annotation;       /* level 240 */
  uint8_t annotation_flags; /* level 300 */
} radida_option_block;

typedef struct RADIDA_PACKED radida_ri_row {
  uint32_t value;
  uint32_t deviation;
  uint32_t count;
  uint32_t column_type; /* as in radida_ri_block, or 'V' for an estimate (level 240) */
} radida_ri_row;

typedef struct RADIDA_PACKED radida_ri_list {
  radida_ri_row rows[4];
  uint32_t count;
} radida_ri_list;

/* All about a spectrum but its peaks. */
typedef struct RADIDA_PACKED radida_record_block {
  radida_locator locator;
  uint8_t reserved1[2];
  radida_structure_ref structure_ref;
  uint8_t reserved2[2];
  uint32_t id;
  uint32_t cas;
  uint32_t library_number;
  uint32_t mw;
  uint32_t subset_mask;
  char name[512];
  char formula[24];
  char* comment;
  uint32_t comment_size;
  char* tags;
  uint32_t tags_capacity;
  uint32_t tags_count;
  uint32_t same_cas_count; /* in: wanted; out: found */
  radida_locator* same_cas;
  char* references; /* level 211 */
  uint32_t references_size;
  uint32_t references_count;
  uint32_t exact_mass; /* level 214 */
  uint32_t peptide_flags;
  uint8_t instrument_class;
  uint8_t charge;          /* level 230: a signed byte, or one of the two RADIDA_CHARGE values */
  radida_ri_list* ri_list; /* level 220, as all that follows */
  radida_structure* structure2;
  char* derivatization;
  uint32_t derivatization_size;
  uint32_t structure2_id;
} radida_record_block;

typedef struct RADIDA_PACKED radida_name_search_block {
  uint32_t options;
  uint32_t max_hits;
  uint32_t entry_size;
  char* out_text;
  uint32_t count;
  int32_t* scores; /* per name: its number */
  int32_t* marks;  /* per name: its position in the list */
  uint32_t found;  /* the range of those positions */
  char* key_text;
  char* names;
  uint32_t names_size;
  uint32_t length;
  uint32_t number;
} radida_name_search_block;

typedef struct RADIDA_PACKED radida_structure_search_block {
  uint32_t capacity;
  const char* text;
  uint32_t count;
  char* names;
  uint32_t entry_size;
  radida_structure_ref* locators;
  uint32_t* numbers;
} radida_structure_search_block;

typedef union RADIDA_PACKED radida_range_bounds {
  uint32_t word;
  int16_t ranks[2];
} radida_range_bounds;

/* One key request of a host-driven presearch, or the keys that a mass query gave. */
typedef struct RADIDA_PACKED radida_range_block {
  uint32_t low;
  uint32_t high;
  radida_range_bounds bounds;
  uint32_t single;
  uint32_t kind;
  uint32_t hit_sum;
  uint32_t histogram[12];
  uint32_t min_requests;
} radida_range_block;

typedef struct RADIDA_PACKED radida_search_io {
  uint32_t library_count;
  const char* library_folders; /* separated by CR */
  const char* library_kinds;   /* one radida_library_kind each, NUL-terminated */
  const char* user_folder;
  const char* library_selection; /* 1-based library numbers, one byte each, NUL-terminated */
  int32_t file_handle;           /* of RADIDA_OP_OPEN_STRUCTURE_FILE; 0: none */
  radida_locator locator;
  uint8_t reserved1[2];
  char* text;
  radida_query_block* query;
  radida_option_block* options;
  radida_constraints* constraints; /* read up to instrument_mask; see RADIDA_BOUND_NOT_SET */
  radida_locator found_locator;
  uint8_t reserved2[2];
  radida_query_block* spectrum;
  radida_structure* structure;
  radida_hit_list* hit_list;
  radida_name_search_block* name_search;
  radida_range_block* range;
  radida_record_block* record;
  radida_structure_search_block* structure_search;
  radida_progress_callback progress_callback;
  int32_t result;
  void* result_block;
} radida_search_io;

#pragma pack(pop)

#endif
