// The result codes of the public interface as a type of their own.
#pragma once

#include <radida/results.h>

#include <cstdint>

namespace radida {

/// What an operation answers. The values, and their documentation, are those of radida/results.h.
enum class [[nodiscard]] Status : std::int32_t {
  // Each value comes from a macro, so a renumbering in the public header carries over at the next
  // build, and a macro removed there stops compilation here. Two macros with the same value would
  // give two names for one status, which an enum allows but a switch with both as cases does not.
  Ok = RADIDA_OK,

  // Soft outcomes.
  NotFound = RADIDA_NOT_FOUND,
  NotDone = RADIDA_NOT_DONE,
  // Kept apart from ReadFailed, which stands under the spectrum files; a caller that treats the
  // two alike has to test both.
  NotRead = RADIDA_NOT_READ,
  BadTolerance = RADIDA_BAD_TOLERANCE,
  TextsLeftOut = RADIDA_TEXTS_LEFT_OUT,
  MassTooSmall = RADIDA_MASS_TOO_SMALL,

  // Faults in the text of a mass query.
  RepeatedItem = RADIDA_REPEATED_ITEM,
  BadFormula = RADIDA_BAD_FORMULA,
  BadMass = RADIDA_BAD_MASS,
  BadCharge = RADIDA_BAD_CHARGE,
  BadGroup = RADIDA_BAD_GROUP,
  BadElectronFlag = RADIDA_BAD_ELECTRON_FLAG,
  FormulaTooLong = RADIDA_FORMULA_TOO_LONG,
  GroupTooLong = RADIDA_GROUP_TOO_LONG,
  ChargeWithFormula = RADIDA_CHARGE_WITH_FORMULA,
  UnknownItem = RADIDA_UNKNOWN_ITEM,
  NoQueryMass = RADIDA_NO_QUERY_MASS,
  NegativeCount = RADIDA_NEGATIVE_COUNT,
  NoAtomsLeft = RADIDA_NO_ATOMS_LEFT,
  BadIsotope = RADIDA_BAD_ISOTOPE,
  BadPolarity = RADIDA_BAD_POLARITY,
  IsotopeNotAllowed = RADIDA_ISOTOPE_NOT_ALLOWED,
  BadQueryMode = RADIDA_BAD_QUERY_MODE,
  NoIsotopePeak = RADIDA_NO_ISOTOPE_PEAK,
  ChargeNotAllowed = RADIDA_CHARGE_NOT_ALLOWED,

  // Any operation.
  Failed = RADIDA_E_FAILED,
  // The macro names from Failed down carry _E_, with the few exceptions noted at IncompletePair.
  // The soft outcomes and the mass query faults above have none.
  NoMemory = RADIDA_E_NO_MEMORY,
  UnknownCode = RADIDA_E_UNKNOWN_CODE,
  MissingInput = RADIDA_E_MISSING_INPUT,
  Busy = RADIDA_E_BUSY,
  BadArgument = RADIDA_E_BAD_ARGUMENT,
  Cancelled = RADIDA_E_CANCELLED,

  // Opening libraries.
  NoLibraryList = RADIDA_E_NO_LIBRARY_LIST,
  LibraryUnusable = RADIDA_E_LIBRARY_UNUSABLE,
  NoMainLibrary = RADIDA_E_NO_MAIN_LIBRARY,

  // Reading stored records.
  SeekFailed = RADIDA_E_SEEK_FAILED,
  ShortHeader = RADIDA_E_SHORT_HEADER,
  // For a record met while reading. The adding operations have SpectrumTooLong and NoRoomForRecord
  // for their own limits.
  RecordTooLong = RADIDA_E_RECORD_TOO_LONG,
  ShortRecord = RADIDA_E_SHORT_RECORD,
  MalformedRecord = RADIDA_E_MALFORMED_RECORD,
  BadMarker = RADIDA_E_BAD_MARKER,

  // Lookups.
  ListFull = RADIDA_E_LIST_FULL,
  KeyLost = RADIDA_E_KEY_LOST,
  NoNameFile = RADIDA_E_NO_NAME_FILE,
  NameIndexUnusable = RADIDA_E_NAME_INDEX_UNUSABLE,

