// A spectrum record's peptide_flags: what shows that the spectrum is a peptide's.
#pragma once

#include <cstdint>

namespace radida {

/// The two low bits.
enum class PeptideEvidence : std::uint8_t {
  Unsettled = 0,
  Name = 1,  ///< the name is SEQUENCE/charge
  Tags = 2,  ///< sequence and modifications are tagged
  None = 3,
};

inline constexpr std::uint8_t kPeptideEvidenceBits = 0x03;

/// With Name: the name's modification part equals the comment's "Mods=" value.
/// With Tags: a charge is tagged as well.
inline constexpr std::uint8_t kPeptideConfirmed = 0x04;

constexpr PeptideEvidence peptide_evidence(std::uint8_t flags) {
  return static_cast<PeptideEvidence>(flags & kPeptideEvidenceBits);
}

constexpr bool is_peptide_confirmed(std::uint8_t flags) { return (flags & kPeptideConfirmed) != 0; }

constexpr std::uint8_t peptide_flags(PeptideEvidence evidence) {
  return static_cast<std::uint8_t>(evidence);
}

constexpr std::uint8_t confirmed_peptide_flags(PeptideEvidence evidence) {
  return peptide_flags(evidence) | kPeptideConfirmed;
}

}  // namespace radida
