// The language of conditions on comment fields and tagged fields; see docs/constraints.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radida::engine {

/// The fields that a rule is about.
enum class FieldReach : std::uint8_t { Key, OtherKeys, AnyKey };

enum class ValueTest : std::uint8_t {
  Mention,   ///< no operator: the key's text occurs anywhere
  Presence,  ///< no operator, and the key is quoted: a field has that very key
  Exact,
  Substring,
  Word,
  Number,
};

struct FieldRule {
  std::string key;  ///< of a tagged field: "$:nn"
  bool on_tags = false;
  FieldReach reach = FieldReach::Key;
  bool failure_rejects = false;  ///< one field that fails the test rejects the spectrum
  bool success_accepts = false;  ///< one field that passes the test meets the rule
  bool optional = false;         ///< a spectrum without such a field meets the rule

  ValueTest test = ValueTest::Mention;
  bool negated = false;
  std::string value;
  /// Of a Number. Neither bound belongs to the range.
  double low = 0.0;
  double high = 0.0;

  bool is_key_alone() const { return test == ValueTest::Mention || test == ValueTest::Presence; }
};

/// Nothing when the text has a syntax error.
std::optional<std::vector<FieldRule>> parse_field_constraints(std::string_view text);

}  // namespace radida::engine
