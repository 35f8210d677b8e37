// Constraints on a peptide's charge and sequence.
#include "engine/constraints/peptide_constraints.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/spectrum/tag_area.h"

namespace radida::engine {
namespace {

// Checks a spectrum against limits on charge, mobile protons and length, and against a sequence
// pattern. The peptide flags decide whether the sequence comes from the tagged fields or from the
// name; its modification marks are then stripped, and the bare residues are counted and matched.
// The sequence here is a view, so a Peptide must not outlive the text it was taken from.
struct Peptide {
  std::string_view sequence;  ///< with its modification marks
  std::int32_t charge;
};

/// "K.PEPTIDE.R" is PEPTIDE between the residues that flank it in its protein.
std::string_view without_flanks(std::string_view sequence) {
  const std::size_t first = sequence.find('.');
  const std::size_t last = sequence.rfind('.');
  // One dot, or none, makes both searches agree, and the text stays whole. In "K.PEPTIDE.R" the
  // dots are at 1 and 9, so the 7 characters from 2 on remain.
  return first == last ? sequence : sequence.substr(first + 1, last - first - 1);
}

std::optional<Peptide> peptide_of(const SpectrumRecord& spectrum) {
  const PeptideEvidence evidence = peptide_evidence(spectrum.peptide_flags);
  if (evidence == PeptideEvidence::Tags) {
    const std::optional<std::string_view> sequence = find_tag(spectrum, Tag::PeptideSequence);
    if (!sequence) return std::nullopt;
    return Peptide{*sequence, spectrum.charge};
  }
  std::string_view name = field_text(spectrum.name);
  if (name.empty()) return std::nullopt;
  constexpr std::uint8_t kNameHasMods = confirmed_peptide_flags(PeptideEvidence::Name);
  if ((spectrum.peptide_flags & kNameHasMods) == kNameHasMods)
    name = name.substr(0, name.find('_'));

  const std::string_view sequence = name.substr(0, name.rfind('/'));
  const std::int32_t named_charge = leading_int(drop(name, sequence.size() + 1));
  // The spectrum's own charge wins; the number behind the last slash, 2 in "PEPTIDE/2", serves
  // only when that is 0.
  return Peptide{without_flanks(sequence), spectrum.charge != 0 ? spectrum.charge : named_charge};
}

std::string without_marks(std::string_view sequence) {
  std::string residues;
  int depth = 0;
  for (const char c : sequence) {
    // Depth rises before the append and falls after it, so both brackets go too: "AC(x(1))K" gives
    // "ACK".
    if (c == '(') ++depth;
    if (depth == 0) residues += c;
    if (c == ')' && depth > 0) --depth;
  }
  return residues;
}

bool is_basic(char residue) { return contains("RKH", residue); }

}  // namespace

bool PeptideConstraints::check_peptide_constraints(const SpectrumRecord& spectrum) const {
  if (empty()) return true;
  if (spectrum.charge != 0 && !needs_sequence()) return charge.contains(spectrum.charge);

  const std::optional<Peptide> peptide = peptide_of(spectrum);
  if (!peptide || !charge.contains(peptide->charge)) return false;
  // A charge of 0 means that it is unknown, and mobile protons cannot be counted from it.
  if (peptide->charge == 0 && !mobile_protons.is_open()) return false;
  const std::string residues = without_marks(peptide->sequence);
  // Charge 2 on "PEPTIDEK", with one basic residue, leaves 1; the difference may be negative.
  return mobile_protons.contains(peptide->charge - std::ranges::count_if(residues, is_basic)) &&
         length.contains(std::ssize(residues)) && pattern.matches(residues);
}

}  // namespace radida::engine
