/* A plain C99 host that loads the library at run time. */
#include <radida/radida.h>
#include <stdio.h>

#include "system.h"

/* Loads the library named by its argument, finds "newsearch" and calls it through this signature,
   exiting with 0 only if the answers and the unloading are as expected. */
typedef int32_t (*search_entry)(radida_request*, uint32_t);

int main(int argc, char** argv) {
  void* library = argc == 2 ? load_library(argv[1]) : NULL;
  const search_entry search = library ? (search_entry)find_function(library, "newsearch") : NULL;
  if (!search) {
    fprintf(stderr, "cannot load the library\n");
    return 1;
  }

  radida_request request = {0};
  const int ok = search(NULL, RADIDA_IS_RUNNING) == 0 &&
                 search(&request, 121) == RADIDA_E_UNKNOWN_CODE &&
                 request.result == RADIDA_E_UNKNOWN_CODE;
  /* Unloading stands first so that a failed check cannot skip it. */
  return unload_library(library) && ok ? 0 : 1;
}
