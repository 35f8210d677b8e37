/* A plain C99 host that loads the library at run time. */
#include <dlfcn.h>
#include <radida/radida.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  void* library = argc == 2 ? dlopen(argv[1], RTLD_NOW) : NULL;
  void* symbol = library ? dlsym(library, "newsearch") : NULL;
  if (!symbol) {
    fprintf(stderr, "cannot load the library: %s\n", dlerror());
    return 1;
  }
  int32_t (*search)(radida_request*, uint32_t);
  memcpy(&search, &symbol, sizeof search);

  radida_request request = {0};
  const int ok = search(NULL, RADIDA_IS_RUNNING) == 0 &&
                 search(&request, 121) == RADIDA_E_UNKNOWN_CODE &&
                 request.result == RADIDA_E_UNKNOWN_CODE;
  return dlclose(library) == 0 && ok ? 0 : 1;
}
