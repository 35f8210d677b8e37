// Testing comment fields and tagged fields against a host's rules.
#include "engine/constraints/field_constraints.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/tags.h"
#include "storage/spectrum/text_list.h"

namespace radida::engine {
namespace {

// Decides whether one spectrum meets all the parsed rules. met_by sends a rule either to the
// comment or to the tagged fields. Both checks cut their source into fields and hand these in
// order to a RuleTrial, which keeps the result of the last field tested and tells when no later
// one can change it. Rules on a mere mention bypass the trial and search the source directly, and
// an empty source is answered from the rule's flags alone.
bool is_word_character(char c) { return is_alphanumeric(c) || c == '_'; }

bool contains_word(std::string_view text, std::string_view word) {
  // "ESI" is found in "nano-ESI+", where '-' and '+' are no word characters, but not in "ESI2". A
  // failed match moves on by one character, so a later occurrence can still count.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    const bool starts_word = at == 0 || !is_word_character(text[at - 1]);
    if (starts_word && starts_with_ignoring_case(text.substr(at), word) &&
        !is_word_character(char_at(text, at + word.size()))) {
      return true;
    }
  }
  return false;
}

bool passes_test(const FieldRule& rule, std::string_view value) {
  switch (rule.test) {
    case ValueTest::Exact:
      return equals_ignoring_case(value, rule.value);
    case ValueTest::Substring:
      return find_ignoring_case(value, rule.value) != kNotFound;
    case ValueTest::Word:
      return contains_word(value, rule.value);
    case ValueTest::Number: {
      const std::optional<double> number = take_double(value);
      // Both comparisons are strict because the parser has already moved the bounds outwards where
      // the limit itself belongs to the range. A value that yields no number fails.
      return number && rule.low < *number && *number < rule.high;
    }
    default:
      return true;
  }
}

/// Follows one rule through the fields of one spectrum.
class RuleTrial {
 public:
  // If no field is ever tested, this first value is the answer, so only an optional rule is met by
  // a spectrum without such a field.
  explicit RuleTrial(const FieldRule& rule) : rule_(rule), met_(rule.optional) {}

  bool decided() const { return decided_; }
  bool met() const { return met_; }

  void add_field(bool has_key, std::string_view value) {
    // A prefix "^" on a quoted key without an operator forbids that key. Fields with other keys
    // are recorded as passed below, and the first one that bears the key rejects the spectrum.
    if (has_key && rule_.is_key_alone() && rule_.failure_rejects) {
      record(false);
    } else if (rule_.reach == FieldReach::AnyKey || has_key == (rule_.reach == FieldReach::Key)) {
      record(passes_test(rule_, value) != rule_.negated);
    }
  }

 private:
  void record(bool passed) {
    // Overwriting the earlier result is right because a result that must stand also sets decided_,
    // and the callers then stop.
    met_ = passed;
    decided_ = passed ? rule_.success_accepts : rule_.failure_rejects;
  }

  const FieldRule& rule_;
  bool met_;
  bool decided_ = false;
};

/// Removes "=value" from the front of `text`. Blanks inside quotes or parentheses do not end it.
std::string_view take_value(std::string_view& text) {
  if (!consume(text, "=")) return {};
  if (consume(text, "\"")) {
    // A quote that ends the text has no blank after it, so the search for a quote and a blank
    // would miss it. Inner quotes stay: ="a"b" c gives a"b. Without a closing quote the rest of
    // the text is the value.
    const std::size_t last_quote = text.ends_with('"') ? text.size() - 1 : text.size();
    const std::string_view value = text.substr(0, std::min(text.find("\" "), last_quote));
    text = drop(text, value.size() + 1);
    return value;
  }
  int depth = 0;
  return take_while(text, [&depth](char c) {
    if (c == '(') ++depth;
    // A stray ')' leaves the depth at 0, so that the next blank still ends the value.
    if (c == ')' && depth > 0) --depth;
    return c != ' ' || depth > 0;
  });
}

bool ends_comment_key(char c) { return c == '=' || c == ' ' || c == '\0'; }

bool check_comment_fields(const FieldRule& rule, std::string_view comment) {
  if (comment.empty()) return rule.optional || (rule.is_key_alone() && rule.failure_rejects);
  if (rule.test == ValueTest::Mention) {
    return (find_ignoring_case(comment, rule.key) != kNotFound) == (rule.reach == FieldReach::Key);
  }
  RuleTrial trial(rule);
  while (!trial.decided()) {
    take_while(comment, [](char c) { return c == ' '; });
    if (comment.empty()) break;
    // The rule's key may hold blanks, so it is tried before the word is cut out.
    const bool has_key = rule.reach != FieldReach::AnyKey &&
                         starts_with_ignoring_case(comment, rule.key) &&
                         ends_comment_key(char_at(comment, rule.key.size()));
    // The whole key goes first, since the next line would stop at a blank inside it. After a match
    // that line takes nothing.
    if (has_key) comment.remove_prefix(rule.key.size());
    take_while(comment, [](char c) { return !ends_comment_key(c); });
    trial.add_field(has_key, take_value(comment));
  }
  return trial.met();
}

bool looks_tagged(std::string_view text) {
  return text.starts_with("$:") && byte_value(char_at(text, 2)) > ' ' &&
         byte_value(char_at(text, 3)) > ' ';
}

bool check_tag_fields(const FieldRule& rule, const TextList& tags) {
  const auto has_key = [&](std::string_view field) { return field.starts_with(rule.key); };
  if (tags.empty())
    return rule.optional || (rule.test == ValueTest::Mention && rule.failure_rejects);
  if (rule.test == ValueTest::Mention) {
    return std::ranges::any_of(tags, has_key) == (rule.reach == FieldReach::Key);
  }
  // The stored value is trimmed unless the rule's own value holds a blank, which then has to match
  // the value as stored.
  const bool blanks_matter = contains(rule.value, ' ');
  RuleTrial trial(rule);
  for (const std::string_view field : tags) {
    if (trial.decided()) break;
    // The list can also hold strings without a tag code, and these must not be tested as fields of
    // another key.
    if (!looks_tagged(field)) continue;
    trial.add_field(has_key(field), blanks_matter ? tag_value(field) : trim(tag_value(field)));
  }
  return trial.met();
}

}  // namespace

FieldConstraints::FieldConstraints(std::string_view text)
    : rules_(parse_field_constraints(text).value_or(std::vector<FieldRule>())) {}

bool FieldConstraints::concern_tags() const {
  return std::ranges::any_of(rules_, &FieldRule::on_tags);
}

bool FieldConstraints::met_by(const SpectrumRecord& spectrum) const {
  // Without rules this is true, so an empty text or one with a syntax error lets all spectra pass.
  return std::ranges::all_of(rules_, [&](const FieldRule& rule) {
    return rule.on_tags ? check_tag_fields(rule, tags_of(spectrum))
                        : check_comment_fields(rule, field_text(spectrum.comment));
  });
}

}  // namespace radida::engine
