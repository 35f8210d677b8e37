// The accurate-peak texts of user-library spectra.
#include "storage/library/reading/peak_texts.h"

#include <algorithm>

#include "base/text.h"
#include "storage/library/reading/side_data.h"

namespace radida {
namespace {

/// Counts all lines, and keeps those that it has room for.
class LineList {
 public:
  explicit LineList(std::span<char*> room) : room_(room) {}

  void add(char* line) {
    if (count_ < room_.size()) room_[count_] = line;
    ++count_;
  }
  std::int32_t count() const {
    const auto count = static_cast<std::int32_t>(count_);
    return count_ > room_.size() ? ~count : count;
  }

 private:
  std::span<char*> room_;
  std::size_t count_ = 0;
};

/// A separator ends a line, unless fewer than two characters follow it.
void cut_at(char separator, std::span<char> text, LineList& lines) {
  const std::string_view whole(text.data(), text.size() - 1);
  if (whole.ends_with(separator)) text[whole.size() - 1] = '\0';
  lines.add(text.data());
  for (std::size_t end = whole.find(separator); end != kNotFound && end + 2 < whole.size();
       end = whole.find(separator, end)) {
    text[end] = '\0';
    lines.add(&text[end + 1]);
  }
}

/// Stored texts are not trusted to bring their NUL.
SideText terminated(SideText text, std::span<char> buffer) {
  if (text.length == 0 || buffer[text.length - 1] == '\0') return text;
  if (text.length == buffer.size()) return {.too_long = true};
  buffer[text.length] = '\0';
  return {text.length + 1};
}

}  // namespace

std::int32_t split_peak_lines(std::span<char> text, std::span<char*> lines) {
  const std::string_view stored(text.data(), text.size());
  const std::size_t length = field_text(text).size();
  if (length == 0 || !stored.ends_with('\0')) return 0;

  LineList found(lines);
  if (!contains(stored, '\t')) {
    std::ranges::replace(text.first(length), ' ', '\t');
    cut_at(';', text.first(length + 1), found);
  } else if (contains(stored, '\n')) {
    cut_at('\n', text, found);
  } else if (stored[stored.size() - 2] == '\0') {
    for (std::size_t start = 0; char_at(stored, start) != '\0';
         start = stored.find('\0', start) + 1) {
      found.add(&text[start]);
    }
  }
  return found.count();
}

void PeakTextReader::read(LibrarySet& libraries, const Library& library, SpectrumRecord& spectrum) {
  const std::span<char> buffer = buffer_of(spectrum.peak_text, spectrum.peak_text_size);
  const std::span<char*> lines = buffer_of(spectrum.peak_lines, spectrum.peak_lines_capacity);
  if (buffer.empty() || lines.empty()) return;

  const std::uint32_t id = spectrum_record_id(spectrum, library.kind);
  SideText text = from_peak_text_files(libraries, library, id, buffer);
  if (text.absent()) {
    const MzdataStore* store = mzdata_store(library);
    if (store != nullptr) text = store->read(id, spectrum.locator.position, buffer);
  }
  text = terminated(text, buffer);

  lines.front() = nullptr;
  spectrum.peak_lines_count =
      text.is_unusable() ? -1 : split_peak_lines(buffer.first(text.length), lines);
  if (lines.front() == nullptr) buffer.front() = '\0';
}

SideText PeakTextReader::from_peak_text_files(LibrarySet& libraries, const Library& library,
                                              std::uint32_t id, std::span<char> out) {
  const auto number = static_cast<std::size_t>(library.number);
  if (without_peak_text_files_[number] ||
      !libraries.index(library.number, FileKind::PeakTextIndex)) {
    without_peak_text_files_.set(number);
    return {};
  }
  if (!read_side_record(libraries, library.number, FileKind::PeakTextIndex, id, record_)) return {};
  return decode_side_text(record_, out);
}

const MzdataStore* PeakTextReader::mzdata_store(const Library& library) {
  if (mzdata_library_ != library.number) {
    mzdata_ = MzdataStore::open(library);
    mzdata_library_ = library.number;
  }
  return mzdata_ ? &*mzdata_ : nullptr;
}

}  // namespace radida
