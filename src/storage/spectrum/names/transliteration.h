// ASCII spellings for text in code page 1252 and in UTF-16.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace radida {

/// Spells every byte from 0x7F up in ASCII, cut to fit `capacity` bytes with its NUL.
std::string transliterate_name(std::string_view text, std::size_t capacity = 2048);

/// The same, but the codes of the Greek letters stay.
std::string transliterate_keeping_greek(std::string_view text, std::size_t capacity);

/// Recognises UTF-16LE in text that is read byte by byte. Use a new one for each line.
class Utf16Decoder {
 public:
  /// To be asked about every byte that is read, with the byte that follows it, if any. When the two
  /// form one character, gives its spelling (ASCII or a Greek code; never empty, valid for good),
  /// and the caller consumes `next` too. Otherwise `byte` stands for itself.
  std::optional<std::string_view> utf16_char_to_name_bytes(char byte, std::optional<char> next);

 private:
  bool is_code_unit(unsigned low, unsigned high) const;

  std::size_t calls_ = 0;
  std::size_t converted_ = 0;
};

}  // namespace radida
