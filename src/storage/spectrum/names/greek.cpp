// Greek letters in names.
#include "storage/spectrum/names/greek.h"

#include <algorithm>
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

/// The strings of the tag area, converted. An area that is filled to the brim gives up the end of
/// its last string, which makes room for closing the list.
std::vector<std::string> converted_tags(const SpectrumRecord& record, GreekConversion conversion) {
  const std::span<const char> area = tag_buffer(record);
  const std::size_t room = area.size() - std::min<std::size_t>(area.size(), 2);
  std::vector<std::string> strings;
  for (const std::string_view text : TextList(area.first(room), record.tags_count)) {
    strings.push_back(convert_greek(text, conversion, room + 1));
  }
  return strings;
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
  if (tags_of(record).empty()) {
    record.tags_count = 0;
    return true;
  }
  const std::vector<std::string> strings = converted_tags(record, conversion);
  TextListWriter area(tag_buffer(record));
  for (const std::string& text : strings) {
    if (!text.empty() && !area.append(text)) break;
  }
  record.tags_count = area.count();
  return !strings.empty();
}

}  // namespace radida
