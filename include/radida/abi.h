/* Linkage and packing macros that the other public headers share. */
#ifndef RADIDA_ABI_H
#define RADIDA_ABI_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(RADIDA_BUILDING)
#define RADIDA_API __declspec(dllexport)
#else
#define RADIDA_API
#endif
#elif defined(__GNUC__)
#define RADIDA_API __attribute__((visibility("default")))
#else
#define RADIDA_API
#endif

/* Every block is declared under pack(1). The attribute adds nothing to the layout: it makes GCC
   refuse references and pointers to misaligned fields. */
#if defined(__GNUC__)
#define RADIDA_PACKED __attribute__((packed))
#else
#define RADIDA_PACKED
#endif

#endif
