// The index of a spectrum file.
#include "formats/file_index.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/scan_description.h"
#include "formats/spectrum_file.h"
#include "mzxml/scan_reader.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace radida::formats {
namespace {

using namespace std::chrono_literals;

constexpr ReadOptions kListing{.name_only = true};

// Gathers index lines in memory and writes them in batches. The count runs ahead of the file
// between flushes, so it is final only after close().
class IndexWriter {
 public:
  IndexWriter(platform::File file, IndexContent content)
      : file_(std::move(file)), content_(content) {}

  /// False when a write has failed.
  bool add(std::string_view name, std::uint64_t offset) {
    constexpr std::size_t kBatchSize = 32768;
    batch_ += name;
    if (content_ == IndexContent::NamesAndOffsets) {
      batch_.append(" ").append(fmt::format_int(offset).c_str());
    }
    batch_ += '\n';
    ++count_;
    // Below 32768 bytes the file is not touched, so a write error surfaces only with the line that
    // fills the batch, or at close().
    return batch_.size() < kBatchSize || flush();
  }

  /// Lines that could not be written no longer count.
  bool flush() {
    // The batch is dropped even after a failure, and the count falls back to the last good flush:
    // with 900 lines written and 100 waiting, a failure leaves 900. A further flush from close()
    // then finds an empty batch and keeps that count.
    const bool ok = file_.append(bytes_of(platform::with_native_line_ends(batch_))).has_value();
    batch_.clear();
    if (ok) written_ = count_;
    count_ = written_;
    return ok;
  }

  // The result of flush() can be ignored because the count already reflects it. If closing fails,
  // no line is taken as stored.
  void close() {
    flush();
    if (!file_.close()) count_ = 0;
  }

  std::uint32_t count() const { return count_; }

 private:
  platform::File file_;
  IndexContent content_;
  std::string batch_;
  std::uint32_t count_ = 0;
  std::uint32_t written_ = 0;
};

/// "Scanned 40%, found 1234 spectra".
class ScanProgress {
 public:
  explicit ScanProgress(const ProgressChannel& channel) : channel_(channel) {
    if (channel_.callback != nullptr) last_report_ = channel_.clock->now();
  }

  /// The position that is 100 %.
  void set_end(std::uint64_t end) { end_ = std::max<std::uint64_t>(end, 1); }

  void report(std::uint64_t position, std::uint32_t count) {
    if (channel_.callback == nullptr) return;
    percent_ = percent_at(position);
    text_ = fmt::format("Scanned {}%, found {} spectr{}", percent_, count, count == 1 ? "um" : "a");
    send_progress(channel_, percent_, text_, Report::Now);
    send_progress(channel_, percent_, text_, Report::PercentOnly);
  }

  /// Whether a report is due also when the percent stands still, once in a long while.
  enum class Pace : std::uint8_t { EvenUnmoved, OnlyMoved };

  /// Reports if it is time to. True when the host asks to stop.
  bool step(std::uint64_t position, std::uint32_t count, Pace pace = Pace::EvenUnmoved) {
    constexpr auto kShortestInterval = 333ms;
    constexpr auto kLongestInterval = 5000ms;
    if (channel_.callback == nullptr) return false;
    const std::chrono::milliseconds now = channel_.clock->now();
    const bool has_moved = percent_at(position) != percent_;
    const std::chrono::milliseconds waited = now - last_report_;
    // A moved percent is reported after more than 333 ms, an unmoved one after more than 5 s and
    // only with EvenUnmoved. The wait runs from construction or the last report made here; direct
    // calls of report() do not restart it.
    if ((has_moved && waited > kShortestInterval) ||
        (pace == Pace::EvenUnmoved && waited > kLongestInterval)) {
      report(position, count);
      last_report_ = now;
    }
    // The host is asked at each call, even when no report was due, with the percent and text of
    // the last report.
    return send_progress(channel_, percent_, text_, Report::AskCancel);
  }

