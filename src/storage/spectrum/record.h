// The spectrum record: the one form in which every layer reads and writes a spectrum.
//
// It is the host's own block, and so it is packed: read and assign its fields, but bind no
// reference to one. Its buffers belong to whoever attached them.
#pragma once

#include <radida/spectrum.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace radida {

using SpectrumRecord = radida_spectrum;
using StructureRecord = radida_structure;
using Locator = radida_locator;
using StructureRef = radida_structure_ref;
using RiBlock = radida_ri_block;

inline constexpr int kMaxPeaks = RADIDA_MAX_PEAKS;

enum class LibraryKind : std::uint8_t {
  None = 0,
  Main = RADIDA_MAIN_LIBRARY,
  User = RADIDA_USER_LIBRARY,
  CasLinked = RADIDA_CAS_LINKED_LIBRARY,
  WideUser = RADIDA_WIDE_USER_LIBRARY,  ///< a user library with 32-bit IDs
};

constexpr bool is_user_library(LibraryKind kind) {
  return kind == LibraryKind::User || kind == LibraryKind::WideUser;
}

constexpr bool has_32bit_ids(LibraryKind kind) {
  return kind == LibraryKind::Main || kind == LibraryKind::CasLinked ||
         kind == LibraryKind::WideUser;
}

/// `kind` is that of the library that the record's locator names; None if that is not open.
std::uint32_t spectrum_record_id(const SpectrumRecord& record, LibraryKind kind);

/// Splits `id` over the record's two ID fields.
void set_spectrum_record_id(SpectrumRecord& record, std::uint32_t id);

/// Whether num_peaks, which hosts set, can be used as a bound of the peak arrays.
inline bool has_valid_peak_count(const SpectrumRecord& record) {
  return record.num_peaks >= 0 && record.num_peaks <= kMaxPeaks;
}

/// How many same-CAS locators the owner asks for, within what the record can hold.
int wanted_same_cas_count(const SpectrumRecord& record);

/// Zeroes the record and its tag area for the next spectrum. All buffers but the one for references
/// stay attached, and the retention-index data and evaluation texts keep their content and counts.
void clear_spectrum_record(SpectrumRecord& record);

/// A zeroed record together with buffers of its own, for spectra that no host sees.
class OwnedSpectrum {
 public:
  /// In bytes, except for peak_lines. A buffer of size 0 is left detached.
  struct Sizes {
    std::size_t tags = 0;
    std::size_t peak_text = 0;
    std::size_t peak_lines = 0;
    std::size_t references = 0;
    std::size_t ridata = 0;
    std::size_t status_texts = 0;
  };

  OwnedSpectrum();
  explicit OwnedSpectrum(const Sizes& sizes);

  SpectrumRecord& operator*() { return *record_; }
  const SpectrumRecord& operator*() const { return *record_; }
  SpectrumRecord* operator->() { return record_.get(); }
  const SpectrumRecord* operator->() const { return record_.get(); }
  SpectrumRecord* get() { return record_.get(); }

  /// Makes it as new: unlike clear_spectrum_record(), every buffer is empty and has its full size.
  void reset();

 private:
  std::unique_ptr<SpectrumRecord> record_;
  std::vector<char> tags_;
  std::vector<char> peak_text_;
  std::vector<char*> peak_lines_;
  std::vector<char> references_;
  std::vector<char> ridata_;
  std::vector<char> status_texts_;
};

}  // namespace radida
