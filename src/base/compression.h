// zlib streams.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "base/bytes.h"

namespace radida {

Bytes compress_bytes(ByteView plain);

/// Inflates one whole stream into `out` and gives its length. Gives nothing when the stream is
/// damaged or would outgrow `out`.
std::optional<std::size_t> uncompress_bytes(ByteView stream, std::span<std::byte> out);

}  // namespace radida