 private:
  // Clamping to the end keeps the result within 0 to 100, so it fits a byte, and set_end() keeps
  // the divisor at 1 or more. Position 500 of 800 is 62.5 and gives 63.
  std::uint8_t percent_at(std::uint64_t position) const {
    const auto done = static_cast<double>(std::min(position, end_));
    return round_half_up<std::uint8_t>(done * 100.0 / static_cast<double>(end_));
  }

  ProgressChannel channel_;
  std::uint64_t end_ = 1;
  std::chrono::milliseconds last_report_{};
  std::uint8_t percent_ = 0;
  std::string text_;
};

/// `record` holds the first entry.
void list_entries(SpectrumFile& spectra, SpectrumRecord& record, std::uint64_t max_offset,
                  IndexWriter& index, ScanProgress& progress) {
  platform::FileReader& file = spectra.file();
  // With an unknown size the end becomes 1, and any position past 0 counts as 100 %.
  progress.set_end(file.file().size().value_or(0));
  do {
    if (spectra.entry_start() > max_offset) break;
    if (!index.add(field_text(record.name), spectra.entry_start())) break;
    if (index.count() == 1) {
      progress.report(file.tell(), 1);
    } else if (progress.step(file.tell(), index.count())) {
      break;
    }
  } while (spectra.read_next(kListing, record) != Entry::None);
}

/// Needs only the headers, where list_entries() would decode all peaks.
void list_scans(platform::FileReader& file, std::uint64_t max_offset, IndexWriter& index,
                ScanProgress& progress) {
  std::optional<mzxml::ScanReader> scans = mzxml::ScanReader::open(file);
  if (!scans) return;
  std::vector<std::uint64_t> offsets = scans->read_index(max_offset);
  // With a limit of 1000 and offsets 100, 400, 900 and 1200, the 1200 goes first, 900 becomes the
  // 100 % mark and then goes too, leaving 100 and 400. The check for an empty list must stay
  // between the first removal and the uses of back() and front().
  const bool is_too_long = !offsets.empty() && offsets.back() >= max_offset;
  if (is_too_long) offsets.pop_back();
  if (offsets.empty()) return;
  progress.set_end(offsets.back());
  progress.report(offsets.front(), 1);
  if (is_too_long) offsets.pop_back();  // it ends beyond the limit
  for (const std::uint64_t offset : offsets) {
    const mzxml::ScanHeader scan = scans->read_header(offset);
    if (!scan.holds_spectrum()) continue;
    if (!index.add(describe_mzxml_scan(scan), offset)) return;
    if (progress.step(offset, index.count(), ScanProgress::Pace::OnlyMoved)) return;
  }
}

}  // namespace

std::uint32_t index_spectrum_file(std::string_view spectrum_path, std::string_view index_path,
                                  IndexContent content, const ProgressChannel& channel,
                                  std::uint64_t max_offset) {
  // Must come before the index is opened with Create, which would otherwise act on the spectrum
  // file itself.
  if (platform::is_same_file(spectrum_path, index_path)) return 0;
  ScanProgress progress(channel);
  std::optional<platform::File> output =
      platform::File::open(index_path, platform::OpenMode::Create);
  std::optional<SpectrumFile> spectra = SpectrumFile::open(spectrum_path);
  OwnedSpectrum record;
  // The read also puts the first entry into the record, which list_entries() expects before its
  // loop.
  if (!output || !spectra || spectra->read_next(kListing, *record) == Entry::None) return 0;

  IndexWriter index(std::move(*output), content);
  if (spectra->format() == TextFormat::Mzxml && content == IndexContent::NamesAndOffsets) {
    list_scans(spectra->file(), max_offset, index, progress);
  } else {
    list_entries(*spectra, *record, max_offset, index, progress);
  }
  // Closing comes before the last report, so that neither it nor the result counts lines that
  // failed to reach the file.
  index.close();
  progress.report(spectra->file().tell(), index.count());
  return index.count();
}

}  // namespace radida::formats
