/* Spectra and structures as a host holds them. The host owns every record and every buffer that a
   record points to; the library fills buffers up to their stated size and never frees them. */
#ifndef RADIDA_SPECTRUM_H
#define RADIDA_SPECTRUM_H

#include "abi.h"

enum {
  RADIDA_MAX_PEAKS = 800,
  RADIDA_MAX_SAME_CAS = 10,
  RADIDA_MAX_POINTS = 254,
  RADIDA_MAX_BONDS = 127
};

enum radida_library_kind {
  RADIDA_MAIN_LIBRARY = 1,
  RADIDA_USER_LIBRARY = 2,
  RADIDA_CAS_LINKED_LIBRARY = 4,
  RADIDA_WIDE_USER_LIBRARY = 16 /* 32-bit IDs; opened as RADIDA_USER_LIBRARY and recognised then */
};

/* radida_spectrum.source of a spectrum that was read from a text file. */
enum { RADIDA_SOURCE_TEXT_FILE = 8 };

/* First byte of radida_spectrum.peak_text when a query carries its accurate peaks in binary. */
enum radida_peak_form {
  RADIDA_PEAKS_PACKED = 1, /* {packed f32 m/z, packed f16 intensity} entries from byte 6 */
  RADIDA_PEAKS_DOUBLE = 5  /* {double m/z, float intensity} entries from byte 12 */
};

enum radida_structure_store {
  RADIDA_STORE_MAIN = 6,       /* the main library's structure file */
  RADIDA_STORE_TEMPORARY = 27, /* the temporary file in the user folder */
  RADIDA_STORE_LIBRARY = 28,   /* a user library's own structure file */
  RADIDA_STORE_USER = 71,      /* the user structure file in the user folder */
  RADIDA_STORE_SLOT = 72,      /* the SD file open in a radida_file_slot */
  RADIDA_STORE_REQUEST = 73,   /* the structure that the request points to */
  RADIDA_STORE_UNDECIDED = 157
};

/* radida_structure_ref.library when no open library is meant. */
enum { RADIDA_NO_LIBRARY = 156 };

#pragma pack(push, 1)

/* Names one stored spectrum. Valid until the library is edited or the libraries are reopened. */
typedef struct RADIDA_PACKED radida_locator {
  uint32_t position; /* of the stored record; with some file kinds a spectrum ID */
  uint8_t file_kind; /* the file through which the spectrum was found */
  int8_t library;    /* 0-based position among the open libraries */
} radida_locator;

/* Names one stored structure. All zero: there is none. */
typedef struct RADIDA_PACKED radida_structure_ref {
  int32_t number; /* in the main store, bit 31 marks a spectrum ID that is yet to be looked up */
  uint8_t kind;   /* radida_structure_store */
  uint8_t library;
} radida_structure_ref;

/* A drawing: bond b joins points 2b and 2b + 1, points that coincide are one atom, and an atom
   without a label is carbon. With bit 31 of flags it is a glycan, whose nodes are the labels.
   Structures are compared and hashed whole, so unused bytes are zero. */
typedef struct RADIDA_PACKED radida_structure {
  int32_t point_x[RADIDA_MAX_POINTS];
  int32_t point_y[RADIDA_MAX_POINTS];  /* grows downwards */
  uint32_t end_point_count;            /* twice the number of bonds */
  uint32_t point_count;                /* end points, then atoms without bonds */
  uint8_t bond_code[RADIDA_MAX_BONDS]; /* 0 single, 1 double, 2 triple, 3 aromatic */
  int8_t
      bond_stereo[RADIDA_MAX_BONDS]; /* molfile value; negated if it starts at the second point */
  int32_t ring_x[RADIDA_MAX_POINTS]; /* centres of the aromatic six-membered rings */
  int32_t ring_y[RADIDA_MAX_POINTS];
  uint32_t ring_count;
  int32_t label_x[RADIDA_MAX_POINTS];
  int32_t label_y[RADIDA_MAX_POINTS];
  int32_t label_count;
  uint32_t flags; /* bits 0-15: half the mean bond length */
  uint8_t label_point[RADIDA_MAX_POINTS];
  char labels[RADIDA_MAX_POINTS][6];
} radida_structure;

