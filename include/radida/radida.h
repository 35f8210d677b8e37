/* radida: the search engine and manager of mass-spectral libraries.

   Include this header alone; it is C99 and C++. The library starts no threads and serves one caller
   at a time. Each upper-case name is the function above it under a second name. */
#ifndef RADIDA_RADIDA_H
#define RADIDA_RADIDA_H

#include "abi.h"
#include "codes.h"
#include "layout.h"
#include "legacy.h"
#include "progress.h"
#include "request.h"
#include "results.h"
#include "search.h"
#include "spectrum.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs one radida_search_code on a request and returns the request's result. */
RADIDA_API int32_t newsearch(radida_request* request, uint32_t search_code);

/* The same, but refused while either of the two _CLI entries is running. */
RADIDA_API int32_t newsearch_CLI(radida_request* request, uint32_t search_code);

/* Runs one radida_operation and leaves the result in the block. The progress callback is the one
   that was given to RADIDA_OP_OPEN. */
RADIDA_API void radida_search(uint32_t operation, radida_search_io* io);
RADIDA_API void RADIDA_SEARCH(uint32_t operation, radida_search_io* io);

/* The same, but guarded like newsearch_CLI, and with the progress callback of this call's block. */
RADIDA_API void radida_search_CLI(uint32_t operation, radida_search_io* io);

/* The radida_library_kind of a folder, or -1. If the folder is an alias and size is above 0, the
   folder that it stands for is written back. */
RADIDA_API int32_t GetLibraryType(char* folder, int32_t size);
RADIDA_API int32_t GETLIBRARYTYPE(char* folder, int32_t size);

/* Creates an empty user library. library is a name under root, or a full path for which root gets
   an alias. Note the order of the twin's arguments. */
RADIDA_API int32_t CreateUserLibrary(const char* root, const char* library);
RADIDA_API int32_t CREATEUSERLIBRARY(const char* library, const char* root);

/* The number of spectra in a library folder, or a negative radida_result. */
RADIDA_API int32_t GetNumberOfEntries(const char* folder);
RADIDA_API int32_t GETNUMBEROFENTRIES(const char* folder);

/* A packed f32 is an unsigned float of 5 exponent and 27 mantissa bits, from 2^-8 to below 2^24.
   1.0 is 0x40000000, and codes are ordered like their values. */
RADIDA_API double radida_f32_to_dbl(uint32_t code);
RADIDA_API double RADIDA_F32_TO_DBL(uint32_t code);

/* The least value that rounds to the code; 0 for code 0. */
RADIDA_API double radida_f32ru_to_dbl(uint32_t code);
RADIDA_API double RADIDA_F32RU_TO_DBL(uint32_t code);

/* The nearest code. The value's range is not checked. */
RADIDA_API uint32_t radida_dbl_to_f32(double value);
RADIDA_API uint32_t RADIDA_DBL_TO_F32(double value);

/* How many decimal places, 1 to 11, it takes to print the code's value. */
RADIDA_API int32_t radida_f32_dec_places(uint32_t code);
RADIDA_API int32_t RADIDA_F32_DEC_PLACES(uint32_t code);

/* An address as a number, for hosts whose language cannot take one. */
RADIDA_API int64_t GETCPOINTER(const void* pointer);

#ifdef __cplusplus
}
#endif

#endif
