/* The C hosts on Windows. */
#include "system.h"

#include <windows.h>

/* Hosts include the public header after the system's, whose macros must leave it whole. */
#include <radida/radida.h>

void* load_library(const char* path) { return LoadLibraryA(path); }

any_function find_function(void* library, const char* name) {
  return (any_function)GetProcAddress(library, name);
}

int unload_library(void* library) { return FreeLibrary(library) != 0; }

void* before_guard_page(size_t size) {
  const size_t page = 4096;
  const size_t usable = (size / page + 1) * page;
  char* pages = VirtualAlloc(NULL, usable + page, MEM_RESERVE, PAGE_NOACCESS);
  if (!pages || !VirtualAlloc(pages, usable, MEM_COMMIT, PAGE_READWRITE)) return NULL;
  return pages + usable - size;
}