  // Presearch.
  NoKeyRequests = RADIDA_E_NO_KEY_REQUESTS,
  BadThreshold = RADIDA_E_BAD_THRESHOLD,
  NoCounters = RADIDA_E_NO_COUNTERS,
  KeyRequestFailed = RADIDA_E_KEY_REQUEST_FAILED,
  TooManyKeyRequests = RADIDA_E_TOO_MANY_KEY_REQUESTS,
  // Has a macro of its own beside that of NoMemory, so code that handles a shortage of memory must
  // name both.
  PresearchNoMemory = RADIDA_E_PRESEARCH_NO_MEMORY,
  KeyScanFailed = RADIDA_E_KEY_SCAN_FAILED,
  NoCandidates = RADIDA_E_NO_CANDIDATES,

  // Comparison.
  CandidateUnreadable = RADIDA_E_CANDIDATE_UNREADABLE,
  BadConstraint = RADIDA_E_BAD_CONSTRAINT,
  HitLost = RADIDA_E_HIT_LOST,

  // Spectrum files.
  OpenFailed = RADIDA_E_OPEN_FAILED,
  NoPeaks = RADIDA_E_NO_PEAKS,
  ReadFailed = RADIDA_E_READ_FAILED,

  // Structures.
  BadTarget = RADIDA_BAD_TARGET,
  NoMainStructures = RADIDA_E_NO_MAIN_STRUCTURES,
  UnreadableEntry = RADIDA_E_UNREADABLE_ENTRY,
  EmptyStructure = RADIDA_E_EMPTY_STRUCTURE,
  MalformedStructure = RADIDA_E_MALFORMED_STRUCTURE,
  ShortTrailer = RADIDA_E_SHORT_TRAILER,
  // This macro has no _E_ in its name, nor have those of BadTarget, ScratchNotRead, ListNotWritten
  // and ListKeyNotAdded, although their neighbours do. The section an enumerator stands in
  // therefore does not tell which kind of name, or value, it has.
  IncompletePair = RADIDA_INCOMPLETE_PAIR,

  // User libraries and index builds.
  NotOneLibrary = RADIDA_E_NOT_ONE_LIBRARY,
  WrongLibrary = RADIDA_E_WRONG_LIBRARY,
  NotEditable = RADIDA_E_NOT_EDITABLE,
  // Easily confused with NotUserLibrary in the legacy section: the names differ by one letter, but
  // the macros are different ones.
  NoUserLibrary = RADIDA_E_NO_USER_LIBRARY,
  TooManyPeaks = RADIDA_E_TOO_MANY_PEAKS,
  FilesNotRemoved = RADIDA_E_FILES_NOT_REMOVED,
  FilesNotOpened = RADIDA_E_FILES_NOT_OPENED,
  FilesNotFlushed = RADIDA_E_FILES_NOT_FLUSHED,
  FilesNotCreated = RADIDA_E_FILES_NOT_CREATED,
  DataFileMissing = RADIDA_E_DATA_FILE_MISSING,
  UserLogFailed = RADIDA_E_USER_LOG_FAILED,

  // Adding a spectrum.
  SpectrumRefused = RADIDA_E_SPECTRUM_REFUSED,
  IdInUse = RADIDA_E_ID_IN_USE,
  NoRoomForRecord = RADIDA_E_NO_ROOM_FOR_RECORD,
  KeyNotAdded = RADIDA_E_KEY_NOT_ADDED,
  RecordNotWritten = RADIDA_E_RECORD_NOT_WRITTEN,
  SpectrumTooLong = RADIDA_E_SPECTRUM_TOO_LONG,
  EntryLimitReached = RADIDA_E_ENTRY_LIMIT_REACHED,

