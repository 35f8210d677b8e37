// Reading a stored spectrum with all that belongs to it.
#include "maintenance/edit/whole_spectrum.h"

#include <cstdint>
#include <vector>

#include "storage/library/reading/side_data.h"
#include "storage/library/reading/spectrum_reader.h"

namespace radida::maintenance {

void attach_evaluation_texts(LibrarySet& libraries, SpectrumRecord& spectrum, std::string& buffer) {
  const std::vector<std::string> texts = read_evaluation_texts(
      libraries, spectrum.locator.library, spectrum_record_id(spectrum, libraries));
  // Each text ends with a zero byte and one more ends the list: "ab" and "c" take 6 bytes with a
  // count of 2, and no texts at all take 1 byte.
  buffer.clear();
  for (const std::string& text : texts) buffer.append(text).push_back('\0');
  buffer.push_back('\0');
  // The pointer is taken only when the buffer has its final size, as growing may move it. The
  // spectrum then depends on the buffer, which must outlive it unchanged.
  spectrum.status_texts = buffer.data();
  spectrum.status_size = static_cast<std::int32_t>(buffer.size());
  spectrum.status_count = static_cast<std::int32_t>(texts.size());
}

WholeSpectrum::WholeSpectrum(const EngineSizes& sizes)
    : spectrum_({.tags = sizes.record + sizes.text,
                 .peak_text = sizes.peak_text,
                 .peak_lines = sizes.peak_lines,
                 .ridata = sizes.peak_text}) {}

Status WholeSpectrum::read(LibrarySet& libraries, Locator locator) {
  const Status status = read_library_spectrum(libraries, locator, *spectrum_,
                                              {ReadFlag::Synonyms, NameForm::Display});
  // The texts are found by the spectrum's ID, which is known only after the record has been read.
  if (status == Status::Ok) attach_evaluation_texts(libraries, *spectrum_, status_texts_);
  return status;
}

}  // namespace radida::maintenance
