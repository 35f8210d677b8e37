/* The request record of newsearch. Zero it, then fill what the search code reads: a field that is
   zero is absent. */
#ifndef RADIDA_REQUEST_H
#define RADIDA_REQUEST_H

#include "abi.h"
#include "progress.h"
#include "search.h"
#include "spectrum.h"

enum { RADIDA_MAX_LIBRARIES = 127 };

/* Bits of option_word, by search code. */
enum radida_option {
  /* RADIDA_COMPARE */
  RADIDA_CANDIDATE_ORDER = 0x1,

  /* The name list */
  RADIDA_NAMES_ALPHABETIC = 0x1, /* sorted without digits and prefixes */
  RADIDA_NAMES_LONG_KEYS = 0x4,  /* of 251 characters rather than 18 */

  /* RADIDA_MAKE_NAME_KEY, with RADIDA_NAMES_LONG_KEYS. The form is 0 for the alphanumeric key, 1
     for the letters, 2 for the letters and then the alphanumeric key, 3 for the two the other way.
   */
  RADIDA_KEY_FORM_MASK = 0x3,
  RADIDA_KEY_KEEP_SUFFIX = 0x10,
  RADIDA_KEY_REFUSE_TAGS = 0x20,

  /* RADIDA_READ_SPECTRUM_AT. Its three low bytes are decimal places plus one; 0 means 4 places. */
  RADIDA_KEEP_SYNONYMS = 0x1000000,
  RADIDA_IN_SOURCE_SPECTRUM = 0x2000000,
  RADIDA_ACCURATE_SPECTRUM = 0x4000000,

  /* RADIDA_COMPLETE_RECORD: what a spectrum without a precursor is tagged as */
  RADIDA_COMPLETE_AS_IN_SOURCE = 0x1,
  RADIDA_COMPLETE_AS_ACCURATE = 0x4, /* together with the one above */

  /* RADIDA_PERCEIVE_STRUCTURE */
  RADIDA_KEEP_KEKULE_FORM = 0x1,   /* no aromatic bonds and no ring centres */
  RADIDA_NORMALIZE_N_OXIDES = 0x2, /* N+ with O- becomes N=O */
  RADIDA_STRIP_MARKS = 0x4,        /* afterwards, charges and radicals are taken off the labels */
  RADIDA_ONLY_STRIP_MARKS = 0x8,   /* goes with no other bit */
  RADIDA_ONLY_FORMULA = 0x10,

  /* RADIDA_ADD_SPECTRUM. With RADIDA_DELETE_SPECTRUM: keep the evaluation texts of the ID. */
  RADIDA_KEEP_ID = 0x1
};

/* library_kinds[0] of a structure search or listing that selects no library. */
enum radida_structure_scope { RADIDA_IN_USER_STRUCTURES = 8, RADIDA_IN_SLOT_FILE = 32 };

/* ref_locator.number of RADIDA_DELETE_STORE_FILE and RADIDA_STORE_FILE_PATH. */
enum radida_store_file {
  RADIDA_STORE_ENTRIES = -1,
  RADIDA_STORE_OFFSET_INDEX = -2,
  RADIDA_STORE_NAME_INDEX = -4
};

/* The number in the text of RADIDA_TRANSFER_STRUCTURE, when it names no library. */
enum { RADIDA_TO_USER_STRUCTURES = -1, RADIDA_TO_TEMPORARY_STORE = -103 };

/* radida_request.option_word for RADIDA_CONVERT_GREEK and RADIDA_CONVERT_NAMES. A Greek letter is
   one byte, such as 0xE0, or a dotted word, such as ".alpha.". */
enum radida_greek_conversion {
  RADIDA_GREEK_TO_WORDS = 0,
  RADIDA_GREEK_TO_CODES = 1,
  RADIDA_GREEK_TO_CODES_IGNORING_CASE = 2
};

/* radida_key_request.code of RADIDA_ADD_KEY_REQUEST: the index to look in. */
enum radida_key_code {
  /* key_low is an integer; key_high to window_end are abundances in percent. */
  RADIDA_KEY_PEAK = 'N', /* and any letter that is not named here */
  RADIDA_KEY_LOSS = 'L',
  RADIDA_KEY_MAX_MASS = 'M',

  /* key_low is an integer; key_high to window_end are ranks, from 1 for the strongest. */
  RADIDA_KEY_RANK = 'R',
  RADIDA_KEY_HEAVY_RANK = '2', /* by abundance x (m/z)^2 */
  RADIDA_KEY_MSMS_RANK = 'P',  /* in spectra that have a precursor */
  RADIDA_KEY_LOSS_RANK = 'V',  /* key_low is the loss plus 1 */

  /* key_low to key_high are packed f32. The halves of window_end bound the intensity in percent or
     the rank, where 16 is the strongest. */
  RADIDA_KEY_EXACT_PEAK = 'E',
  RADIDA_KEY_ACCURATE_PEAK = 'A',
  RADIDA_KEY_ACCURATE_RANK = 'H',
  RADIDA_KEY_ACCURATE_HEAVY_RANK = 'W', /* by intensity x m/z */
  RADIDA_KEY_ACCURATE_LOSS = 'D', /* or key_high within key_single ppm (packed) of the precursor */
  RADIDA_KEY_CHARGED_LOSS = 'J',  /* key_single is the precursor's charge, without sign */

  /* Added to the letter of an accurate index. */
  RADIDA_KEY_NEGATIVE_ONLY = 0x10000,
  RADIDA_KEY_POSITIVE_ONLY = 0x20000
};

#pragma pack(push, 1)

/* A range of index keys: the answer to a mass query, or one request of a host-driven presearch. */
typedef struct RADIDA_PACKED radida_key_request {
  uint32_t key_low;
  uint32_t key_high;   /* nominal key requests: one end of the rank or abundance window */
  uint32_t window_end; /* the window's other end; accurate key requests: two 16-bit bounds */
  uint32_t key_single;
  uint32_t code;          /* radida_key_code */
  uint32_t min_requests;  /* RADIDA_COLLECT_KEY_REQUESTS: how many must have found a spectrum */
  int32_t allowed_misses; /* RADIDA_FILTER_HITS */
} radida_key_request;

/* How the file readers turn a measured peak into a nominal one. All zero: as it stands. */
typedef struct RADIDA_PACKED radida_calibration {
  double mz_factor; /* m/z becomes (1 + mz_factor) x m/z + mz_offset, rounded */
  double mz_offset;
  double relative_threshold; /* fraction of the base peak below which peaks are dropped */
  double min_abundance;
} radida_calibration;

typedef struct RADIDA_PACKED radida_work_words {
  uint32_t position; /* where a structure search stands; the name list's range of positions */
  uint32_t offset;   /* file offset that goes with a structure; how far the name list moved */
  uint32_t progress_tag;
  uint32_t cas_number; /* RADIDA_FIND_STRUCTURE_BY_ID; without one, minus the catalogue number */
} radida_work_words;

/* 48 bytes that search codes use in three ways. */
typedef union RADIDA_PACKED radida_work_area {
  radida_work_words words;
  radida_calibration calibration; /* RADIDA_READ_NTH_SPECTRUM and RADIDA_READ_SPECTRUM_AT */
  uint32_t histogram[12];         /* host-driven presearch: spectra by the requests that hit them */
} radida_work_area;

/* An SD file that RADIDA_OPEN_STRUCTURE_FILE holds open. Its fields are the library's. */
typedef struct RADIDA_PACKED radida_file_slot {
  void* file; /* null: the slot is free */
  void* index_file;
  uint8_t reserved[8];
  char index_name[16];
  char name[64];
} radida_file_slot;

typedef struct RADIDA_PACKED radida_request {
  uint32_t request_code; /* the lookups that list by key take their kind from here */
  char text[512];
  radida_constraints* constraints;
  radida_key_request key_request;
  radida_spectrum* query;
  radida_search_options options;
  uint32_t out_number;
  radida_locator locator;
  radida_structure_ref ref_locator;
  radida_locator* locators; /* capacity entries, count of them filled */
  int32_t* scores;          /* per hit: the match factor, 0-1000 */
  uint32_t top_probability;
  int32_t* probabilities; /* per hit, in hundredths of a percent */
  int32_t* second_scores; /* per hit: the reverse match, or the MS/MS second score */
  float* column_arrays[RADIDA_MAX_COLUMNS];
  char column_set[RADIDA_MAX_COLUMNS][12]; /* names of the chosen columns */
  uint8_t column_info[RADIDA_MAX_COLUMNS];
  const char* folder_list;                       /* folders, separated by CR */
  int32_t library_indexes[RADIDA_MAX_LIBRARIES]; /* 0-based: the libraries to work on */
  uint8_t reserved1[4];
  uint8_t library_kinds[RADIDA_MAX_LIBRARIES]; /* radida_library_kind */
  uint8_t reserved2;
  const char* main_folder;      /* where a main library's missing files are looked for; ends in \ */
  const char* user_folder_text; /* for the library's own files */
  int32_t library_count;        /* 0: the libraries of the previous call */
  char* out_text;
  uint32_t out_size;  /* of out_text or names */
  int32_t entry_size; /* of one entry in out_text or names */
  uint32_t capacity;
  char* names;
  radida_structure_ref* locators2; /* per hit: where its structure is */
  int32_t count;
  radida_structure* structure;
  radida_spectrum* spectrum;
  void* library_values; /* 32 bits per library; RADIDA_COMPARE_TWO: a radida_matched_peaks */
  uint32_t file_number; /* a spectrum's number in its file, or a count that is returned */
  const char* spectrum_file;
  const char* output_file;
  uint32_t hit_sum; /* RADIDA_ADD_KEY_REQUEST: spectra that the request found */
  radida_work_area work;
  uint32_t option_word; /* radida_option */
  uint32_t max_hits;
  int32_t result; /* radida_result; some codes leave it as it was when they succeed */
  radida_progress_callback progress_callback;
  int8_t progress_start; /* percent; negative: no reports. Both 0: 0 to 100. */
  int8_t progress_end;
  void* result_block; /* a radida_result_block; RADIDA_COMPARE: a radida_coverage_list */
  void* numbers; /* per hit: CAS or minus catalogue number. Structure codes: a radida_file_slot. */
  uint16_t* hit_marks;
  uint32_t compared_count;
} radida_request;

#pragma pack(pop)

#endif
