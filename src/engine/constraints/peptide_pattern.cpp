// Motifs that a peptide's sequence must contain or avoid.
#include "engine/constraints/peptide_pattern.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/text.h"

namespace radida::engine {
namespace {

// Compiles a text of motifs and tests sequences against them. The text is split into words; a word
// such as "a=[KR]" defines a lower-case letter, and any other word is a motif, whose defined
// letters are spelt out before it is parsed into residue sets, anchors and a negation. A motif
// sees only the definitions that stand before it. Matching slides each motif along the sequence,
// within its anchors, and demands that all motifs hold.
constexpr std::string_view kSeparators = " \t\r\n,;";
constexpr std::size_t kLetters = 26;

// Definitions can double a text many times over, so what they expand to is limited.
constexpr std::size_t kMaxPositions = 255;
constexpr std::size_t kMaxSetLetters = 255;
// A position is at its longest as "[^", 255 letters and "]", which makes 258 characters; the one
// extra position leaves room for anchors and negation.
constexpr std::size_t kMaxExpansion = (kMaxPositions + 1) * (kMaxSetLetters + 3);

/// By lower-case letter; empty when it is not defined.
using Definitions = std::array<std::string_view, kLetters>;

/// Appends `text` with its definitions spelt out. `open` has a bit for each that is being expanded.
PatternError expand(std::string_view text, const Definitions& definitions, std::uint32_t open,
                    std::string& expanded) {
  for (const char c : text) {
    // An undefined lower-case letter is copied as it is, which is how the anchors "n" and "c"
    // reach parse_motif.
    const std::string_view definition = is_lower(c) ? definitions.at(c - 'a') : "";
    if (definition.empty()) {
      if (expanded.size() == kMaxExpansion) return PatternError::TooLarge;
      expanded += c;
      continue;
    }
    const std::uint32_t bit = 1U << (c - 'a');
    // A definition that leads back to itself would never end: with "a=b" and "b=a", expanding "a"
    // meets "a" again while its bit is set. Repeats side by side, as in "aa", are fine because
    // each call gets its own `open`.
    if ((open & bit) != 0) return PatternError::Syntax;
    const PatternError error = expand(definition, definitions, open | bit, expanded);
    if (error != PatternError::None) return error;
  }
  return PatternError::None;
}

Result<ResidueSet, PatternError> take_position(std::string_view& text) {
  // An empty set, complemented, takes every residue.
  if (consume(text, "?")) return ResidueSet{.complement = true};
  const bool bracketed = consume(text, "[");
  ResidueSet set{.complement = consume(text, "^")};
  const std::string_view letters = bracketed ? text.substr(0, text.find(']')) : text.substr(0, 1);
  text.remove_prefix(letters.size());
  // A missing "]" makes `letters` the whole rest of the text, and the failed consume() then
  // reports it.
  if (letters.empty() || !std::ranges::all_of(letters, is_upper) ||
      (bracketed && !consume(text, "]"))) {
    return PatternError::Syntax;
  }
  if (letters.size() > kMaxSetLetters) return PatternError::TooLarge;
  for (const char letter : letters) set.letters |= 1U << (letter - 'A');
  return set;
}

Result<Motif, PatternError> parse_motif(std::string_view text) {
  Motif motif{.negated = consume(text, "^")};
  if (text.empty()) return PatternError::Syntax;
  // The pairs must be tried before the single letters, or "nc" would leave a "c" that
  // take_position refuses.
  if (consume(text, "nc") || consume(text, "cn")) {
    motif.at_n_terminus = motif.at_c_terminus = true;
  } else if (consume(text, "n") || consume(text, ".")) {
    motif.at_n_terminus = true;
  } else {
    motif.at_c_terminus = consume(text, "c");
  }
  if (text.ends_with('.')) {
    motif.at_c_terminus = true;
    text.remove_suffix(1);
  }
  while (!text.empty()) {
    const auto position = take_position(text);
    if (!position) return position.error();
    motif.positions.push_back(*position);
  }
  if (motif.positions.size() > kMaxPositions) return PatternError::TooLarge;
  return motif;
}

bool begins(const Motif& motif, std::string_view sequence) {
  return std::ranges::equal(motif.positions, sequence.substr(0, motif.positions.size()),
                            &ResidueSet::contains);
}

/// The sequence must be at least as long as the motif.
bool occurs(const Motif& motif, std::string_view sequence) {
  // With 8 residues and 2 positions the slack is 6, so a free motif starts at 0 to 6, one tied to
  // the N-terminus at 0 and one tied to the C-terminus at 6. Tied to both, the loop runs only if
  // the slack is 0, that is, if the lengths are equal. A longer motif would wrap the subtraction.
  const std::size_t slack = sequence.size() - motif.positions.size();
  const std::size_t last = motif.at_n_terminus ? 0 : slack;
  for (std::size_t start = motif.at_c_terminus ? slack : 0; start <= last; ++start) {
    if (begins(motif, sequence.substr(start))) return true;
  }
  return false;
}

}  // namespace

bool ResidueSet::contains(char residue) const {
  const bool listed = is_upper(residue) && (letters >> (residue - 'A') & 1U) != 0;
  // A character other than A to Z is never listed, so only a complemented set takes it.
  return listed != complement;
}

Result<PeptidePattern, PatternError> PeptidePattern::compile_peptide_pattern(
    std::string_view text) {
  PeptidePattern pattern;
  Definitions definitions{};
  for (const std::string_view word : split_tokens(text, kSeparators)) {
    if (is_lower(word.front()) && char_at(word, 1) == '=') {
      if (word.size() == 2) return PatternError::Syntax;
      // Kept unexpanded, so a definition may use a letter that is defined after it, provided both
      // come before the motif. The view points into `text`, which lasts for this call.
      definitions.at(word.front() - 'a') = word.substr(2);
      continue;
    }
    std::string expanded;
    const PatternError error = expand(word, definitions, 0, expanded);
    if (error != PatternError::None) return error;
    auto motif = parse_motif(expanded);
    if (!motif) return motif.error();
    pattern.motifs_.push_back(*std::move(motif));
  }
  return pattern;
}

bool PeptidePattern::matches(std::string_view sequence) const {
  return std::ranges::all_of(motifs_, [&](const Motif& motif) {
    return motif.positions.size() <= sequence.size() && occurs(motif, sequence) != motif.negated;
  });
}

}  // namespace radida::engine
