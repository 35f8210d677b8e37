// Reading spectra from a file in any of the nine formats, which is found out by trying them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/status.h"
#include "formats/read_options.h"
#include "formats/readers/readers.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// In the order in which they are tried.
enum class TextFormat : std::uint8_t {
  Msp,
  Card,
  Jcamp,
  ScanBlock,
  Pkl,
  Dta,
  Mgf,
  Mzxml,
  MassList
};

/// An open file of spectra. Its format is detected by the first read that finds an entry.
/// Every read clears the record first.
class SpectrumFile {
 public:
  static std::optional<SpectrumFile> open(std::string_view path);

  /// The next entry that is of use; only an mzXML scan can come out Unusable.
  /// Mass list reports are not recognised.
  Entry read_next(const ReadOptions& options, SpectrumRecord& record);

  /// The very entry that begins at `offset`, whatever it is like.
  Entry read_at(std::uint64_t offset, const ReadOptions& options, SpectrumRecord& record);

  std::optional<TextFormat> format() const { return format_; }
  /// An offset at which read_at() finds the entry that was read last.
  std::uint64_t entry_start() const { return source_.entry_start; }
  platform::FileReader& file() { return source_.lines.file(); }

 private:
  enum class Pick : std::uint8_t { First, FirstUsable };

  explicit SpectrumFile(Source source) : source_(std::move(source)) {}
  Entry detect(Pick pick, const ReadOptions& options, SpectrumRecord& record);
  Entry read_as(TextFormat format, Pick pick, const ReadOptions& options, SpectrumRecord& record);

  Source source_;
  std::optional<TextFormat> format_;
};

/// Reads spectrum number `n`, counted from 0. NotFound when the file is in no known format,
/// ReadFailed when it has fewer spectra, or OpenFailed.
Status read_nth_spectrum(std::string_view path, std::uint32_t n, const PeakCalibration& calibration,
                         SpectrumRecord& record);

/// Ok, OpenFailed, ReadFailed when no entry begins there, or NoPeaks. An entry that says it has no
/// peaks is Ok unless the calibration has thresholds.
Status read_spectrum_at_offset(std::string_view path, std::uint32_t offset,
                               const ReadOptions& options, SpectrumRecord& record);

}  // namespace radida::formats
