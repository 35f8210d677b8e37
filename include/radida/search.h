/* What steers a spectrum search, and the blocks in which analyses return their results. */
#ifndef RADIDA_SEARCH_H
#define RADIDA_SEARCH_H

#include "abi.h"

enum { RADIDA_MAX_COLUMNS = 12, RADIDA_MAX_CONSTRAINTS = 10, RADIDA_SUBSTRUCTURE_COUNT = 541 };

/* The numbers 0-6 stand for these letters in this order. */
enum radida_search_letter {
  RADIDA_QUICK_IDENTITY = 'Q',
  RADIDA_IDENTITY = 'N',
  RADIDA_SIMILARITY = 'S',
  RADIDA_HYBRID = 'H',
  RADIDA_NEUTRAL_LOSS = 'L',
  RADIDA_MSMS_IN_EI = 'M', /* an MS/MS query against electron-ionisation spectra */
  RADIDA_MSMS = 'E'
};

enum radida_search_flag {
  RADIDA_RANK_BY_REVERSE = 0x1,
  RADIDA_RANK_BY_PSS = 0x2,    /* the partial-spectrum score */
  RADIDA_RELATIVE_FLOOR = 0x4, /* min_abundance is a percentage of the query's weakest peak */
  RADIDA_COLUMNS_CHOSEN = 0x8  /* set by RADIDA_CHOOSE_COLUMNS */
};

enum radida_msms_flag {
  RADIDA_ANNOTATION_OFF = 0x01,
  RADIDA_PEPTIDE_FILTER = 0x02, /* peptides only; with annotation off, no peptides */
  RADIDA_PRECURSOR_PPM = 0x04,
  RADIDA_PRODUCT_PPM = 0x08,
  RADIDA_EXCLUSION_PPM = 0x20
};

enum radida_pass_option {
  RADIDA_ANY_PRECURSOR = 0x1, /* library peaks are excluded around their own precursor */
  RADIDA_SECOND_PASS = 0x3    /* also match peaks shifted by the precursor difference */
};

enum radida_ri_option {
  RADIDA_RI_SEMI_STANDARD = 0x01,
  RADIDA_RI_NON_POLAR = 0x02,
  RADIDA_RI_POLAR = 0x04,
  RADIDA_RI_CROSS_MATCH = 0x08, /* the two non-polar column types stand in for each other */
  RADIDA_RI_STRICT_TYPE = 0x10,
  RADIDA_RI_USE_USER = 0x20,
  RADIDA_RI_PENALTY = 0x40
};

enum radida_annotation_flag {
  RADIDA_SKIP_UNASSIGNED_PEAKS = 0x1,
  RADIDA_NO_GLYCAN_FIGURES = 0x2,
  RADIDA_MARK_Y1_ISOTOPES = 0x4
};

enum radida_precursor_mode { RADIDA_PRECURSOR_ONE_PASS = 0x1, RADIDA_PRECURSOR_WINDOW = 0x2 };

enum radida_column_flag { RADIDA_COLUMN_REVERSE = 0x1, RADIDA_COLUMN_PSS = 0x2 };

/* Any value with RADIDA_SAME_POLARITY set also sets aside the constraint block's polarity; other
   values than these two compare no charges. */
enum radida_charge_match { RADIDA_SAME_POLARITY = 1, RADIDA_SAME_CHARGE = 2 };

#pragma pack(push, 1)

/* An int-or-float word is an integer within +-8,388,607 and otherwise the bits of a float.
   Tolerances are in hundredths: of m/z, or of ppm under their msms_flags bit. */
typedef struct RADIDA_PACKED radida_search_options {
  uint32_t search_letter;  /* radida_search_letter */
  uint32_t search_flags;   /* radida_search_flag */
  uint32_t subset_penalty; /* nonzero: penalise compounds that few subsets know */
  uint32_t one_pass;       /* nonzero: RADIDA_PRESEARCH scores every library spectrum */
  uint32_t search_mass;    /* molecular weight: 'L' needs it; 'H' and 'M' take the query's for 0 */
  int32_t min_abundance;   /* int-or-float word */
  int32_t min_mz;          /* int-or-float word; 0 or less: adapted to the two spectra */
  int32_t max_mz;          /* 0: no limit */
  int8_t use_query_precursor; /* 'M': take the query's precursor rather than search_mass */
  uint8_t msms_flags;         /* radida_msms_flag */
  uint8_t pass_options;       /* radida_pass_option */
  uint8_t ri_options;         /* radida_ri_option; readers and writers of spectra use it too */
  uint16_t ri_window;
  uint16_t ri_factor; /* 65535 stands for 100000 */
  uint8_t ri_column;
  uint8_t annotation_flags; /* radida_annotation_flag */
  uint8_t mixed_binning;    /* ignored: the comparison decides for each library */
  int8_t annotation_level;  /* 0: peptides; of glycopeptides 1 the backbone, 2 the glycan, 3 both */
  float precursor_tolerance;
  float product_tolerance;
  float exclusion_width;       /* half-width around the precursor; the bit pattern 1 means none */
  uint32_t precursor_mz;       /* stored value; below 1.0: the query's */
  uint8_t precursor_mode;      /* radida_precursor_mode */
  uint8_t exclude_precursor;   /* leave the peaks around the precursor out */
  uint8_t short_presearch;     /* fewer key requests */
  uint8_t dynamic_programming; /* bit 0: match peaks optimally rather than greedily */
  uint8_t col_tf_query;
  uint8_t col_evalue;
  uint8_t col_tf_library;
  uint8_t col_flags; /* radida_column_flag */
  uint8_t reserved1;
  uint8_t col_delta_mass;
  uint8_t col_matched_peaks;
  uint8_t evalue_scoring;   /* blend the peptide E-value into the score */
  uint8_t weigh_replicates; /* probabilities favour spectra made from many replicates */
  uint8_t ion_weighting;    /* low fragments, and those without a basic residue, count less */
  uint8_t prefilter_code;   /* least squared cosine: 0 is 0.1, 1 is 0.05, 2 none, 3-11 n / 20 */
  uint8_t charge_match;     /* radida_charge_match */
  uint8_t reserved2;
  uint8_t inchikey_level; /* nonzero: search for inchikey */
  char inchikey[28];
  uint32_t unused;
} radida_search_options;

