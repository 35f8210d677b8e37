/* A plain C99 host that loads the library at run time. */
#include <radida/radida.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#define load(path) LoadLibraryA(path)
#define find(library, name) GetProcAddress(library, name)
#define unload(library) (FreeLibrary(library) != 0)
typedef FARPROC symbol_address;
#else
#include <dlfcn.h>
#define load(path) dlopen(path, RTLD_NOW)
#define find(library, name) dlsym(library, name)
#define unload(library) (dlclose(library) == 0)
typedef void* symbol_address;
#endif

int main(int argc, char** argv) {
  void* library = argc == 2 ? load(argv[1]) : NULL;
  symbol_address symbol = library ? find(library, "newsearch") : NULL;
  if (!symbol) {
    fprintf(stderr, "cannot load the library\n");
    return 1;
  }
  int32_t (*search)(radida_request*, uint32_t);
  memcpy(&search, &symbol, sizeof search);

  radida_request request = {0};
  const int ok = search(NULL, RADIDA_IS_RUNNING) == 0 &&
                 search(&request, 121) == RADIDA_E_UNKNOWN_CODE &&
                 request.result == RADIDA_E_UNKNOWN_CODE;
  return unload(library) && ok ? 0 : 1;
}
