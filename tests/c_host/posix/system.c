/* The C hosts on POSIX. */
#define _DEFAULT_SOURCE
#include "system.h"

#include <dlfcn.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

void* load_library(const char* path) { return dlopen(path, RTLD_NOW); }

any_function find_function(void* library, const char* name) {
  const void* symbol = dlsym(library, name);
  any_function function;
  /* ISO C defines no conversion from an object pointer to a function pointer, so the pointer's
     bits are copied instead. */
  memcpy(&function, &symbol, sizeof function);
  return function;
}

int unload_library(void* library) { return dlclose(library) == 0; }

void* before_guard_page(size_t size) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  /* This is at least one byte more than size: with 4096-byte pages, 4096 bytes take two pages and
     0 bytes take one. */
  const size_t usable = (size / page + 1) * page;
  char* pages =
      mmap(NULL, usable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED || mprotect(pages + usable, page, PROT_NONE) != 0) return NULL;
  return pages + usable - size;
}
