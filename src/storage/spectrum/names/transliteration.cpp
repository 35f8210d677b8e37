// ASCII spellings for text in code page 1252 and in UTF-16.
#include "storage/spectrum/names/transliteration.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "base/text.h"
#include "storage/spectrum/names/greek.h"

namespace radida {
namespace {

constexpr unsigned kFirstHighByte = 0x80;

// clang-format off
/// Of the bytes from 0x80 up. An accented letter is the letter and a mark for the accent.
constexpr std::array<std::string_view, 128> kSpellings{
    "E=",    "",      ",",     "f",     ",,",    "...",   "*",     "**",    // 0x80
    "^",     "%%",    "S",     "<",     "OE",    "",      "Z",     "",      // 0x88
    "",      "`",     "'",     "``",    "''",    "o",     "-",     "--",    // 0x90
    "~",     "TM",    "S",     ">",     "oe",    "",      "z",     "Y%",    // 0x98
    " ",     "-!",    "c/",    "L-",    "(x)",   "Y-",    "|",     "#",     // 0xA0
    "':",    "(c)",   "a-",    "<<",    "-i",    "",      "(R)",   "'-",    // 0xA8
    "'o",    ".+/-.", "'2",    "'3",    "''",    "*u",    "!P",    "(.)",   // 0xB0
    ",,",    "'1",    "o-",    ">>",    "1/4",   "1/2",   "3/4",   "-?",    // 0xB8
    "A`",    "A'",    "A^",    "A~",    "A%",    "A*",    "AE",    "C,",    // 0xC0
    "E`",    "E'",    "E^",    "E%",    "I`",    "I'",    "I^",    "I%",    // 0xC8
    "D-",    "N~",    "O`",    "O'",    "O^",    "O~",    "O%",    "x",     // 0xD0
    "O/",    "U`",    "U'",    "U^",    "U%",    "Y'",    "TH",    "ss",    // 0xD8
    "a`",    "a'",    "a^",    "a~",    "a%",    "a*",    "ae",    "c,",    // 0xE0
    "e`",    "e'",    "e^",    "e%",    "i`",    "i'",    "i^",    "i%",    // 0xE8
    "d/",    "n~",    "o`",    "o'",    "o^",    "o~",    "o%",    "-:",    // 0xF0
    "o/",    "u`",    "u'",    "u^",    "u%",    "y'",    "th",    "y%",    // 0xF8
};
// clang-format on

/// Of the bytes 0x80 to 0x9F, the only ones in which code page 1252 departs from Unicode.
constexpr std::array<char16_t, 32> kCodePoints{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kMicroSign = 0x00B5;
constexpr char16_t kMu = 0x03BC;

/// A text of one byte that is valid for good.
std::string_view text_of_byte(char c) {
  static constexpr auto kBytes = [] {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
  }();
  return {&kBytes[byte_value(c)], 1};
}

std::string_view spelling_of(char c) {
  if (c == kCapitalDelta.code) return kCapitalDelta.word;
  if (byte_value(c) < kFirstHighByte) return text_of_byte(c);
  return kSpellings[byte_value(c) - kFirstHighByte];
}

std::optional<char> greek_code_of(char16_t code_point) {
  if (code_point == kCapitalDelta.code_point) return kCapitalDelta.code;
  if (code_point == kMicroSign) code_point = kMu;
  const auto* const letter = std::ranges::find(kGreekLetters, code_point, &GreekLetter::code_point);
  if (letter == kGreekLetters.end()) return std::nullopt;
  return letter->code;
}

std::optional<char> code_page_byte_of(char16_t code_point) {
  if (code_point < kFirstHighByte || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  const auto* const entry = std::ranges::find(kCodePoints, code_point);
  if (entry == kCodePoints.end()) return std::nullopt;
  return static_cast<char>(kFirstHighByte + static_cast<unsigned>(entry - kCodePoints.begin()));
}

std::optional<std::string_view> spelling_of_code_point(char16_t code_point) {
  if (const std::optional<char> code = greek_code_of(code_point)) return text_of_byte(*code);
  const std::optional<char> byte = code_page_byte_of(code_point);
  if (!byte) return std::nullopt;
  const std::string_view spelling = spelling_of(*byte);
  return spelling.empty() ? text_of_byte(*byte) : spelling;
}

}  // namespace

std::string transliterate_name(std::string_view text, std::size_t capacity) {
  std::string ascii;
  for (const char c : text) ascii += spelling_of(c);
  cut_to_capacity(ascii, capacity);
  return ascii;
}

std::string transliterate_keeping_greek(std::string_view text, std::size_t capacity) {
  std::string ascii;
  for (const char c : text) ascii += is_greek_code(c) ? text_of_byte(c) : spelling_of(c);
  cut_to_capacity(ascii, capacity);
  return ascii;
}

bool Utf16Decoder::is_code_unit(unsigned low, unsigned high) const {
  if (low < '\t') return false;
  if (high <= 0x03) return true;
  // A high byte of 0x20 is also a blank, so these count only in a line that has been UTF-16 so far.
  const bool line_is_utf16 = converted_ > 4 && calls_ - converted_ <= 3;
  return line_is_utf16 && high >= 0x1E && high <= 0x20 && low > 0x12;
}

std::optional<std::string_view> Utf16Decoder::utf16_char_to_name_bytes(char byte,
                                                                       std::optional<char> next) {
  ++calls_;
  if (!next || !is_code_unit(byte_value(byte), byte_value(*next))) return std::nullopt;
  const std::optional<std::string_view> spelling =
      spelling_of_code_point(static_cast<char16_t>(byte_value(*next) << 8 | byte_value(byte)));
  if (spelling) ++converted_;
  return spelling;
}

}  // namespace radida
