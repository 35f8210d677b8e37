// Constraints on a compound's names.
#include "engine/constraints/name_expression.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "storage/spectrum/names/compound_name.h"
#include "storage/spectrum/text_list.h"

namespace radida::engine {
namespace {

// Compiles the name field of a constraint block into terms and tests a spectrum's names against
// them. A field holds either text, with or without operators, or a count byte followed by marked
// terms; its first byte tells which. compile_in_place turns the first form into the second, which
// literal reads back. In matching, one name must satisfy all required and excluded terms by
// itself, while a veto found in any name rejects the spectrum.
constexpr std::size_t kMaxTerms = 8;
constexpr std::string_view kAnd = "&&";
constexpr std::string_view kNot = "!!";

bool is_term_count(char first) { return first > 0 && byte_value(first) <= kMaxTerms; }

std::size_t next_operator(std::string_view text) {
  // A failed search gives the largest possible position, so the minimum is the nearer operator, or
  // kNotFound if there is neither.
  return std::min(text.find(kAnd), text.find(kNot));
}

bool has_operators(std::string_view text) {
  // The order matters: once an operator has been found, the text is not empty and front() may be
  // read.
  return next_operator(text) != kNotFound && !is_term_count(text.front());
}

}  // namespace

NameExpression NameExpression::literal(std::span<const char> field) {
  NameExpression expression;
  const std::string_view text = field_text(field);
  if (text.empty()) return expression;
  if (!is_term_count(text.front())) {
    expression.terms_.push_back({Role::Required, std::string(text)});
    return expression;
  }
  // The list is taken from the field itself, because `text` ends at the first NUL and so holds no
  // more than the first term.
  std::string_view list(field.data() + 1, field.size() - 1);
  for (int unread = byte_value(text.front()); unread > 0; --unread) {
    const std::string_view term = field_text(list);
    list = drop(list, term.size() + 1);
    const auto mark = static_cast<Role>(char_at(term, 0));
    const bool marked = mark == Role::Excluded || mark == Role::Veto;
    expression.terms_.push_back(
        {marked ? mark : Role::Required, std::string(drop(term, marked ? 1 : 0))});
  }
  return expression;
}

std::optional<NameExpression> NameExpression::compile_name_expression(std::span<const char> field) {
  std::string_view text = field_text(field);
  if (!has_operators(text)) return literal(field);

  NameExpression expression;
  Role role = Role::Required;
  bool after_and = false;  // the last operator was "&&", and no fragment has come since
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, next_operator(text));
    text.remove_prefix(piece.size());
    if (const std::string_view fragment = trim(piece); !fragment.empty()) {
      expression.terms_.push_back({role, std::string(fragment)});
      after_and = false;
    }
    if (consume(text, kNot)) {
      // In "A && !! B" only a blank lies between the operators, so after_and still holds and B is
      // Excluded. In "A !! B" the fragment A has cleared it, and B is a Veto.
      role = after_and ? Role::Excluded : Role::Veto;
      after_and = false;
    } else if (consume(text, kAnd)) {
      role = Role::Required;
      after_and = true;
    }
  }
  if (expression.terms_.size() > kMaxTerms) return std::nullopt;
  return expression;
}

void NameExpression::compile_in_place(std::span<char> field) {
  // A field that is already compiled begins with its count and is left alone, so a second call
  // changes nothing.
  if (!has_operators(field_text(field))) return;
  std::optional<NameExpression> expression = compile_name_expression(field);
  if (!expression) return;
  std::vector<Term>& terms = expression->terms_;
  std::ranges::stable_partition(terms, [](const Term& term) { return term.role == Role::Veto; });

  // "A && !! B" becomes the bytes 2, 'A', 0, 1, 'B', 0: the count, then the terms, where only B
  // has a mark.
  std::string list(1, static_cast<char>(terms.size()));
  for (const Term& term : terms) {
    if (term.role != Role::Required) list += static_cast<char>(term.role);
    list.append(term.text).push_back('\0');
  }
  if (list.size() <= field.size()) std::ranges::copy(list, field.begin());
}

bool NameExpression::match_name_constraint(const SpectrumRecord& spectrum) const {
  if (empty()) return true;
  const bool can_veto = std::ranges::find(terms_, Role::Veto, &Term::role) != terms_.end();
  Verdict verdict = match_text_terms(field_text(spectrum.name));
  for (const std::string_view synonym : tags_of(spectrum)) {
    // A name that meets the terms ends the search only if no veto exists, for a later synonym
    // might still hold the vetoed fragment.
    if (verdict == Verdict::Vetoed || (verdict == Verdict::Met && !can_veto)) break;
    // Relies on the order Failed, Met, Vetoed in the enumeration: a later failure cannot undo a
    // match, and a veto outranks both.
    verdict = std::max(verdict, match_text_terms(synonym));
  }
  return verdict == Verdict::Met;
}

NameExpression::Verdict NameExpression::match_text_terms(std::string_view stored_name) const {
  std::array<char, kNameCapacity> field;
  copy_bounded(field, stored_name);
  const std::span letters = std::span(field).first(expand_compound_name(field));
  std::ranges::transform(letters, letters.begin(), to_upper);
  const std::string_view name(letters.data(), letters.size());

  Verdict verdict = Verdict::Met;
  for (const Term& term : terms_) {
    const bool occurs = contains(name, term.text);
    if (occurs && term.role == Role::Veto) return Verdict::Vetoed;
    // No early exit here, since a later term may turn the failure into a veto.
    if (occurs != (term.role == Role::Required)) verdict = Verdict::Failed;
  }
  return verdict;
}

}  // namespace radida::engine
