// The content of a <peaks> element.
#include "mzxml/peak_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "base/ascii.h"
#include "base/bytes.h"
#include "base/compression.h"

namespace radida::mzxml {
namespace {

// Turns the text of a peak list into numbers in stages: decode_base64 gives bytes, inflate expands
// them when the encoding says Zlib, and read_number takes them in turn as m/z and intensity. A
// stage that fails ends the whole decoding with nothing, while the filter at the end drops single
// pairs.
constexpr std::uint8_t kNoDigit = 0xFF;

constexpr auto kBase64Digits = [] {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<std::uint8_t, 256> digits{};
  digits.fill(kNoDigit);
  std::uint8_t value = 0;
  for (const char c : kAlphabet) digits.at(byte_value(c)) = value++;
  return digits;
}();

std::optional<Bytes> decode_base64(std::string_view text) {
  Bytes bytes;
  // Four digits make three bytes, and the 2 covers a tail without padding: 7 digits reserve 3 + 2
  // = 5 bytes and yield 5.
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text.substr(0, text.find('='))) {
    if (is_space(c)) continue;
    const std::uint8_t digit = kBase64Digits[byte_value(c)];
    if (digit == kNoDigit) return std::nullopt;
    // Fewer than 8 bits are pending before each digit, so those shifted out at the top are already
    // written. "TQ==" gives 19 << 6 | 16 = 1232 with 12 bits, and 1232 >> 4 = 77 is the byte 'M'.
    bits = bits << 6 | digit;
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(static_cast<std::byte>(bits >> bit_count));
    }
  }
  return bytes;
}

std::optional<Bytes> inflate(ByteView stream, std::size_t declared_size) {
  // No stream grows by more than this, so a false count cannot ask for much memory.
  constexpr std::size_t kMaxZlibRatio = 1032;
  Bytes plain(std::min(declared_size, stream.size() * kMaxZlibRatio));
  const std::optional<std::size_t> size = uncompress_bytes(stream, plain);
  if (!size) return std::nullopt;
  plain.resize(*size);
  return plain;
}

double read_number(ByteReader& reader, Precision precision) {
  if (precision == Precision::Single) return std::bit_cast<float>(reader.big_u32());
  return std::bit_cast<double>(reverse_bytes(reader.read<std::uint64_t>()));
}

}  // namespace

std::optional<std::vector<Peak>> decode_peaks(std::string_view base64, PeakEncoding encoding,
                                              std::size_t peak_count) {
  const std::size_t pair_size =
      2 * (encoding.precision == Precision::Single ? sizeof(float) : sizeof(double));
  std::optional<Bytes> bytes = decode_base64(base64);
  if (bytes && encoding.compression == Compression::Zlib) {
    bytes = inflate(*bytes, peak_count * pair_size);
  }
  // A broken pair counts as damage: 20 bytes in single precision leave 4 over from pairs of 8.
  if (!bytes || bytes->size() % pair_size != 0) return std::nullopt;

  // The smaller count keeps the reader within the bytes: 24 bytes in single precision give 3 peaks
  // if 5 are declared, and 2 if 2 are.
  std::vector<Peak> peaks(std::min(peak_count, bytes->size() / pair_size));
  ByteReader reader(*bytes);
  for (Peak& peak : peaks) {
    peak.mz = read_number(reader, encoding.precision);
    peak.intensity = read_number(reader, encoding.precision);
  }
  std::erase_if(peaks, [](Peak peak) {
    return !std::isfinite(peak.mz) || !std::isfinite(peak.intensity) || peak.mz < 0.0;
  });
  return peaks;
}

}  // namespace radida::mzxml
