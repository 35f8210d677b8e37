// The peptide behind a library spectrum.
#include "msms/peptide/peptide.h"

#include <cstdlib>

#include "base/text.h"
#include "storage/annotation/comment_value.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/peptide_name.h"
#include "storage/library/records/mzbin_record.h"

namespace radida::msms {
namespace {

// Of the conversions between iTRAQ, TMT and unlabelled peptides, only this one changes weights.
constexpr std::string_view kItraqRemovedText = "I2U";
constexpr std::uint8_t kItraqRemovedCode = 2;

/// A name with modifications is trusted only if they were found to agree with the comment's.
bool is_confirmed(const PeptideName& name, const SpectrumRecord& record) {
  constexpr std::uint8_t kConfirmedName = confirmed_peptide_flags(PeptideEvidence::Name);
  return name.charge == record.charge && (record.peptide_flags & kConfirmedName) == kConfirmedName;
}

}  // namespace

bool has_basic_residue(std::string_view residues) {
  return residues.find_first_of("RKH") != kNotFound;
}

Peptide peptide_of(const SpectrumRecord& record) {
  const std::optional<PeptideName> name = parse_peptide_name(field_text(record.name));
  if (!name || (name->has_mods_part() && !is_confirmed(*name, record))) return {};
  Peptide peptide;
  peptide.residues = without_oxidation_marks(name->sequence);
  peptide.length = static_cast<int>(peptide.residues.size());
  peptide.charge = std::abs(name->charge);
  peptide.is_basic = has_basic_residue(peptide.residues);
  peptide.itraq_removed =
      find_comment_value(field_text(record.comment), "Conv=") == kItraqRemovedText;
  peptide.states_stability = true;
  return peptide;
}

Peptide peptide_of(const MzbinRecord& record, int charge) {
  const std::string_view residues = record.name.substr(0, record.peptide_length);
  if (residues.empty()) return {};
  return {.length = static_cast<int>(residues.size()),
          .residues = std::string(residues),
          .charge = std::abs(charge),
          .is_basic = has_basic_residue(residues),
          .itraq_removed = record.items.conversion == kItraqRemovedCode,
          .states_stability = record.items.stability == 1};
}

}  // namespace radida::msms
