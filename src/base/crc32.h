// The CRC-32 of IEEE 802.3, by which records, structures and names are told apart.
#pragma once

#include <cstdint>

#include "base/bytes.h"

namespace radida {

/// Stored CRCs take the length as a 16-bit number, so only size modulo 65,536 bytes count.
std::uint32_t calc_crc32(ByteView bytes);

}  // namespace radida
