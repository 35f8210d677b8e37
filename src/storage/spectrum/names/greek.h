// Greek letters in names: one byte each, or a dotted word such as ".alpha.".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

struct GreekLetter {
  std::string_view word;
  char code;
  char16_t code_point;
};

inline constexpr std::array<GreekLetter, 11> kGreekLetters{{
    {".alpha.", '\xE0', 0x03B1},
    {".beta.", '\xE1', 0x03B2},
    {".gamma.", '\xE7', 0x03B3},
    {".delta.", '\xEB', 0x03B4},
    {".epsilon.", '\xEE', 0x03B5},
    {".pi.", '\xE3', 0x03C0},
    {".sigma.", '\xE5', 0x03C3},
    {".mu.", '\xE6', 0x03BC},
    {".+/-.", '\xF1', 0x00B1},
    {".eta.", '\xFC', 0x03B7},
    {".omega.", '\xEA', 0x03C9},
}};

/// Its code becomes its word, but its word never becomes its code.
inline constexpr GreekLetter kCapitalDelta{".DELTA.", '\x7F', 0x0394};

/// Size of the record's name field.
inline constexpr std::size_t kNameCapacity = sizeof(SpectrumRecord::name);

/// One of kGreekLetters.
bool is_greek_code(char c);

enum class LetterCase : std::uint8_t { Exact, Ignore };

std::string greek_words_to_codes(std::string_view text, LetterCase letter_case);

/// Drops the other bytes above 127. The result is cut to fit `capacity` bytes with its NUL.
std::string greek_codes_to_words(std::string_view text, std::size_t capacity = kNameCapacity);

/// Makes white space blanks, and drops the other control characters and all bytes above 127 that
/// are no Greek letter.
std::string clean_name_chars(std::string_view text);

enum class GreekConversion : std::uint8_t { ToWords, ToCodes, ToCodesIgnoringCase };

std::string convert_greek(std::string_view text, GreekConversion conversion, std::size_t capacity);

/// Converts the name and the tag area. False when the tag area had to be emptied.
bool convert_record_names(SpectrumRecord& record, GreekConversion conversion);

}  // namespace radida
