// The exports that convert numbers for hosts.
#include <radida/radida.h>

#include "storage/spectrum/stored_number.h"

// Exposes the packed 32-bit number conversions to hosts as plain calls that keep no state, each
// also under an all-capitals name that forwards to the first.
double radida_f32_to_dbl(uint32_t code) { return radida::packed_f32_to_dbl(code); }
double RADIDA_F32_TO_DBL(uint32_t code) { return radida_f32_to_dbl(code); }

double radida_f32ru_to_dbl(uint32_t code) { return radida::packed_f32_lower_edge(code); }
double RADIDA_F32RU_TO_DBL(uint32_t code) { return radida_f32ru_to_dbl(code); }

uint32_t radida_dbl_to_f32(double value) { return radida::dbl_to_packed_f32(value); }
uint32_t RADIDA_DBL_TO_F32(double value) { return radida_dbl_to_f32(value); }

int32_t radida_f32_dec_places(uint32_t code) { return radida::packed_f32_dec_places(code); }
int32_t RADIDA_F32_DEC_PLACES(uint32_t code) { return radida_f32_dec_places(code); }

// Gives the address as a signed integer. Where pointers have 32 bits, an address with its top bit
// set is sign-extended and comes out negative.
int64_t GETCPOINTER(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }
