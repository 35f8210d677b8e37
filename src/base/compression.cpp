// zlib streams.
#include "base/compression.h"

#include <zlib.h>

#include <new>

#include "base/numbers.h"

namespace radida {

Bytes compress_bytes(ByteView plain) {
  const auto plain_size = saturate<uLong>(plain.size());
  uLongf size = compressBound(plain_size);
  Bytes stream(size);
  // With room for the worst case, only memory can run out.
  if (compress(reinterpret_cast<Bytef*>(stream.data()), &size,
               reinterpret_cast<const Bytef*>(plain.data()), plain_size) != Z_OK) {
    throw std::bad_alloc();
  }
  stream.resize(size);
  return stream;
}

std::optional<std::size_t> uncompress_bytes(ByteView stream, std::span<std::byte> out) {
  auto size = saturate<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(stream.data()),
                 saturate<uLong>(stream.size())) != Z_OK) {
    return std::nullopt;
  }
  return size;
}

}  // namespace radida