/* Up to three retention indexes, in the order of their column types. A packed index has its value
   in bits 0-13, its deviation in bits 14-21 and the number of measurements in bits 22-31. */
typedef struct RADIDA_PACKED radida_ri_block {
  uint8_t header; /* bits 4-7: slots in use */
  char types[3];  /* 'M' semi-standard non-polar, 'N' non-polar, 'P' polar, 'S' any, 'U' user */
  uint32_t values[3];
} radida_ri_block;

/* One spectrum. Zero it, attach the buffers that are wanted, and use it again and again.
   A text list is a run of NUL-terminated strings that an empty string closes.
   A stored value is a count of hundredths below 0x3C000000 and a packed f32 from there on. */
typedef struct RADIDA_PACKED radida_spectrum {
  uint32_t id_low;         /* low 16 bits of the spectrum ID */
  int32_t cas;             /* without hyphens; negative: minus a representative's number */
  uint32_t library_number; /* catalogue number */
  uint32_t mw;             /* nominal molecular weight */
  uint8_t reserved1[4];
  uint16_t id_high; /* high 16 bits, in libraries with 32-bit IDs */
  uint8_t stored_flags;
  uint8_t source; /* bits 0-6: radida_library_kind or RADIDA_SOURCE_TEXT_FILE */
  char name[512];
  char formula[24];
  int32_t num_peaks;
  uint32_t mz[RADIDA_MAX_PEAKS];        /* ascending */
  uint32_t abundance[RADIDA_MAX_PEAKS]; /* the base peak is 999 */
  uint32_t subset_mask;
  radida_locator locator; /* through which the spectrum was read */
  radida_structure_ref structure_ref;
  char* tags; /* text list of synonyms and "$:nn" tagged fields */
  int32_t tags_capacity;
  int32_t tags_count;
  radida_locator same_cas[RADIDA_MAX_SAME_CAS]; /* spectra in the CAS-linked library */
  int32_t same_cas_count;                       /* in: wanted; out: found */
  uint8_t want_contributor; /* nonzero: a full read puts the contributor text into comment */
  uint8_t reserved2;
  uint16_t precursor_type; /* bits 0-11: ion form; bits 12-15: MS level */
  char comment[2048];
  uint32_t from_main; /* 1 when read from a main or CAS-linked library */
  radida_structure structure;
  char polarity; /* 'P', 'N' or 0 */
  uint8_t annotation_tag_count;
  uint8_t peptide_flags;
  int8_t charge;
  uint32_t record_crc; /* CRC-32 of the stored record */
  char* peak_text;     /* accurate peaks, "m/z TAB intensity [TAB annotation]" each */
  int32_t peak_text_size;
  char** peak_lines; /* one pointer into peak_text per peak */
  int32_t peak_lines_capacity;
  int32_t peak_lines_count; /* complemented when there were more than fit */
  uint32_t ri_estimated;    /* packed retention index */
  uint32_t precursor_mz;    /* stored value; 0x3C000000: there is one, but its m/z is not stated */
  char* references;         /* text list; detached whenever the record is cleared */
  int32_t references_size;
  int32_t references_count;
  uint32_t exact_mass; /* packed f32 */
  radida_ri_block ri;
  uint8_t instrument_class; /* 1 ion trap, 2 Q-TOF, 3 triple quadrupole, 4 HCD, 5 FT, 31 other */
  char* ridata;             /* text list of retention-index data */
  int32_t ridata_size;      /* a library read lowers it to the bytes used */
  int32_t ridata_count;     /* filled only while 0; -1 when the text did not fit */
  char* status_texts;       /* text list of evaluation texts */
  int32_t status_size;
  int32_t status_count;
  uint32_t compound_id;
  char compound_hash[42];
} radida_spectrum;

#pragma pack(pop)

#endif
