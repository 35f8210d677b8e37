// Stored compound names and their expansion.
#include "storage/spectrum/names/compound_name.h"

#include <array>

#include "base/text.h"
#include "storage/spectrum/names/name_list.h"

namespace radida {
namespace {

constexpr unsigned kFirstFragmentCode = 0x80;
constexpr std::array<std::string_view, 128> kFragments{
#include "storage/spectrum/names/name_fragments.inc"
};

constexpr std::size_t kMaxExpandedLength = 711;

/// A letter that must stay in lower case is stored as its ASCII value minus this.
constexpr char kLowerCaseCodeOffset = 96;
bool is_lower_case_code(char c) { return byte_value(c) < 30; }
bool is_fragment_code(char c) { return byte_value(c) >= kFirstFragmentCode; }

struct Expansion {
  std::string text;
  bool has_word_fragment = false;
};

Expansion expand_fragments(std::string_view stored, std::size_t capacity) {
  Expansion expansion;
  std::string& text = expansion.text;
  for (const char c : stored) {
    const std::string_view piece = is_fragment_code(c) ? name_fragment(c) : std::string_view(&c, 1);
    if (text.size() + 1 >= capacity || text.size() + piece.size() > kMaxExpandedLength) break;
    text += piece;
    if (is_fragment_code(c) && !piece.starts_with('.')) expansion.has_word_fragment = true;
  }
  return expansion;
}

/// Of a prefix such as "cis" or "tert" that is a word of its own at the start of `text`, or 0.
std::size_t prefix_length(std::string_view text) {
  static constexpr std::array<std::string_view, 15> kPrefixes{
      "dl",   "cis", "trans", "syn", "anti", "gem",  "tert", "sec",
      "meso", "tri", "iso",   "di",  "exo",  "endo", "tetra"};
  for (const std::string_view prefix : kPrefixes) {
    if (text.starts_with(prefix)) {
      return is_letter(char_at(text, prefix.size())) ? 0 : prefix.size();
    }
  }
  return 0;
}

/// Where the first word of two or more letters begins, prefixes and dotted words aside.
std::size_t first_word(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    i += prefix_length(name.substr(i));
    const char c = char_at(name, i);
    if (is_letter(c) && is_letter(char_at(name, i + 1))) return i;
    if (c == '.') i = name.find('.', i + 1);
    if (i == kNotFound || is_lower_case_code(c) || is_fragment_code(c)) break;
  }
  return kNotFound;
}

/// Whether name[i] is a single letter such as the h of "1h-indole" or the e of "(e)-".
bool is_locant(std::string_view name, std::size_t i) {
  const char next = char_at(name, i + 1);
  if (is_letter(name[i - 1]) || name[i - 1] == '[') return false;
  if (contains("dl", name[i])) return next == '-';
  return contains("hezonsr", name[i]) && !is_letter(next) && next != '\0';
}

/// Whether name[i] begins the word "as" or "ar".
bool is_axial_descriptor(std::string_view name, std::size_t i) {
  return name[i] == 'a' && contains("sr", char_at(name, i + 1)) && !is_letter(name[i - 1]) &&
         !is_letter(char_at(name, i + 2));
}

}  // namespace

std::string_view name_fragment(char code) {
  return kFragments[byte_value(code) % kFirstFragmentCode];
}

void capitalize_name(std::span<char> name) {
  const std::string_view text = field_text(name);
  if (const std::size_t i = first_word(text); i != kNotFound) name[i] = to_upper(name[i]);
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (is_locant(text, i)) name[i] = to_upper(name[i]);
    if (is_axial_descriptor(text, i)) name[i + 1] = to_upper(name[i + 1]);
  }
}

std::string expanded_name(std::string_view stored, NameOptions options, std::size_t capacity) {
  using enum NameOption;
  if (options.has(Unchanged)) return std::string(stored);
  if (options.has(FirstNameOnly)) stored = stored.substr(0, stored.find(kNameSeparator));

  auto [text, has_word_fragment] = expand_fragments(stored, capacity);
  if (options.has_any({Readable, Capitalize}) &&
      (has_word_fragment || options.has(CapitalizeAlways))) {
    capitalize_name(text);
  }
  if (options.has_any({Readable, GreekCodes}) && contains(text, '.')) {
    text = greek_words_to_codes(text, LetterCase::Ignore);
  }
  for (char& c : text) {
    if (is_lower_case_code(c)) c = static_cast<char>(c + kLowerCaseCodeOffset);
  }
  cut_to_capacity(text, capacity);
  return std::move(text);
}

std::size_t expand_compound_name(std::span<char> field, NameOptions options) {
  if (!options.has(NameOption::Unchanged)) {
    copy_bounded(field, expanded_name(field_text(field), options, field.size()));
  }
  return field_text(field).size();
}

}  // namespace radida
