// Parsing conditions on comment fields and tagged fields.
#include "engine/constraints/field_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/tags.h"

namespace radida::engine {
namespace {

// Turns a host's text into a list of rules, reading from left to right without going back.
// take_rule reads an optional prefix, a key, an optional "?", an operator and a value, and the
// helpers remove what they read from the front of the shared view. The value's form settles the
// kind of test, and set_reach then turns prefix and negation into the flags that steer the
// matching. The first syntax error discards the whole list.
enum class Prefix : std::uint8_t { None, Every, Some };
enum class Operator : std::uint8_t { Equal, Contains, HasWord, Less, AtMost, Greater, AtLeast };

/// An operator stands before those that it begins with.
constexpr std::pair<std::string_view, Operator> kOperators[] = {
    {"==", Operator::Contains}, {"<=", Operator::AtMost}, {">=", Operator::AtLeast},
    {"=", Operator::Equal},     {"<", Operator::Less},    {">", Operator::Greater},
    {":", Operator::HasWord},
};

constexpr double kUnbounded = std::numeric_limits<double>::max() / 8;

// A key that holds one of these characters must be quoted. Unquoted, $:21 would be read as the key
// "$", the operator ":" and the value "21".
bool ends_key(char c) { return is_space(c) || contains("=<>:?", c); }

/// `text` begins with a quote. The closing one is the first before the end or a `follower`.
template <typename Predicate>
std::optional<std::string_view> take_quoted(std::string_view& text, Predicate follower) {
  for (std::size_t end = text.find('"', 1); end != kNotFound; end = text.find('"', end + 1)) {
    // A quote followed by anything else belongs to the content: with blanks as followers, "a"b"
    // gives a"b.
    if (end + 1 < text.size() && !follower(text[end + 1])) continue;
    const std::string_view quoted = text.substr(1, end - 1);
    text.remove_prefix(end + 1);
    return quoted;
  }
  return std::nullopt;
}

Prefix take_prefix(std::string_view& text) {
  if (consume(text, "^")) return Prefix::Every;
  return consume(text, "~") ? Prefix::Some : Prefix::None;
}

std::optional<Operator> take_operator(std::string_view& text) {
  for (const auto& [spelling, relation] : kOperators) {
    if (consume(text, spelling)) return relation;
  }
  return std::nullopt;
}

/// How far a number may be off and still count as equal: two roundings.
double rounding_margin(double number) {
  using Limits = std::numeric_limits<double>;
  // A margin in proportion to the number would vanish at 0, so 0 gets a tiny fixed one.
  return number == 0.0 ? 8 * Limits::min() : std::abs(number) * 2 * Limits::epsilon();
}

/// Takes `word` for a number, or for two that a colon joins.
bool set_number_range(FieldRule& rule, Operator relation, std::string_view word) {
  const std::optional<double> first = take_double(word);
  const bool is_range = consume(word, ":");
  const std::optional<double> second = is_range ? take_double(word) : first;
  // Text left over means that the word is no number, as in "70eV". The rule is still untouched
  // here, which lets take_value fall back on a text test.
  if (!first || !second || !word.empty()) return false;

  const auto [least, most] = std::minmax(*first, *second);
  rule.test = ValueTest::Number;
  // As the bounds are exclusive, moving one outwards takes the limit in and moving it inwards
  // keeps it out: "=70" accepts 70, ">70" does not. The ends may come in either order, so "=70:50"
  // is the range from 50 to 70.
  rule.low = least + (relation == Operator::Greater ? 1 : -1) * rounding_margin(least);
  rule.high = most + (relation == Operator::Less ? -1 : 1) * rounding_margin(most);
  if (relation == Operator::Less || relation == Operator::AtMost) rule.low = -kUnbounded;
  if (relation == Operator::Greater || relation == Operator::AtLeast) {
    // After ">" or ">=" a range keeps its upper end, which is itself excluded: ">50:70" accepts 60
    // but not 70.
    rule.high = is_range ? most : kUnbounded;
  }
  return true;
}

bool take_quoted_value(FieldRule& rule, Operator relation, std::string_view& text) {
  const std::optional<std::string_view> value = take_quoted(text, is_space);
  if (!value) return false;
  rule.value = *value;
  switch (relation) {
    case Operator::Equal:
      rule.test = ValueTest::Exact;
      return true;
    case Operator::Contains:
      rule.test = ValueTest::Substring;
      // Only an exact test may have an empty value, since any text contains the empty one.
      return !value->empty();
    case Operator::HasWord:
      rule.test = ValueTest::Word;
      return !value->empty() && !contains(*value, '"');
    default:
      // Quoted text is never read as a number, so "<", "<=", ">" and ">=" before a quote are
      // syntax errors.
      return false;
  }
}

bool take_value(FieldRule& rule, Operator relation, std::string_view& text) {
  text = trim_left(text);
  rule.negated = consume(text, "^");
  text = trim_left(text);
  if (text.starts_with('"')) return take_quoted_value(rule, relation, text);

  rule.value = take_while(text, [](char c) { return !is_space(c); });
  if (rule.value.empty()) return false;
  rule.test = relation == Operator::HasWord ? ValueTest::Word : ValueTest::Substring;
  if (relation == Operator::Contains || relation == Operator::HasWord) return true;
  // An unquoted word after "=" that is no number stays the substring test set above. The four
  // order operators have no such fallback and fail.
  return set_number_range(rule, relation, rule.value) || relation == Operator::Equal;
}

/// A key such as "$Charge" or "$:21" names a tagged field. Any other is sought in the comment.
void set_key(FieldRule& rule, std::string_view key) {
  constexpr std::size_t kMaxTagKeyLength = 31;
  rule.key = key;
  if (!key.starts_with('$') || key.size() > kMaxTagKeyLength) return;
  // The length is compared first, so that the characters are there to be read. A "$" word that is
  // neither a code nor a known keyword remains a key of the comment.
  if (key.size() == kTagCodeLength && key[1] == ':' && is_digit(key[2]) && is_digit(key[3])) {
    rule.on_tags = true;
  } else if (const std::optional<Tag> tag = tag_of_keyword(key)) {
    rule.key = tagged_field(*tag);
    rule.on_tags = true;
  }
}

void set_reach(FieldRule& rule, Prefix prefix, FieldReach reach) {
  rule.reach = reach;
  // Needs `negated` and `test` in their final state, so it must run after take_value. Without a
  // prefix a negated rule sets both flags, and the first field with the key decides.
  rule.failure_rejects = prefix == Prefix::Every || rule.negated;
  rule.success_accepts = prefix == Prefix::None || (prefix == Prefix::Some && !rule.is_key_alone());
}

std::optional<FieldRule> take_rule(std::string_view& text) {
  const Prefix prefix = take_prefix(text);
  const bool prefixed = prefix != Prefix::None;
  text = trim_left(text);
  const bool quoted = text.starts_with('"');
  const std::optional<std::string_view> key =
      quoted ? take_quoted(text, ends_key) : take_while(text, [](char c) { return !ends_key(c); });
  if (!key) return std::nullopt;

  FieldRule rule;
  set_key(rule, *key);
  rule.optional = consume(text, "?");
  text = trim_left(text);
  const std::optional<Operator> relation = take_operator(text);
  // "?" speaks of the field's absence, which makes sense only for a test of one key's value.
  if (rule.optional && (prefixed || !relation)) return std::nullopt;
  // An empty key means any key and needs both prefix and operator, as in ^="x". This also ensures
  // that an accepted rule has consumed some text, so the caller's loop ends.
  if (key->empty() && !(prefixed && relation)) return std::nullopt;
  rule.test = quoted ? ValueTest::Presence : ValueTest::Mention;
  if (relation && !take_value(rule, *relation, text)) return std::nullopt;

  // Unquoted, all="x" works like ^="x", and some<5 like ~<5. In quotes the two words are ordinary
  // keys.
  if (relation && !prefixed && !quoted && (key == "all" || key == "some")) {
    set_reach(rule, key == "all" ? Prefix::Every : Prefix::Some, FieldReach::AnyKey);
  } else if (prefixed) {
    set_reach(rule, prefix, key->empty() ? FieldReach::AnyKey : FieldReach::OtherKeys);
  } else {
    set_reach(rule, prefix, FieldReach::Key);
  }
  return rule;
}

}  // namespace

std::optional<std::vector<FieldRule>> parse_field_constraints(std::string_view text) {
  std::vector<FieldRule> rules;
  for (text = trim_left(text); !text.empty(); text = trim_left(text)) {
    std::optional<FieldRule> rule = take_rule(text);
    if (!rule) return std::nullopt;
    rules.push_back(std::move(*rule));
  }
  return rules;
}

}  // namespace radida::engine
