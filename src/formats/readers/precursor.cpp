// The precursor of an entry.
#include "formats/readers/precursor.h"

#include "formats/peaks/peak_text_builder.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"

namespace radida::formats {
namespace {

// Merges the kind of spectrum the host asked for with what the entry states, and uses the result
// to choose the decimals of m/z texts and to fill in a placeholder precursor. The functions that
// store a charge or precursor leave the record as it was when a value does not fit. Both uses test
// the precursor for 0, so the real one has to be stored before them.
constexpr auto kAsked = static_cast<std::uint8_t>(SpectrumKind::InSource);
constexpr auto kAskedAccurate = static_cast<std::uint8_t>(SpectrumKind::Accurate);

}  // namespace

void SpectrumType::add_stated(std::uint8_t stated) {
  // Clearing comes before the OR, so an accurate bit in `stated` itself survives, while one from
  // the host or an earlier call is dropped.
  if ((stated & kInSourceSpectrumType) != 0) bits_ &= static_cast<std::uint8_t>(~kAskedAccurate);
  bits_ |= stated;
}

bool SpectrumType::is_nominal() const { return (bits_ & ~kOtherSpectrumType) == 0; }

std::optional<int> SpectrumType::mz_decimals(const SpectrumRecord& record,
                                             const ReadOptions& options) const {
  if (!can_hold_peak_texts(record)) return std::nullopt;
  // The placeholder set by mark_without_precursor() would pass this test as well, so an in-source
  // spectrum gets other_decimals only if this is called first.
  if (record.precursor_mz != 0) return options.product_decimals;
  if (is_nominal()) return std::nullopt;
  return options.other_decimals;
}

void SpectrumType::mark_without_precursor(SpectrumRecord& record, unsigned tag_type) const {
  if (record.precursor_mz != 0 || is_nominal()) return;
  if ((bits_ & kAsked) != 0) add_spectrum_type_tag(record, tag_type);
  record.precursor_mz = kFirstPackedValue;
}

void store_charge(SpectrumRecord& record, std::int32_t charge) {
  if (to_charge(charge) == 0) return;
  record.charge = to_charge(charge);
  record.polarity = polarity_of(to_charge(charge));
}

void store_precursor(SpectrumRecord& record, double mz) {
  // Below the first packed value a code would be read as a count of hundredths.
  if (mz >= packed_f32_to_dbl(kFirstPackedValue) && fits_packed_f32(mz)) {
    record.precursor_mz = dbl_to_packed_f32(mz);
  }
}

void store_picked_precursor(const PrecursorInfo& info, const ReadOptions& options,
                            SpectrumRecord& record) {
  const std::optional<PickedPrecursor> picked = pick_precursor_mz(info);
  if (!picked) return;
  record.precursor_mz = picked->packed_mz;
  set_precursor_tag(info, record, picked->source, options.precursor_decimals);
}

}  // namespace radida::formats
