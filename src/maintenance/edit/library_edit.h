// Carrying out one edit of an open user library, from opening its files to updating its features.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "maintenance/edit/edit_record.h"
#include "storage/library/set/library_set.h"

namespace radida::maintenance {

class IdListMemory;

/// The library, provided that it is an open user library.
Result<const Library*> user_library(const LibrarySet& libraries, int number);

/// The same, provided that it can be edited too.
Result<const Library*> editable_library(const LibrarySet& libraries, int number);

/// The stored spectrum with that ID, but for its InChIKey.
Result<EditRecord> read_edit_record_by_id(LibrarySet& libraries, const Library& library,
                                          std::uint32_t id);

enum class EvaluationTexts : std::uint8_t { Remove, Keep };

// After an error from one of these three the library is as it was, except where noted.

/// Completes `record` as add_user_spectrum() does. With `memory`, the ID lists that earlier adds
/// looked up and changed are not looked up again while no other commit has changed their index.
Status commit_addition(LibrarySet& libraries, const Library& library, EditRecord& record,
                       IdListMemory* memory = nullptr);

/// The spectrum is gone also when the answer only names a key that it lacked, a damaged peak index,
/// RecordNotReleased or UserLogFailed.
Status commit_deletion(LibrarySet& libraries, const Library& library, const EditRecord& stored,
                       EvaluationTexts texts);

/// Both in one step, so that the ID is never without a spectrum. The evaluation texts stay.
Status commit_replacement(LibrarySet& libraries, const Library& library, const EditRecord& stored,
                          EditRecord& edited);

}  // namespace radida::maintenance
