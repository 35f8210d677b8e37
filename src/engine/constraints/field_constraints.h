// Testing the key=value words of a comment, and the tagged fields, against a host's rules.
#pragma once

#include <string_view>
#include <vector>

#include "engine/constraints/field_rule.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

class FieldConstraints {
 public:
  FieldConstraints() = default;
  /// A text with a syntax error gives no rules.
  explicit FieldConstraints(std::string_view text);

  bool empty() const { return rules_.empty(); }
  bool concern_tags() const;
  bool met_by(const SpectrumRecord& spectrum) const;

 private:
  std::vector<FieldRule> rules_;
};

}  // namespace radida::engine
