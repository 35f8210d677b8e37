// The precursor of an entry, and what stands in for it in a spectrum that has none.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/read_options.h"
#include "storage/annotation/precursor_info.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// Whether a spectrum is an in-source or accurate one, by the host's word and by its own.
class SpectrumType {
 public:
  explicit SpectrumType(SpectrumKind asked) : bits_(static_cast<std::uint8_t>(asked)) {}

  /// Adds what the entry's spectrum-type tags say. "In-source" or "accurate" overrules the host.
  void add_stated(std::uint8_t stated);

  /// The places of the m/z texts of the record's accurate peaks. Nothing when it is to have none.
  /// Its precursor must have been set.
  std::optional<int> mz_decimals(const SpectrumRecord& record, const ReadOptions& options) const;

  /// Gives an in-source or accurate spectrum without a precursor the placeholder for one, and a
  /// spectrum-type tag for the bits `tag_type` if it has not said so itself.
  void mark_without_precursor(SpectrumRecord& record, unsigned tag_type) const;
  void mark_without_precursor(SpectrumRecord& record) const {
    mark_without_precursor(record, bits_);
  }

 private:
  bool is_nominal() const;

  std::uint8_t bits_;
};

/// Sets the record's charge and polarity, unless the charge is 0 or beyond the field's range.
void store_charge(SpectrumRecord& record, std::int32_t charge);

/// Sets the record's precursor, unless the m/z is beyond the field's range.
void store_precursor(SpectrumRecord& record, double mz);

/// Sets the record's precursor and its tag from the candidate that counts most, if there is one.
void store_picked_precursor(const PrecursorInfo& info, const ReadOptions& options,
                            SpectrumRecord& record);

}  // namespace radida::formats
