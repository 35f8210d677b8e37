/* Result codes. 0 is success, positive values are soft outcomes and negative values are errors.
   Some numbers mean different things to different operations; each meaning has its own name. */
#ifndef RADIDA_RESULTS_H
#define RADIDA_RESULTS_H

enum radida_result {
  RADIDA_OK = 0,

  /* Soft outcomes. */
  RADIDA_NOT_FOUND = 1,
  RADIDA_NOT_DONE = 1, /* nothing to do, or a condition of the operation is not met */
  RADIDA_NOT_READ = 2,
  RADIDA_BAD_TOLERANCE = 3,
  RADIDA_TEXTS_LEFT_OUT = 3, /* more evaluation texts than fit; those returned are whole */
  RADIDA_MASS_TOO_SMALL = 17,

  /* Faults in the text of a mass query. */
  RADIDA_REPEATED_ITEM = 2, /* or a mass together with a formula */
  RADIDA_BAD_FORMULA = 4,
  RADIDA_BAD_MASS = 6,
  RADIDA_BAD_CHARGE = 7,
  RADIDA_BAD_GROUP = 8, /* unreadable, or not allowed in this kind of query */
  RADIDA_BAD_ELECTRON_FLAG = 9,
  RADIDA_FORMULA_TOO_LONG = 10,
  RADIDA_GROUP_TOO_LONG = 11, /* or more than 20 elements in both groups */
  RADIDA_CHARGE_WITH_FORMULA = 12,
  RADIDA_UNKNOWN_ITEM = 13,
  RADIDA_NO_QUERY_MASS = 14,  /* neither a mass nor a formula */
  RADIDA_NEGATIVE_COUNT = 15, /* more atoms are lost than the formula has */
  RADIDA_NO_ATOMS_LEFT = 16,
  RADIDA_BAD_ISOTOPE = 18,
  RADIDA_BAD_POLARITY = 21, /* unreadable, repeated or not allowed */
  RADIDA_ISOTOPE_NOT_ALLOWED = 22,
  RADIDA_BAD_QUERY_MODE = 23, /* or a precursor mass with both charge and isotope */
  RADIDA_NO_ISOTOPE_PEAK = 24,
  RADIDA_CHARGE_NOT_ALLOWED = 25,

  /* Any operation. */
  RADIDA_E_FAILED = -1,
  RADIDA_E_NO_MEMORY = -1,
  RADIDA_E_UNKNOWN_CODE = -11,
  RADIDA_E_MISSING_INPUT = -14,
  RADIDA_E_BUSY = -15, /* another call is running */
  RADIDA_E_BAD_ARGUMENT = -102,
  RADIDA_E_CANCELLED = -606,

  /* Opening libraries. */
  RADIDA_E_NO_LIBRARY_LIST = -9,
  RADIDA_E_LIBRARY_UNUSABLE = -10,
  RADIDA_E_NO_MAIN_LIBRARY = -103,

  /* Reading stored records. */
  RADIDA_E_SEEK_FAILED = -3,
  RADIDA_E_SHORT_HEADER = -4,
  RADIDA_E_RECORD_TOO_LONG = -5,
  RADIDA_E_SHORT_RECORD = -6,
  RADIDA_E_MALFORMED_RECORD = -7,
  RADIDA_E_BAD_MARKER = -8, /* no record at that position: the spectrum may have been deleted */

  /* Lookups. */
  RADIDA_E_LIST_FULL = -305, /* more was found than fits; what was returned is valid */
  RADIDA_E_KEY_LOST = -306,
  RADIDA_E_NO_NAME_FILE = -8,
  RADIDA_E_NAME_INDEX_UNUSABLE = -103,

  /* Presearch. */
  RADIDA_E_NO_KEY_REQUESTS = -207,
  RADIDA_E_BAD_THRESHOLD = -208,
  RADIDA_E_NO_COUNTERS = -212,
  RADIDA_E_KEY_REQUEST_FAILED = -214,
  RADIDA_E_TOO_MANY_KEY_REQUESTS = -215,
  RADIDA_E_PRESEARCH_NO_MEMORY = -301,
  RADIDA_E_KEY_SCAN_FAILED = -303,
  RADIDA_E_NO_CANDIDATES = -304, /* also a cancelled presearch */

  /* Comparison. */
  RADIDA_E_CANDIDATE_UNREADABLE = -108,
  RADIDA_E_BAD_CONSTRAINT = -109,
  RADIDA_E_HIT_LOST = -110,

  /* Spectrum files. */
  RADIDA_E_OPEN_FAILED = -600,
  RADIDA_E_NO_PEAKS = -602,
  RADIDA_E_READ_FAILED = -603,

  /* Structures. Unreadable SD text gives a positive number that tells where it is at fault: 11-17
     header, 21-23 counts, 32-34 atoms, 42-44 bonds, 51-52 stext, 62-65 properties, 93 data items,
     200-218 and 667 a KCF glycan. */
  RADIDA_BAD_TARGET = 2,
  RADIDA_STRUCTURE_TOO_LARGE = 73, /* for a radida_structure */
  RADIDA_NO_STRUCTURE_STORE = 81,
  RADIDA_NO_STRUCTURE_TO_NAME = 82,
  RADIDA_NO_SUCH_STRUCTURE = 96,
  RADIDA_E_NO_MAIN_STRUCTURES = -2,
  RADIDA_E_UNREADABLE_ENTRY = -2,
  RADIDA_E_EMPTY_STRUCTURE = -4,
  RADIDA_E_MALFORMED_STRUCTURE = -8,
  RADIDA_E_SHORT_TRAILER = -9,
  RADIDA_INCOMPLETE_PAIR = 111,

