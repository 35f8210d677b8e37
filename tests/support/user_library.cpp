// Making and filling user libraries as a host does, through the exports.
#include "support/user_library.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "base/text.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/text_list.h"

namespace radida::test {
namespace {

// Creates libraries and adds spectra by calling newsearch(), with require_ok() turning a failed
// result into an exception. make_spectrum() fills an owned record from plain fields, edit() passes
// a record to an open library and returns the raw result code, and add_spectrum() joins the two.
// add_spectrum_file() instead has a file indexed, then reads and adds its spectra one at a time
// through a single record.
void require_ok(std::int32_t result, std::string_view what) {
  if (result != RADIDA_OK) throw std::runtime_error(fmt::format("{}: result {}", what, result));
}

std::int32_t write_list(char* buffer, std::int32_t size, const std::vector<std::string>& texts) {
  TextListWriter writer(buffer_of(buffer, size));
  for (const std::string& text : texts) writer.append(text);
  return writer.count();
}

}  // namespace

OwnedSpectrum make_spectrum(const NewSpectrum& fields) {
  OwnedSpectrum spectrum(kAllBuffers);
  copy_bounded(spectrum->name, fields.name);
  copy_bounded(spectrum->formula, fields.formula);
  copy_bounded(spectrum->comment, fields.comment);
  spectrum->mw = fields.mw;
  spectrum->cas = fields.cas;
  spectrum->locator.library = -1;
  // A precursor of 0 or less leaves the field as the new record has it.
  if (fields.precursor > 0) spectrum->precursor_mz = dbl_to_packed_f32(fields.precursor);
  for (const NominalPeak& peak : fields.peaks) {
    spectrum->mz[spectrum->num_peaks] = peak.mz;
    spectrum->abundance[spectrum->num_peaks] = peak.abundance;
    spectrum->num_peaks += 1;
  }

  spectrum->tags_count = write_list(spectrum->tags, spectrum->tags_capacity, fields.tags);
  spectrum->ridata_count = write_list(spectrum->ridata, spectrum->ridata_size, fields.ridata);
  if (!fields.status.empty()) {
    spectrum->status_count =
        write_list(spectrum->status_texts, spectrum->status_size, {fields.status});
  }
  spectrum->peak_lines_count =
      write_list(spectrum->peak_text, spectrum->peak_text_size, fields.accurate_peaks);
  // This relies on the texts lying end to end, each closed by a zero, so that length plus one
  // leads to the next start: behind a line of 4 characters at offset 0, the next begins at 5.
  char* line = spectrum->peak_text;
  for (int i = 0; i < spectrum->peak_lines_count; ++i) {
    spectrum->peak_lines[i] = line;
    line += std::string_view(line).size() + 1;
  }
  return spectrum;
}

LibraryFolder create_user_library(const std::string& folder) {
  std::filesystem::create_directories(folder);
  radida_request request{};
  copy_bounded(request.text, folder);
  require_ok(newsearch(&request, RADIDA_CREATE_LIBRARY), "creating " + folder);
  // The path comes from request.text as it stands after the call, not from `folder`.
  return {request.text, LibraryKind::User};
}

std::int32_t edit(const Host& host, std::uint32_t code, int library, SpectrumRecord& spectrum,
                  std::uint32_t options) {
  radida_request request = host.request_for({library});
  // The request gets a copy, so a change made through request.locators does not reach the
  // spectrum's own locator, which add_spectrum() returns.
  Locator locator = spectrum.locator;
  request.query = &spectrum;
  request.option_word = options;
  request.locators = &locator;
  request.count = 1;
  return newsearch(&request, code);
}

Locator add_spectrum(const Host& host, int library, const NewSpectrum& fields) {
  OwnedSpectrum spectrum = make_spectrum(fields);
  require_ok(edit(host, RADIDA_ADD_SPECTRUM, library, *spectrum), "adding " + fields.name);
  return spectrum->locator;
}

int add_spectrum_file(const Host& host, int library, const std::string& path,
                      std::uint32_t read_options, int most) {
  const std::string index_path = host.user_folder() / "spectra.index";
  radida_request request = host.request();
  request.spectrum_file = path.c_str();
  request.output_file = index_path.c_str();
  require_ok(newsearch(&request, RADIDA_INDEX_FILE), "indexing " + path);

  OwnedSpectrum spectrum(kAllBuffers);
  request.query = spectrum.get();
  // Set only after indexing, so the read options do not affect that call; spectrum_file stays in
  // place for the reads.
  request.option_word = read_options;
  const std::string index = read_file(index_path);
  int count = 0;
  for (const std::string_view line : split_tokens(index, "\r\n")) {
    // Checked before the read, so a `most` of 0 adds nothing and gives 0.
    if (count == most) break;
    // The offset follows the last blank; the name before it may hold blanks itself.
    copy_bounded(request.text, line.substr(line.rfind(' ') + 1));
    require_ok(newsearch(&request, RADIDA_READ_SPECTRUM_AT), fmt::format("reading {}", line));
    require_ok(edit(host, RADIDA_ADD_SPECTRUM, library, *spectrum), fmt::format("adding {}", line));
    ++count;
  }
  return count;
}

}  // namespace radida::test
