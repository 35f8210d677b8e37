// The one way in which a stored spectrum becomes a spectrum record.
#pragma once

#include "base/bytes.h"
#include "base/status.h"
#include "storage/library/reading/peak_texts.h"
#include "storage/library/reading/read_options.h"
#include "storage/library/records/data_record.h"
#include "storage/library/records/mzbin_record.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"

namespace radida {

/// Whether a locator names an mzbin record rather than a data record.
constexpr bool names_mzbin_record(Locator locator) {
  return file_kind_of(locator) == FileKind::MzbinIndex ||
         file_kind_of(locator) == FileKind::MzbinPrecursorIndex;
}

/// Marks a locator's position, or a structure reference's number, as being a spectrum ID.
inline constexpr std::uint32_t kIdMark = 0x8000'0000;

/// Reads any number of spectra through the same buffers. It lives for one search or other piece of
/// work, during which the libraries are not edited. The set must outlive it.
///
/// A read writes only the fields that the stored spectrum has; see reset_for_reading().
class SpectrumReader {
 public:
  explicit SpectrumReader(LibrarySet& libraries) : libraries_(&libraries) {}

  /// Answers as RecordFile::read() does, or MalformedRecord for a record that makes no sense or a
  /// file that cannot be opened. Side data that cannot be read are left out without an error.
  Status read(Locator locator, SpectrumRecord& spectrum, const ReadOptions& options = {});

  /// Fills the spectrum, but for its peaks, from an mzbin record alone. The locator's position
  /// becomes the spectrum's ID with kIdMark.
  Status read_mzbin(Locator& locator, SpectrumRecord& spectrum, ReadFlags flags = {});

  /// Reads an mzbin record and fills the spectrum from the data record of the same ID, with its
  /// name as stored and without peak texts. The locator becomes that record's. Failed when the
  /// library has no such ID.
  Status read_mzbin_with_data_record(Locator& locator, SpectrumRecord& spectrum,
                                     ReadFlags flags = {});

  // What the last successful read of each kind has read. It lasts until the next one begins.
  const DataRecord& data_record() const { return data_record_; }
  /// With its peaks sorted.
  const MzbinRecord& mzbin_record() const { return mzbin_record_; }

 private:
  Status load_mzbin(Locator locator);
  void finish_full_read(const Library& library, const ReadOptions& options,
                        SpectrumRecord& spectrum);

  LibrarySet* libraries_;
  Bytes data_bytes_;
  DataRecord data_record_;
  Bytes mzbin_bytes_;
  MzbinRecord mzbin_record_;
  PeakTextReader peak_texts_;
};

/// For a single read.
inline Status read_library_spectrum(LibrarySet& libraries, Locator locator,
                                    SpectrumRecord& spectrum, const ReadOptions& options = {}) {
  return SpectrumReader(libraries).read(locator, spectrum, options);
}

/// Makes a spectrum that only reads have written ready for the next, without the 17 KB that
/// clear_spectrum_record() writes. Texts and lists become empty, but the bytes behind their ends
/// stay.
void reset_for_reading(SpectrumRecord& spectrum);

}  // namespace radida