  /* User libraries and index builds. */
  RADIDA_E_NOT_ONE_LIBRARY = -16,
  RADIDA_E_WRONG_LIBRARY = -17,
  RADIDA_E_NOT_EDITABLE = -2, /* it has an index that editing does not keep up */
  RADIDA_E_NO_USER_LIBRARY = -5,
  RADIDA_E_TOO_MANY_PEAKS = -6,
  RADIDA_E_FILES_NOT_REMOVED = -5,
  RADIDA_E_FILES_NOT_OPENED = -7,
  RADIDA_E_FILES_NOT_FLUSHED = -8,
  RADIDA_E_FILES_NOT_CREATED = -9,
  RADIDA_E_DATA_FILE_MISSING = -10,
  RADIDA_E_USER_LOG_FAILED = -34, /* userid.num cannot be written */

  /* Adding a spectrum. After any of these the library is as it was. */
  RADIDA_E_SPECTRUM_REFUSED = -21, /* no ID is left, or its peaks cannot be stored */
  RADIDA_E_ID_IN_USE = -24,
  RADIDA_E_NO_ROOM_FOR_RECORD = -24,
  RADIDA_E_KEY_NOT_ADDED = -25,
  RADIDA_E_RECORD_NOT_WRITTEN = -26,
  RADIDA_E_SPECTRUM_TOO_LONG = -36, /* for the record size that the libraries were opened with */
  RADIDA_E_ENTRY_LIMIT_REACHED = -38,

  /* Deleting a spectrum. */
  RADIDA_E_DELETE_REFUSED = -22, /* the record and the indexes disagree */
  RADIDA_E_NO_SUCH_ID = -25,
  RADIDA_E_RECORD_OF_OTHER_ID = -4,
  RADIDA_E_KEY_NOT_REMOVED = -28,
  RADIDA_E_CAS_KEY_NOT_REMOVED = -29,
  RADIDA_E_FORMULA_KEY_NOT_REMOVED = -30,
  RADIDA_E_MW_KEY_NOT_REMOVED = -32,
  RADIDA_E_RECORD_NOT_RELEASED = -33,
  RADIDA_E_NUMBER_KEY_NOT_REMOVED = -39, /* of the compound or catalogue number */
  RADIDA_E_STORED_RECORD_UNREADABLE = -108,

  /* Keeping up the peak indexes and the name sort. */
  RADIDA_E_ID_LIST_UNREADABLE = -2,
  RADIDA_E_PEAK_KEY_NOT_ADDED = -3,
  RADIDA_E_PEAK_INDEX_UNUSABLE = -5,
  RADIDA_E_PEAK_KEY_NOT_REMOVED = -37,
  RADIDA_E_BAD_ID_WIDTH = -2,
  RADIDA_E_NAME_KEY_NOT_ADDED = -21,

  /* Replacing a spectrum. */
  RADIDA_E_BAD_REPLACED_LOCATOR = -19,    /* unreadable, or of a spectrum with another ID */
  RADIDA_E_REPLACED_WITHOUT_STATUS = -21, /* stored, but not its status texts */
  RADIDA_E_REPLACED_UNREADABLE = -22,
  RADIDA_E_SAVED_AS_TEXT = -23, /* not stored; both versions are in a file in the user folder */

  /* Index builds. After any of these, the positive ones too, there is no new index. */
  RADIDA_E_BUILD_FILE_FAILED = -10, /* the index cannot be made, or the IDs cannot be read */
  RADIDA_E_SCRATCH_NOT_WRITTEN = -412,
  RADIDA_SCRATCH_NOT_READ = 2,
  RADIDA_LIST_NOT_WRITTEN = 5,
  RADIDA_LIST_KEY_NOT_ADDED = 8,

  /* CreateUserLibrary. */
  RADIDA_E_FOLDER_NOT_CREATED = -105,
  RADIDA_E_LIBRARY_EXISTS = -106,
  RADIDA_E_LIBRARY_NOT_CREATED = -107,

  /* The legacy entry. */
  RADIDA_E_BAD_FOLDER_LIST = -103,
  RADIDA_E_BAD_LOCATOR = -400,
  RADIDA_E_BAD_SELECTION = -401,
  RADIDA_E_NOT_USER_LIBRARY = -402,
  RADIDA_E_MAIN_LIBRARY_NEEDED = -403,
  RADIDA_E_FOLDER_COUNT = -405,
  RADIDA_E_NOT_OPEN = -407,
  RADIDA_E_INCOMPLETE_BLOCK = -409,
  RADIDA_E_BAD_FILE_HANDLE = -411,
  RADIDA_E_HIT_LIST_TOO_SMALL = -605
};

#endif
