// Retention indexes as text.
#include "storage/spectrum/ri/ri_text.h"

#include <fmt/format.h>

#include <array>
#include <iterator>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/comment_fields.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

/// The reduced spellings of a type, each between blanks.
struct TypeKeywords {
  RiType type;
  std::string_view keywords;
};

constexpr std::array<TypeKeywords, 6> kKeywords{{
    {RiType::SemiStandardNonPolar, " s semi semistandardnonpolar semistdnp ssnp db5 "},
    {RiType::StandardNonPolar, " n nonpolar snp standard standardnonpolar stdnp db1 "},
    {RiType::StandardPolar, " p pol polar sp standardpolar stdp stdpolar "},
    {RiType::Any, " a all allcolumntypes any anycolumntype std "},
    {RiType::Unspecified, " u un uns unspecified user "},
    {RiType::Estimated, " ai aiest aiestimated i "},
}};

std::optional<RiType> type_of_keyword(std::string_view word) {
  // The blanks make this a match of whole words: "std" finds Any and not the start of "stdnp". An
  // empty key becomes two blanks, which no row contains.
  const std::string key = ' ' + reduce_keyword(word) + ' ';
  for (const auto& [type, keywords] : kKeywords) {
    if (contains(keywords, key)) return type;
  }
  return std::nullopt;
}

std::string_view last_word(std::string_view text) {
  text = trim_right(text);
  // If there is no blank, the search gives the largest std::size_t and adding 1 wraps to 0, so the
  // whole text is the word.
  return text.substr(text.find_last_of(" \t\n\v\f\r") + 1);
}

/// Removes all up to and including the '=' of the next keyword that is known.
std::optional<RiType> take_keyword(std::string_view& text) {
  // The text gets shorter each round, so the search starts from its beginning again. In "x=5
  // s=1234" the first round passes over "x=5" and the second finds "s".
  for (std::size_t equals = 0; (equals = text.find('=')) != kNotFound;) {
    const std::optional<RiType> type = type_of_keyword(last_word(text.substr(0, equals)));
    text = drop(text, equals + (type ? 1 : 2));
    if (type) return type;
  }
  return std::nullopt;
}

/// Value, deviation and count, any of which may be left out: "1290//3".
RetentionIndex take_values(std::string_view& text, RiType type) {
  std::array<double, 3> fields{};
  for (double& field : fields) {
    text = trim_left(text);
    const std::optional<Token<double>> number = parse_number_token(text);
    if (number) {
      field = number->value;
      text = trim_left(text.substr(number->text.size()));
    }
    // "1290//3" gives 1290, 0 and 3: the second round finds no number but a slash, so it goes on.
    // With neither, as at the "n" of "s=1234 n=1210", the rest is left for take_keyword().
    if (!consume(text, "/") && !number) break;
  }
  return {fields[0], fields[1], saturate<std::int32_t>(fields[2]), type};
}

/// The last value of at least 1 after `label`. The start of the text counts as a leading blank.
std::optional<double> last_value_after(std::string_view text, std::string_view label) {
  std::optional<double> last;
  const auto consider = [&last](std::string_view rest) {
    // A later mention below 1 does not displace an earlier one: "RI=1200 RI=0" gives 1200.
    if (const double value = leading_double(rest); value >= 1.0) last = value;
  };
  if (label.starts_with(' ') && starts_with_ignoring_case(text, label.substr(1))) {
    // One less than the label's size, as its leading blank is not in the text.
    consider(text.substr(label.size() - 1));
  }
  for (std::size_t found = 0; (found = find_ignoring_case(text, label)) != kNotFound;) {
    text.remove_prefix(found + label.size());
    consider(text);
  }
  return last;
}

void append_item(std::string& text, const RetentionIndex& index, RiNames names) {
  const std::string_view name = ri_type_name(index.type, names);
  if (name.empty()) return;
  const auto out = std::back_inserter(text);
  fmt::format_to(out, "{}{}={:.10g}", text.empty() ? "" : " ", name, index.value);
  // The deviation is written only with a count above 1, so a single measurement comes out as
  // "n=1210" and reads back with a deviation of 0.
  if (index.count > 1) fmt::format_to(out, "/{:.10g}/{}", index.deviation, index.count);
}

}  // namespace

std::optional<RetentionIndex> find_ri_in_text(std::string_view text) {
  // The labels are in order of preference, whatever their order in the text: "RI:1300 RI=1200"
  // gives 1200, because " RI=" is tried before " RI:".
  for (const std::string_view label : {"|RI:", " RI=", " RI:"}) {
    if (const auto value = last_value_after(field_text(text), label)) {
      return RetentionIndex{.value = *value};
    }
  }
  return std::nullopt;
}

std::size_t parse_ri_items(RiList& list, std::string_view text) {
  if (trim_left(text).empty()) return 0;
  while (const std::optional<RiType> type = take_keyword(text)) {
    list.add_item(take_values(text, *type));
  }
  return list.size();
}

std::size_t parse_ri_list_text(RiList& list, std::string_view text) {
  text = trim(text);
  if (const std::optional<Token<double>> number = parse_number_token_to(text)) {
    if (number->text != text) return 0;
    if (number->value >= 1.0) list.assign({.value = number->value});
  }
  // A text that is only a number has no '=', so nothing is added here and the result is the list's
  // size, 1 after assign().
  return parse_ri_items(list, text);
}

std::string ri_block_to_text(const RiBlock& block) {
  std::string text;
  for (int slot = 0; slot < ri_slot_count(block); ++slot) {
    // The slots keep their order. A removal marker, with value 0 and count 1, comes out as "u=0".
    append_item(text, ri_slot_entry(block, slot), RiNames::Short);
  }
  return text;
}

std::string ri_list_to_text(const RiList& list, RiNames names) {
  std::string text;
  const std::size_t count = std::min<std::size_t>(list.size(), kRiSlots);
  for (const RetentionIndex& index : list.entries().first(count)) append_item(text, index, names);
  return text;
}

}  // namespace radida
