// Libraries made from the spectra of the corpus.
#include "corpus/libraries.h"

#include <fmt/format.h>

#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"

namespace radida::test {
namespace {

// Writes one entry for each spectrum, made by entry_of. The record is overwritten by the next
// read, so entry_of must copy what it returns.
template <typename Entry>
LibraryFolder write_library(const std::string& folder, std::string_view file, Entry entry_of) {
  auto spectra = formats::SpectrumFile::open(corpus().file(file)).value();
  LibraryWriter writer(folder, LibraryKind::User);
  OwnedSpectrum record(kAllBuffers);
  // IDs run from 1 in file order. The loop ends at the first result that is not a spectrum.
  for (std::uint32_t id = 1; spectra.read_next({}, *record) == formats::Entry::Spectrum; ++id) {
    writer.add(entry_of(id, *record));
  }
  return writer.finish();
}

}  // namespace

// The view points into the record and is valid only until that changes. Without a key it is empty.
std::string_view skeleton_of(const SpectrumRecord& record) {
  return find_tag(record, Tag::InchiKey).value_or("").substr(0, 14);
}

LibraryFolder write_msms_library(const std::string& folder) {
  return write_library(folder, "msms-library.msp",
                       [](std::uint32_t id, const SpectrumRecord& record) {
                         // The name is copied into a string because the view would not outlive the
                         // record's next read.
                         StoredSpectrum stored{.id = id,
                                               .name = std::string(skeleton_of(record)),
                                               .peaks = nominal_peaks_of(record),
                                               .precursor_mz = record.precursor_mz};
                         const AccuratePeaks lines(record);
                         // Each line keeps its own text and gets a line feed, so no digits are
                         // lost by converting numbers.
                         for (std::size_t i = 0; i < lines.size(); ++i)
                           stored.peak_text.append(lines.line(i)) += '\n';
                         return stored;
                       });
}

LibraryFolder write_ei_library(const std::string& folder) {
  return write_library(
      folder, "ei-library.msp", [](std::uint32_t id, const SpectrumRecord& record) {
        const std::string_view skeleton = skeleton_of(record);
        // The ID makes the substitute unique, such as "no key 7", so two spectra without a key
        // never pass for one compound.
        return StoredSpectrum{
            .id = id,
            .name = skeleton.empty() ? fmt::format("no key {}", id) : std::string(skeleton),
            .peaks = nominal_peaks_of(record)};
      });
}

}  // namespace radida::test
