// Fuzzes the spectrum readers, mzXML among them, and the writers with what was read.
// The body is the content of a file.
#include <array>
#include <string>

#include "formats/file_index.h"
#include "formats/jcamp_writer.h"
#include "formats/msp_writer.h"
#include "formats/peak_conversion.h"
#include "formats/spectrum_file.h"
#include "support/temp_folder.h"
#include "target.h"

namespace radida::fuzz {
namespace {

using namespace formats;

/// Two of the formats are known by their ending.
constexpr std::array kFileNames = {"spectra.txt", "spectra.pkl", "run.12.14.2.dta"};
constexpr std::array kKinds = {SpectrumKind::Nominal, SpectrumKind::InSource,
                               SpectrumKind::Accurate};

// A size may be 0, so the readers also meet arrays without room. The largest is one below its
// limit, such as 4095 for the tags.
OwnedSpectrum::Sizes take_sizes(Input& input) {
  return {.tags = input.below(4096),
          .peak_text = input.below(16384),
          .peak_lines = input.below(1024),
          .ridata = input.below(1024)};
}

ReadOptions take_options(Input& input) {
  const auto decimals = [&] {
    // The limit is exclusive, so the 1 added lets kMaxDecimals itself be drawn.
    return static_cast<int>(input.below(ReadOptions::kMaxDecimals + 1));
  };
  ReadOptions options{.precursor_decimals = decimals(),
                      .product_decimals = decimals(),
                      .other_decimals = decimals(),
                      .kind = input.one_of(kKinds),
                      .keep_synonyms = input.flag()};
  // The hint takes a number only when the flag is set; otherwise that number becomes the first
  // calibration value.
  if (input.flag()) options.ri_hint = ri_type_hint(input.integer<std::uint32_t>());
  options.calibration = {input.real(), input.real(), input.real(), input.real()};
  return options;
}

// The count is checked before the writers run, so a bad one is reported as a broken promise. The
// writers precede the conversion, and so see the record before its peaks are remade from the
// texts.
void use_spectrum(SpectrumRecord& record) {
  require(has_valid_peak_count(record), "a spectrum's peak count fits its arrays");
  msp_text(record, {});
  jcamp_text(record, {});
  (void)normalize_peak_texts(record);
  peak_texts_to_peaks(record, {});
}

// One record serves for the whole file, so read_next is handed what the entry before and
// use_spectrum left in it.
void read_all(std::string_view path, const ReadOptions& options, SpectrumRecord& record) {
  SpectrumFile file = SpectrumFile::open(path).value();
  while (file.read_next(options, record) != Entry::None) use_spectrum(record);
}

void run(Input input) {
  // Static, so that one folder lasts for the process instead of being made anew for each input.
  static const test::TempFolder folder;
  const std::string path = folder.write(input.one_of(kFileNames), input.body());
  const auto offset = input.integer<std::uint32_t>();
  const bool indexes = input.flag();
  OwnedSpectrum spectrum(take_sizes(input));
  const ReadOptions options = take_options(input);

  read_all(path, options, *spectrum);
  // The offset is arbitrary: it may fall inside an entry or beyond the end of the file.
  if (read_spectrum_at_offset(path, offset, options, *spectrum) == Status::Ok) {
    use_spectrum(*spectrum);
  }
  if (indexes) index_spectrum_file(path, folder / "index", IndexContent::NamesAndOffsets);
}

}  // namespace
}  // namespace radida::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  radida::fuzz::run({data, size});
  return 0;
}