  // Deleting a spectrum.
  DeleteRefused = RADIDA_E_DELETE_REFUSED,
  NoSuchId = RADIDA_E_NO_SUCH_ID,
  RecordOfOtherId = RADIDA_E_RECORD_OF_OTHER_ID,
  // The enumerators from here to NumberKeyNotRemoved differ only in the key they name, so a caller
  // that wants to know whether any key was left must test each of them, and PeakKeyNotRemoved as
  // well.
  KeyNotRemoved = RADIDA_E_KEY_NOT_REMOVED,
  CasKeyNotRemoved = RADIDA_E_CAS_KEY_NOT_REMOVED,
  FormulaKeyNotRemoved = RADIDA_E_FORMULA_KEY_NOT_REMOVED,
  MwKeyNotRemoved = RADIDA_E_MW_KEY_NOT_REMOVED,
  RecordNotReleased = RADIDA_E_RECORD_NOT_RELEASED,
  NumberKeyNotRemoved = RADIDA_E_NUMBER_KEY_NOT_REMOVED,
  StoredRecordUnreadable = RADIDA_E_STORED_RECORD_UNREADABLE,

  // Keeping up the peak indexes and the name sort.
  IdListUnreadable = RADIDA_E_ID_LIST_UNREADABLE,
  // One of several codes for a key that was not added: KeyNotAdded, NameKeyNotAdded and
  // ListKeyNotAdded are the others, each under the work it belongs to.
  PeakKeyNotAdded = RADIDA_E_PEAK_KEY_NOT_ADDED,
  PeakIndexUnusable = RADIDA_E_PEAK_INDEX_UNUSABLE,
  PeakKeyNotRemoved = RADIDA_E_PEAK_KEY_NOT_REMOVED,
  BadIdWidth = RADIDA_E_BAD_ID_WIDTH,
  NameKeyNotAdded = RADIDA_E_NAME_KEY_NOT_ADDED,

  // Replacing a spectrum.
  BadReplacedLocator = RADIDA_E_BAD_REPLACED_LOCATOR,
  ReplacedWithoutStatus = RADIDA_E_REPLACED_WITHOUT_STATUS,
  ReplacedUnreadable = RADIDA_E_REPLACED_UNREADABLE,
  SavedAsText = RADIDA_E_SAVED_AS_TEXT,

  // Index builds.
  BuildFileFailed = RADIDA_E_BUILD_FILE_FAILED,
  ScratchNotWritten = RADIDA_E_SCRATCH_NOT_WRITTEN,
  ScratchNotRead = RADIDA_SCRATCH_NOT_READ,
  ListNotWritten = RADIDA_LIST_NOT_WRITTEN,
  ListKeyNotAdded = RADIDA_LIST_KEY_NOT_ADDED,

  // CreateUserLibrary.
  FolderNotCreated = RADIDA_E_FOLDER_NOT_CREATED,
  LibraryExists = RADIDA_E_LIBRARY_EXISTS,
  LibraryNotCreated = RADIDA_E_LIBRARY_NOT_CREATED,

  // The legacy entry.
  BadFolderList = RADIDA_E_BAD_FOLDER_LIST,
  // BadReplacedLocator is the separate code for the locator of a spectrum being replaced.
  BadLocator = RADIDA_E_BAD_LOCATOR,
  BadSelection = RADIDA_E_BAD_SELECTION,
  NotUserLibrary = RADIDA_E_NOT_USER_LIBRARY,
  MainLibraryNeeded = RADIDA_E_MAIN_LIBRARY_NEEDED,
  FolderCount = RADIDA_E_FOLDER_COUNT,
  NotOpen = RADIDA_E_NOT_OPEN,
  IncompleteBlock = RADIDA_E_INCOMPLETE_BLOCK,
  BadFileHandle = RADIDA_E_BAD_FILE_HANDLE,
  HitListTooSmall = RADIDA_E_HIT_LIST_TOO_SMALL,
};

// A scoped enum does not convert to an integer by itself, so this is the explicit way out. The
// underlying type is also std::int32_t, so the value passes unchanged: NotFound gives
// RADIDA_NOT_FOUND. The [[nodiscard]] of Status does not follow the number, so the compiler no
// longer warns when the converted result is dropped.
constexpr std::int32_t result_code(Status status) { return static_cast<std::int32_t>(status); }

}  // namespace radida
