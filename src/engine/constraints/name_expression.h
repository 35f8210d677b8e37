// Constraints on a compound's names.
//
//   A && B      one name holds both fragments
//   A && !! B   one name holds A and does not hold B
//   A !! B      one name holds A, and no name holds B
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/spectrum/record.h"

namespace radida::engine {

/// Names are compared in upper case, and fragments as they are given.
class NameExpression {
 public:
  /// Every spectrum meets it.
  NameExpression() = default;

  /// From the name field of a constraint block. Nothing when it has too many fragments.
  static std::optional<NameExpression> compile_name_expression(std::span<const char> field);

  /// The same without operators: the field is one fragment, unless the host has filled it with a
  /// count from 1 to 8 and that many NUL-terminated terms.
  static NameExpression literal(std::span<const char> field);

  /// Writes an expression with operators back into its field, as the count and the terms that
  /// literal() reads, the vetoes first. Any other text stays, as does one that would outgrow it.
  static void compile_in_place(std::span<char> field);

  bool empty() const { return terms_.empty(); }

  /// Looks at the name and at each string of the tag area.
  bool match_name_constraint(const SpectrumRecord& spectrum) const;

 private:
  /// The values are the bytes that mark a term in a host's list.
  enum class Role : char { Required = 0, Excluded = 1, Veto = 2 };
  enum class Verdict : std::uint8_t { Failed, Met, Vetoed };

  struct Term {
    Role role;
    std::string text;
  };

  Verdict match_text_terms(std::string_view stored_name) const;

  std::vector<Term> terms_;
};

}  // namespace radida::engine
