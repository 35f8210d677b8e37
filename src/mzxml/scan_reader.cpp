// Finding and reading the scans of an mzXML file.
#include "mzxml/scan_reader.h"

#include "base/text.h"
#include "mzxml/scan_elements.h"

namespace radida::mzxml {
namespace {

using platform::FileReader;

class RootCheck final : public XmlHandler {
 public:
  Flow start_element(std::string_view name, const Attributes& /*attributes*/) override {
    is_mzxml = name == "mzXML" || name == "msRun";  // the first revision had no outer element
    return Flow::Stop;
  }

  bool is_mzxml = false;
};

/// Consumes `text` if it comes next.
bool take(FileReader& file, std::string_view text) {
  const std::uint64_t start = file.tell();
  for (const char c : text) {
    if (!file.peek().starts_with(c)) {
      file.seek(start);
      return false;
    }
    file.advance(1);
  }
  return true;
}

/// Moves behind the next occurrence of `text`. False at the end of the file.
bool skip_past(FileReader& file, std::string_view text) {
  while (!file.at_end()) {
    const std::size_t found = file.peek().find(text.front());
    file.advance(found == kNotFound ? file.peek().size() : found + 1);
    if (found != kNotFound && take(file, text.substr(1))) return true;
  }
  return false;
}

}  // namespace

std::optional<ScanReader> ScanReader::open(FileReader& file) {
  constexpr std::uint64_t kMaxPrologSize = 65536;
  const std::uint64_t position = file.tell();
  file.seek(0);
  take(file, "\xEF\xBB\xBF");  // a byte order mark
  RootCheck root;
  parse_xml(file, root, kMaxPrologSize);
  file.seek(position);
  if (!root.is_mzxml) return std::nullopt;
  return ScanReader(file);
}

std::optional<std::uint64_t> ScanReader::find_scan(std::uint64_t offset) {
  FileReader& file = *file_;
  file.seek(offset);
  while (skip_past(file, "<")) {
    const std::uint64_t tag = file.tell() - 1;
    if (take(file, "!--")) {
      skip_past(file, "-->");
    } else if (take(file, "![CDATA[")) {
      skip_past(file, "]]>");
    } else if (take(file, "scan") && contains(" \t\r\n/>", char_at(file.peek(), 0))) {
      file.seek(tag);
      return tag;
    }
  }
  return std::nullopt;
}

std::vector<std::uint64_t> ScanReader::read_index(std::uint64_t limit) {
  std::vector<std::uint64_t> offsets;
  for (auto offset = find_scan(0); offset; offset = find_scan(*offset + 1)) {
    offsets.push_back(*offset);
    if (*offset >= limit) break;
  }
  return offsets;
}

/// Never beyond the next scan, so that damage in one costs no time in the others.
void ScanReader::parse_scan(std::uint64_t scan_offset, XmlHandler& handler) {
  find_scan(scan_offset + 1);
  const std::uint64_t end = file_->tell();
  file_->seek(scan_offset);
  parse_xml(*file_, handler, end - scan_offset);
  file_->seek(end);
}

ScanHeader ScanReader::read_header(std::uint64_t scan_offset) {
  HeaderElements elements;
  parse_scan(scan_offset, elements);
  return elements.header();
}

std::optional<std::vector<Peak>> ScanReader::read_peaks(std::uint64_t scan_offset) {
  PeakElements elements;
  parse_scan(scan_offset, elements);
  return elements.decode();
}

}  // namespace radida::mzxml
