// The precursor of a spectrum may be stated in several places at once. Every statement is collected
// as a candidate, and a priority order picks the one that goes into the spectrum record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/annotation/charge.h"
#include "storage/annotation/precursor_type.h"
#include "storage/spectrum/record.h"
#include "storage/spectrum/tags.h"

namespace radida {

enum class MzSource : std::uint8_t {
  ExactKey,    ///< "Mz_exact=" in the comment
  ParentKey,   ///< "Parent=" in the comment
  ScanFilter,  ///< in the comment
  Tag,         ///< the last number of the precursor-m/z tag
  StoredHundredths,
  StoredPacked,
  Count,
};

enum class ChargeSource : std::uint8_t {
  PeptideName,
  ChargeKey,  ///< "Charge=" in the comment
  PrecursorType,
  Pathway,
  ChargeTag,
  Stored,
  Count,
};

/// One value for each source; 0 where the source has stated nothing.
template <typename Source, typename Value>
class Candidates {
 public:
  Value& operator[](Source source) { return values_[static_cast<std::size_t>(source)]; }
  Value operator[](Source source) const { return values_[static_cast<std::size_t>(source)]; }
  bool has(Source source) const { return (*this)[source] != 0; }
  bool empty() const { return values_ == Values{}; }

 private:
  using Values = std::array<Value, static_cast<std::size_t>(Source::Count)>;
  Values values_{};
};

struct PrecursorInfo {
  Candidates<MzSource, double> mz;
  Candidates<ChargeSource, IonCharge> charges;
  std::uint8_t spectrum_type = 0;  ///< bits such as kInSourceSpectrumType
  char polarity = 0;               ///< of the scan filter: 'P', 'N' or 0
  PrecursorTypeCode type;
  std::optional<PrecursorTypeCode> pathway_type;
  std::string peptide_sequence;  ///< of the first such tag, at most 255 characters
  std::string peptide_mods;      ///< likewise

  /// For the record's precursor_type: the pathway's if there is one.
  std::uint16_t precursor_type() const { return pathway_type.value_or(type).pack(); }
};

/// Collects "Mz_exact=", "Parent=", "Charge=" and a scan filter.
void parse_comment_precursor(std::string_view comment, PrecursorInfo& info);

/// Collects what one tagged field says. Any other text is passed over.
void apply_tag_to_precursor_info(std::string_view tag, PrecursorInfo& info);

/// Whose word counts most.
enum class PrecursorPriority : std::uint8_t {
  Text,    ///< the comment's keys, then the tags: for text files and the host's own records
  Stored,  ///< the stored numbers: for library records
};

struct PickedPrecursor {
  MzSource source;
  std::uint32_t packed_mz;  ///< for the record's precursor_mz
};

/// The first candidate that is at least 0.75 and not too large to be packed.
std::optional<PickedPrecursor> pick_precursor_mz(
    const PrecursorInfo& info, PrecursorPriority priority = PrecursorPriority::Text);

/// The first charge that was stated; 0 when none was.
IonCharge pick_charge(const PrecursorInfo& info,
                      PrecursorPriority priority = PrecursorPriority::Text);

/// Makes the record's precursor-m/z tag agree with the picked candidate. A tag is added only when
/// the comment's keys do not state the m/z. A tag area that is too full stays as it is.
void set_precursor_tag(const PrecursorInfo& info, SpectrumRecord& record, MzSource picked,
                       int decimals);

/// With a sequence, modifications and a charge collected, a record that is named "?" or after a
/// modified peptide is renamed "SEQUENCE/charge_modifications", provided that this fits.
void name_after_peptide_tags(const PrecursorInfo& info, SpectrumRecord& record);

}  // namespace radida
