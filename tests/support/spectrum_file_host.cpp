// A host that reads one spectrum file through the exports.
#include "support/spectrum_file_host.h"

#include <stdexcept>

#include "base/text.h"
#include "support/host.h"

namespace radida::test {

// Runs the file exports through one request that all calls share. The constructor leaves raw
// pointers to the object's own strings and record in it, so these must stay in place between
// calls. index() has the index written to a file and parses it; an offset from there goes to
// read_at() as text.
SpectrumFileHost::SpectrumFileHost(std::string file_path)
    : path(std::move(file_path)), record(kAllBuffers) {
  request.query = record.get();
  request.spectrum_file = path.c_str();
  request.output_file = index_path.c_str();
}

std::vector<IndexLine> SpectrumFileHost::index() {
  newsearch(&request, RADIDA_INDEX_FILE);
  const std::string text = read_file(index_path);
  std::vector<IndexLine> lines;
  for (const std::string_view line : split_tokens(text, "\r\n")) {
    // The last blank separates, so a name may hold blanks: "A b 120" gives "A b" and "120".
    const std::size_t blank = line.rfind(' ');
    lines.push_back({std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))});
  }
  if (lines.size() != request.file_number) throw std::runtime_error("the index is miscounted");
  return lines;
}

std::int32_t SpectrumFileHost::read_at(const std::string& offset) {
  copy_bounded(request.text, offset);
  return newsearch(&request, RADIDA_READ_SPECTRUM_AT);
}

std::int32_t SpectrumFileHost::read_nth(std::uint32_t n) {
  request.file_number = n;
  return newsearch(&request, RADIDA_READ_NTH_SPECTRUM);
}

}  // namespace radida::test
