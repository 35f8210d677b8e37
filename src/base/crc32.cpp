// The CRC-32 of IEEE 802.3.
#include "base/crc32.h"

#include <zlib.h>

namespace radida {

std::uint32_t calc_crc32(ByteView bytes) {
  const auto length = static_cast<std::uint16_t>(bytes.size());
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), length));
}

}  // namespace radida