/* What a library spectrum must meet to be listed. A range is open when its bounds are the least and
   the greatest int32_t (0 and INT32_MAX for the molecular weight). */
typedef struct RADIDA_PACKED radida_constraints {
  uint32_t min_mw;
  uint32_t max_mw;
  char name[40];         /* fragments joined by "&&" and "!!" */
  uint32_t element_mode; /* 0: exactly the listed elements; else no others */
  uint32_t element_count;
  char elements[RADIDA_MAX_CONSTRAINTS][2];
  int32_t atom_rule_count;
  char atom_elements[RADIDA_MAX_CONSTRAINTS][2];
  char atom_operators[RADIDA_MAX_CONSTRAINTS]; /* '<', '=' or '>' */
  int32_t atom_counts[RADIDA_MAX_CONSTRAINTS];
  uint32_t peak_mode; /* 1: bounds in percent of the base peak; else of the first listed peak */
  int32_t peak_count;
  uint32_t peak_low[RADIDA_MAX_CONSTRAINTS];
  uint32_t peak_high[RADIDA_MAX_CONSTRAINTS];
  uint32_t peak_mz[RADIDA_MAX_CONSTRAINTS];
  char peak_letters[RADIDA_MAX_CONSTRAINTS]; /* 'N' peak, 'L' loss, 'M' molecular ion, 'R' rank */
  int32_t allowed_misses;                    /* peak constraints that may fail */
  uint32_t subset_mask;
  char field_text[1024]; /* constraints on comment fields and tagged fields */
  char peptide_pattern[128];
  int32_t min_charge;
  int32_t max_charge;
  int32_t min_mobile_protons; /* charge minus the R, K and H residues */
  int32_t max_mobile_protons;
  int32_t min_peptide_length;
  int32_t max_peptide_length;
  int32_t isotope_peaks;   /* 0: test the stored exact mass; else that many isotope peaks */
  uint32_t min_exact_mass; /* packed f32 */
  uint32_t max_exact_mass;
  uint32_t instrument_mask;
  uint32_t min_precursor_mz; /* stored value */
  uint32_t max_precursor_mz;
  uint32_t precursor_type_mask;
  char polarity; /* 'P', 'N', or anything else for either */
  uint8_t reserved[2];
} radida_constraints;

typedef struct RADIDA_PACKED radida_cl_br_result {
  uint32_t chlorine_count;
  uint32_t bromine_count;
  uint32_t message_count;
  char messages[8][70];
  char error_text[40];
  uint32_t message_codes[8];
  int32_t reliability[4];
} radida_cl_br_result;

/* Receives the Cl/Br analysis and the two estimates; each writes only its own fields. */
typedef struct RADIDA_PACKED radida_result_block {
  radida_cl_br_result cl_br;
  int32_t weights[5]; /* molecular-weight candidates, best first */
  int32_t weight_confidences[5];
  int32_t weight_scores[5];
  uint32_t substructure_count;
  int32_t substructures[RADIDA_SUBSTRUCTURE_COUNT]; /* percent; negative: likely absent */
} radida_result_block;

typedef struct RADIDA_PACKED radida_coverage_entry {
  uint16_t first_pass[4];
  uint16_t second_pass[4];
} radida_coverage_entry;

/* Fragment coverage of annotated MS/MS hits. capacity entries follow this header in memory. */
typedef struct RADIDA_PACKED radida_coverage_list {
  uint32_t capacity;
  uint32_t count;
  uint32_t has_second_pass;
  uint8_t reserved[4];
} radida_coverage_list;

/* The library peaks that RADIDA_COMPARE_TWO shared between its two passes. The host leaves
   21 x capacity bytes behind this header; the library places the four arrays there. */
typedef struct RADIDA_PACKED radida_matched_peaks {
  uint8_t reserved1[4];
  int32_t capacity;
  int32_t count;
  uint8_t reserved2[4];
  uint8_t* shares;
  uint32_t* record_indexes;
  int32_t* text_offsets;
  char* texts;
} radida_matched_peaks;

#pragma pack(pop)

#endif
