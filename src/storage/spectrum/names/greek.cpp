// Greek letters in names.
#include "storage/spectrum/names/greek.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "storage/spectrum/text_list.h"

namespace radida {
namespace {

bool is_ascii(char c) { return byte_value(c) < 0x80; }

const GreekLetter* letter_with_code(char code) {
  const auto* const letter = std::ranges::find(kGreekLetters, code, &GreekLetter::code);
  return letter == kGreekLetters.end() ? nullptr : letter;
}

const GreekLetter* leading_greek_word(std::string_view text, LetterCase letter_case) {
  if (!text.starts_with('.') || text.starts_with(kCapitalDelta.word)) return nullptr;
  for (const GreekLetter& letter : kGreekLetters) {
    if (letter_case == LetterCase::Exact ? text.starts_with(letter.word)
                                         : starts_with_ignoring_case(text, letter.word)) {
      return &letter;
    }
  }
  return nullptr;
}

/// Joined, the strings of a tag area convert as one text that shares the area's room. The
/// separator must not occur in them; the lowest byte values are the ones names never hold.
constexpr char kLowestSeparator = '\x01';
constexpr char kHighestSeparator = '\x2D';

/// The first `count` strings of the area. A string that runs to the area's end without a NUL
/// counts as well, and ends the walk.
struct AreaStrings {
  std::vector<std::string_view> texts;
  std::size_t end = 0;  ///< behind the NUL of the last one
};

AreaStrings area_strings(std::span<const char> area, std::int32_t count) {
  AreaStrings strings;
  const std::string_view rest(area.data(), area.size());
  while (std::cmp_less(strings.texts.size(), count) && strings.end < rest.size()) {
    const std::string_view text = field_text(rest.substr(strings.end));
    strings.texts.push_back(text);
    strings.end = std::min(strings.end + text.size() + 1, rest.size());
  }
  return strings;
}

std::optional<char> free_separator(std::string_view bytes) {
  for (char c = kLowestSeparator; c <= kHighestSeparator; ++c) {
    if (bytes.find(c) == std::string_view::npos) return c;
  }
  return std::nullopt;
}

/// Gives the number of strings that the area holds afterwards, or nothing when it must be emptied.
std::optional<std::int32_t> convert_tag_area(std::span<char> area, std::int32_t count,
                                             GreekConversion conversion) {
  AreaStrings strings = area_strings(area, count);
  if (std::ranges::all_of(strings.texts, &std::string_view::empty)) return 0;
  if (area.size() == 1) return std::nullopt;
  char separator = '\0';
  if (strings.texts.size() > 1) {
    const std::optional<char> free = free_separator(std::string_view(area.data(), strings.end - 1));
    if (!free) return std::nullopt;
    separator = *free;
  }
  // A brimful area gives up its last empty string, or else the last character of its last one,
  // to make room for the closing NUL.
  if (strings.end == area.size()) {
    std::string_view& last = strings.texts.back();
    if (last.empty()) {
      strings.texts.pop_back();
      if (strings.texts.empty()) return std::nullopt;
    } else {
      last.remove_suffix(1);
    }
  }
  std::string joined;
  for (const std::string_view text : strings.texts) (joined += text) += separator;
  if (separator == '\0') joined.pop_back();
  std::string converted = convert_greek(joined, conversion, area.size());
  cut_to_capacity(converted, area.size());
  std::ranges::copy(converted, area.begin());
  area[converted.size()] = '\0';
  if (separator == '\0') return 1;
  std::int32_t restored = 0;
  for (char& c : area.first(converted.size())) {
    if (c == separator && std::cmp_less(restored, strings.texts.size())) {
      c = '\0';
      ++restored;
    }
  }
  return restored;
}

}  // namespace

bool is_greek_code(char c) { return !is_ascii(c) && letter_with_code(c) != nullptr; }

std::string greek_words_to_codes(std::string_view text, LetterCase letter_case) {
  std::string coded;
  coded.reserve(text.size());
  while (!text.empty()) {
    const GreekLetter* const letter = leading_greek_word(text, letter_case);
    coded += letter != nullptr ? letter->code : text.front();
    text.remove_prefix(letter != nullptr ? letter->word.size() : 1);
  }
  return coded;
}

std::string greek_codes_to_words(std::string_view text, std::size_t capacity) {
  std::string spelled;
  spelled.reserve(text.size());
  for (const char c : text) {
    if (c == kCapitalDelta.code) {
      spelled += kCapitalDelta.word;
    } else if (is_ascii(c)) {
      spelled += c;
    } else if (const GreekLetter* const letter = letter_with_code(c)) {
      spelled += letter->word;
    }
  }
  cut_to_capacity(spelled, capacity);
  return spelled;
}

std::string clean_name_chars(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (const char c : text) {
    if (is_space(c)) {
      cleaned += ' ';
    } else if (is_ascii(c) ? c > ' ' : is_greek_code(c)) {
      cleaned += c;
    }
  }
  return cleaned;
}

std::string convert_greek(std::string_view text, GreekConversion conversion, std::size_t capacity) {
  if (conversion == GreekConversion::ToWords) return greek_codes_to_words(text, capacity);
  return greek_words_to_codes(
      text, conversion == GreekConversion::ToCodes ? LetterCase::Exact : LetterCase::Ignore);
}

bool convert_record_names(SpectrumRecord& record, GreekConversion conversion) {
  copy_bounded(record.name, convert_greek(field_text(record.name), conversion, kNameCapacity));
  const std::span<char> area = tag_buffer(record);
  const std::optional<std::int32_t> count =
      area.empty() || record.tags_count < 1 ? 0
                                            : convert_tag_area(area, record.tags_count, conversion);
  record.tags_count = count.value_or(0);
  if (!count) clear_text_list(area);
  return count.has_value();
}

}  // namespace radida
