// The exports that create a user library and count the spectra of any.
#include <radida/radida.h>

#include "base/text.h"
#include "maintenance/files/placement.h"
#include "search_api/call.h"

using radida::text_or_empty;

// Creates a user library under a root folder and counts the entries of a library, both inside
// run_contained and on the process engine's isam. Creation first closes the files of the engine's
// library set. Both then close idle isam files before the status is turned into a result, so this
// happens after a reported failure too.
int32_t CreateUserLibrary(const char* root, const char* library) {
  radida::api::Engine& engine = radida::api::process_engine();
  return run_contained(engine, [&] {
    engine.libraries.close_files();
    const radida::Status status = radida::maintenance::create_library_under_root(
        engine.isam, text_or_empty(root), text_or_empty(library));
    engine.isam.close_idle_files();
    return result_code(status);
  });
}

// The arguments come in the opposite order here, library before root. Both have the same type, so
// the compiler does not notice a swap.
int32_t CREATEUSERLIBRARY(const char* library, const char* root) {
  return CreateUserLibrary(root, library);
}

int32_t GetNumberOfEntries(const char* folder) {
  radida::api::Engine& engine = radida::api::process_engine();
  return run_contained(engine, [&] {
    const auto count =
        radida::maintenance::count_library_entries(engine.isam, text_or_empty(folder));
    engine.isam.close_idle_files();
    // Count and error share the return value: the count if there is one, otherwise the error's
    // result code.
    return count ? static_cast<int32_t>(*count) : result_code(count.error());
  });
}

int32_t GETNUMBEROFENTRIES(const char* folder) { return GetNumberOfEntries(folder); }
