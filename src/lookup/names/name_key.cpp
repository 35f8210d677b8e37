// Name keys: the form in which compound names are sorted.
#include "lookup/names/name_key.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace radida::lookup {
namespace {

// Builds the upper-case key under which a compound name is sorted. make_name_key spells out Greek
// codes, cuts off a suffix and an annotation, and takes up to two parts from the remaining stem:
// its letters and digits, and its letters from the first significant word on. The requested form
// decides which parts are used and in what order, and blanks fill the key up to its width.
constexpr std::array<std::string_view, 29> kPrefixes = {
    "dl",  "cis", "trans", "syn",  "anti",    "gem",   "tert", "sec",  "meso",  "tri",
    "iso", "di",  "exo",   "endo", "tetra",   "as",    "sym",  "meta", "ortho", "para",
    "bi",  "bis", "homo",  "nor",  "erythro", "threo", "myo",  "lyxo", "muco"};

constexpr std::array<std::string_view, 3> kSuffixes = {" (Related)", " (Salt/Mix)", " (CAS)"};

std::string_view strip_name_suffix(std::string_view name) {
  const std::string_view trimmed = trim_right(name);
  for (const std::string_view suffix : kSuffixes) {
    // The size test keeps a name that consists of nothing but the suffix. Only one suffix is
    // removed, together with the blanks before it.
    if (trimmed.size() > suffix.size() && trimmed.ends_with(suffix)) {
      const std::string_view stem = trimmed.substr(0, trimmed.size() - suffix.size());
      return stem.substr(0, stem.find_last_not_of(' ') + 1);
    }
  }
  return name;
}

/// Such as "[M+H]+" or "[M-2H]2- 35V".
bool begins_with_ion(std::string_view text) {
  const std::size_t bracket = text.find(']');
  if (bracket == kNotFound) return false;
  text.remove_prefix(bracket + 1);
  take_while(text, is_digit);
  // What stands before the bracket is not checked. In "[M-2H]2- 35V" the 2 is skipped, the minus
  // is the charge, and the blank after it ends the ion.
  return (consume(text, "+") || consume(text, "-")) && (text.empty() || contains(" .,", text[0]));
}

std::string_view strip_annotation(std::string_view name) {
  constexpr std::string_view kOpening = "  [";
  // Starting at 1 keeps a name that begins with the opening from being cut to nothing. An opening
  // that starts no known annotation is passed over and the next one tried.
  for (auto at = name.find(kOpening, 1); at != kNotFound; at = name.find(kOpening, at + 1)) {
    const std::string_view annotation = name.substr(at + 2);
    if (annotation == "[in-source]" || begins_with_ion(annotation)) return name.substr(0, at);
  }
  return name;
}

std::string upper_case_selection(std::string_view text, bool (*wanted)(char), std::size_t limit) {
  std::string key;
  for (const char c : text) {
    if (wanted(c) && key.size() < limit) key += to_upper(c);
  }
  return key;
}

bool is_prefix_word(std::string_view word, bool xi_is_greek) {
  const auto is_word = [&](std::string_view other) { return equals_ignoring_case(word, other); };
  const auto is_letter_name = [&](const GreekLetter& letter) {
    // The table's words have one extra character at each end, which is dropped for the comparison.
    return is_word(letter.word.substr(1, letter.word.size() - 2));
  };
  return std::ranges::any_of(kPrefixes, is_word) ||
         std::ranges::any_of(kGreekLetters, is_letter_name) || (xi_is_greek && is_word("xi"));
}

/// The name from its first word that is no prefix, Greek letter or locant. A name that has no such
/// word keeps what follows its last prefix, or else that prefix.
std::string_view skip_name_prefixes(std::string_view name, bool xi_is_greek) {
  std::string_view from_last_prefix;
  std::string_view after_last_prefix;
  for (std::string_view rest = name;;) {
    take_while(rest, [](char c) { return !is_letter(c); });
    const std::string_view from_word = rest;
    const std::string_view word = take_while(rest, is_letter);
    if (word.empty()) break;
    if (word.size() == 1) {
      // A lone letter counts as a locant. The first one marks a place to fall back on, but only
      // until a prefix is met.
      if (from_last_prefix.empty() && after_last_prefix.empty()) after_last_prefix = from_word;
    } else if (is_prefix_word(word, xi_is_greek)) {
      from_last_prefix = from_word;
      after_last_prefix = rest;
    } else {
      return from_word;
    }
  }
  // "cis-D" gives "-D", while "D-cis" has no letter after its last prefix and gives "cis". A name
  // without letters, such as "123", gives an empty view.
  return std::ranges::any_of(after_last_prefix, is_letter) ? after_last_prefix : from_last_prefix;
}

std::string name_key_letters(std::string_view name, bool long_key) {
  return upper_case_selection(skip_name_prefixes(name, long_key), is_letter,
                              name_key_length(long_key));
}

NameKey padded(std::string key, std::size_t width) {
  const std::size_t length = key.size();
  key.resize(width, ' ');
  return {std::move(key), length};
}

/// The letters always fit; the alphanumeric part gives way.
NameKey joined_key(std::string_view name, const std::string& letters, std::size_t capacity) {
  const std::string alphanumeric = upper_case_selection(name, is_alphanumeric, capacity);
  // Without room for a blank and at least one alphanumeric character, the text is still filled to
  // the capacity, but the length 0 marks it as no key.
  if (alphanumeric.empty() || letters.size() + 1 >= capacity) {
    return {padded(alphanumeric, capacity).text, 0};
  }
  // With a capacity of 14, "cis-2-Butene" keeps 14 - 6 - 1 = 7 characters of its first part:
  // "CIS2BUT BUTENE".
  return padded(alphanumeric.substr(0, capacity - letters.size() - 1) + ' ' + letters, capacity);
}

}  // namespace

NameKey make_name_key(std::string_view name, const NameKeyOptions& options, std::size_t capacity,
                      std::size_t name_capacity) {
  // The stem is a view into this string, which must therefore live until the key is built.
  const std::string spelt_out = greek_codes_to_words(name, name_capacity);
  // The suffix has to go first: "[in-source]" is recognised only at the very end of the name.
  const std::string_view stem =
      strip_annotation(options.keep_suffix ? spelt_out : strip_name_suffix(spelt_out));

  const bool marked = options.refuse_tags && contains("!\"#$%&", char_at(stem, 0));
  // A zero capacity must stop here, as capacity - 1 would wrap around below. The size test
  // protects the access to stem[1].
  if (capacity == 0 || (marked && (stem.size() == 1 || contains(":=", stem[1])))) return {};

  const std::string letters = marked ? "" : name_key_letters(stem, options.long_key);
  if (options.form == NameKeyForm::AlphanumericThenLetters) {
    return joined_key(stem, letters, capacity);
  }
  const std::size_t limit = name_key_length(options.long_key);
  const std::size_t width = std::min(limit, capacity - 1);
  const std::string alphanumeric = upper_case_selection(stem, is_alphanumeric, limit);
  if (options.form == NameKeyForm::Alphanumeric) return padded(alphanumeric, width);
  if (letters.empty()) return {};

  // The second part is added only if at least one character of it fits after the blank. With the
  // limit 18, "2-Methylbutene" gives "METHYLBUTENE 2METH".
  const bool both = options.form == NameKeyForm::LettersThenAlphanumeric &&
                    letters.size() + 1 < limit && alphanumeric != letters;
  return padded(both ? (letters + ' ' + alphanumeric).substr(0, limit) : letters, width);
}

}  // namespace radida::lookup
