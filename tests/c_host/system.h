/* What the C hosts ask of their system. Each call gives 0 or NULL for a failure. */
#ifndef C_HOST_SYSTEM_H
#define C_HOST_SYSTEM_H

#include <stddef.h>

typedef void (*any_function)(void);

void* load_library(const char* path);
any_function find_function(void* library, const char* name);
int unload_library(void* library);

/* Zeroed memory whose next byte faults. */
void* before_guard_page(size_t size);

#endif
