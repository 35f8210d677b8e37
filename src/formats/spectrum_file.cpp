// Reading spectra from a file in any of the nine formats.
#include "formats/spectrum_file.h"

#include <array>

#include "base/text.h"
#include "platform/path.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/names/name_list.h"

namespace radida::formats {
namespace {

/// By TextFormat.
constexpr std::array<Reader, 9> kReaders = {
    read_msp_spectrum,        read_card_spectrum,  read_jcamp_spectrum,
    read_scan_block_spectrum, read_pkl_spectrum,   read_dta_spectrum,
    read_mgf_spectrum,        read_mzxml_spectrum, read_mass_list_report,
};

// The name may be a view of record.name itself. A weight of exactly 9999 counts as unknown and is
// stored as 0.
void finish_record(SpectrumRecord& record, std::string_view name) {
  constexpr std::uint32_t kUnknownWeight = 9999;
  copy_bounded(record.name, clean_name_chars(name));
  record.source = RADIDA_SOURCE_TEXT_FILE;
  if (record.mw == kUnknownWeight) record.mw = 0;
}

}  // namespace

std::optional<SpectrumFile> SpectrumFile::open(std::string_view path) {
  std::optional<platform::FileReader> file = platform::FileReader::open(path);
  if (!file) return std::nullopt;
  return SpectrumFile({LineReader(std::move(*file)), std::string(platform::file_name_of(path))});
}

Entry SpectrumFile::read_next(const ReadOptions& options, SpectrumRecord& record) {
  // As long as no read has found an entry, each call tries the formats again.
  if (!format_) return detect(Pick::FirstUsable, options, record);
  const Entry entry = read_as(*format_, Pick::FirstUsable, options, record);
  // Unlike the entry by which the format was detected, later ones lose the synonyms in their name.
  std::string_view name = field_text(record.name);
  // Without a separator find() gives npos, and substr() then keeps the whole name.
  if (entry == Entry::Spectrum) name = name.substr(0, name.find(kNameSeparator));
  if (entry != Entry::None) finish_record(record, name);
  return entry;
}

Entry SpectrumFile::read_at(std::uint64_t offset, const ReadOptions& options,
                            SpectrumRecord& record) {
  file().seek(offset);
  // Detection runs even if the format is known. A success replaces it, and later calls of
  // read_next() go on in the new format from behind this entry; a failure leaves the old one in
  // place.
  return detect(Pick::First, options, record);
}

// The first reader that answers anything but None settles the format, so the order of kReaders
// decides between formats that would both accept an entry.
Entry SpectrumFile::detect(Pick pick, const ReadOptions& options, SpectrumRecord& record) {
  const std::uint64_t start = file().tell();
  for (std::size_t i = 0; i < kReaders.size(); ++i) {
    const auto format = static_cast<TextFormat>(i);
    // Leaving the loop is enough because the mass list is the last format in the order.
    if (format == TextFormat::MassList && pick != Pick::First) break;
    // A reader that does not know the format has already consumed lines, so each trial starts from
    // the same place again.
    file().seek(start);
    if (const Entry entry = read_as(format, pick, options, record); entry != Entry::None) {
      format_ = format;
      finish_record(record, field_text(record.name));
      return entry;
    }
  }
  // Drops what the failed trials have left in the record.
  clear_spectrum_record(record);
  return Entry::None;
}

Entry SpectrumFile::read_as(TextFormat format, Pick pick, const ReadOptions& options,
                            SpectrumRecord& record) {
  // The scans of an mzXML file keep their places, so that they can be counted without their peaks.
  const bool retries = pick == Pick::FirstUsable && format != TextFormat::Mzxml;
  while (true) {
    clear_spectrum_record(record);
    // Set anew in each round, so that after skipped entries it belongs to the one returned and not
    // to the first one tried.
    source_.entry_start = file().tell();
    const Entry entry = kReaders[static_cast<std::size_t>(format)](source_, options, record);
    // The position is behind the unusable entry by now, so the next round reads the one that
    // follows, until one is usable or None ends the search.
    if (entry != Entry::Unusable || !retries) return entry;
  }
}

Status read_nth_spectrum(std::string_view path, std::uint32_t n, const PeakCalibration& calibration,
                         SpectrumRecord& record) {
  std::optional<SpectrumFile> spectra = SpectrumFile::open(path);
  if (!spectra) return Status::OpenFailed;
  ReadOptions options{.calibration = calibration};
  // This read detects the format and yields spectrum 0. For n = 2 the loop below reads twice more,
  // each read overwriting the record, and the last one stays.
  if (spectra->read_next(options, record) == Entry::None) return Status::NotFound;
  options.keep_synonyms = true;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (spectra->read_next(options, record) == Entry::None) return Status::ReadFailed;
  }
  // A read error can look like the end of the file to a reader, so the file is asked even after an
  // entry was found.
  return spectra->file().failed() ? Status::ReadFailed : Status::Ok;
}

Status read_spectrum_at_offset(std::string_view path, std::uint32_t offset,
                               const ReadOptions& options, SpectrumRecord& record) {
  std::optional<SpectrumFile> spectra = SpectrumFile::open(path);
  if (!spectra) return Status::OpenFailed;
  const Entry entry = spectra->read_at(offset, options, record);
  // Tested before the kind of entry, so a spectrum during which the file failed is not reported as
  // Ok.
  if (entry == Entry::None || spectra->file().failed()) return Status::ReadFailed;
  if (entry == Entry::Spectrum) return Status::Ok;
  const bool is_empty = entry == Entry::Empty && !options.calibration.has_thresholds();
  return is_empty ? Status::Ok : Status::NoPeaks;
}

}  // namespace radida::formats
