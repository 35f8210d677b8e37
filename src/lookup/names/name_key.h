// Name keys: the form in which compound names are sorted. They are stored in the name indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/spectrum/names/greek.h"

namespace radida::lookup {

inline constexpr std::size_t kShortNameKeyLength = 18;
inline constexpr std::size_t kLongNameKeyLength = 251;

constexpr std::size_t name_key_length(bool long_key) {
  return long_key ? kLongNameKeyLength : kShortNameKeyLength;
}

/// The examples are keys of "cis-2-Butene".
enum class NameKeyForm : std::uint8_t {
  Alphanumeric = 0,             ///< "CIS2BUTENE"
  Letters = 1,                  ///< "BUTENE"
  LettersThenAlphanumeric = 2,  ///< "BUTENE CIS2BUTENE", or the letters alone if the two are equal
  AlphanumericThenLetters = 3,  ///< "CIS2BUTENE BUTENE"
};

struct NameKeyOptions {
  NameKeyForm form = NameKeyForm::Alphanumeric;
  bool long_key = false;
  bool keep_suffix = false;  ///< such as " (Related)"
  /// A name that begins with one of !"#$%& has no letters key, and a tagged field has no key at
  /// all.
  bool refuse_tags = false;
};

struct NameKey {
  /// Padded with blanks: to the key length, or for AlphanumericThenLetters to the whole capacity.
  std::string text;
  std::size_t length = 0;  ///< without the padding; 0 when the name has no key

  explicit operator bool() const { return length != 0; }
};

/// The key of an expanded name for a buffer of `capacity` bytes. All forms but
/// AlphanumericThenLetters leave room there for a NUL.
NameKey make_name_key(std::string_view name, const NameKeyOptions& options, std::size_t capacity,
                      std::size_t name_capacity = kNameCapacity);

}  // namespace radida::lookup
