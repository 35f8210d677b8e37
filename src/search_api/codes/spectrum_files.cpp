// Search codes that read, index and write files of spectra.
#include "search_api/codes/spectrum_files.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/scoring/query_ri.h"
#include "formats/file_index.h"
#include "formats/jcamp_writer.h"
#include "formats/msp_writer.h"
#include "formats/ri_export.h"
#include "formats/spectrum_file.h"
#include "search_api/options.h"

namespace radida::api {
namespace {

using formats::ReadOptions;

// Byte 0 is the lowest. In an option word of 0x030504, index 0 gives 4, index 1 gives 5 and index
// 2 gives 3.
std::uint8_t option_byte(const Request& request, int index) {
  return static_cast<std::uint8_t>(request.option_word >> (8 * index));
}

/// The byte holds the places plus one, so that 0 can ask for the usual number.
int decimals_of(std::uint8_t byte) {
  // A byte of 1 asks for no decimals and a byte of 5 for four, up to the highest number allowed.
  return byte == 0 ? ReadOptions::kUsualDecimals : std::min(byte - 1, ReadOptions::kMaxDecimals);
}

formats::PeakCalibration calibration_of(const Request& request) {
  // The calibration shares the work area with the answers of other codes, such as the histogram of
  // the key requests, so the host must fill it in before it reads a spectrum.
  const radida_calibration packed = request.work.calibration;
  return {packed.mz_factor, packed.mz_offset, packed.relative_threshold, packed.min_abundance};
}

// The in-source option wins when both are set, and with neither the spectrum counts as nominal.
formats::SpectrumKind spectrum_kind_of(const Request& request) {
  if (has_option(request, RADIDA_IN_SOURCE_SPECTRUM)) return formats::SpectrumKind::InSource;
  if (has_option(request, RADIDA_ACCURATE_SPECTRUM)) return formats::SpectrumKind::Accurate;
  return formats::SpectrumKind::Nominal;
}

// The bytes of the option word are not in the order of these fields: byte 0 is for the products,
// byte 1 for the precursor and byte 2 for the rest.
ReadOptions read_options_of(const Request& request) {
  return {.calibration = calibration_of(request),
          .precursor_decimals = decimals_of(option_byte(request, 1)),
          .product_decimals = decimals_of(option_byte(request, 0)),
          .other_decimals = decimals_of(option_byte(request, 2)),
          .kind = spectrum_kind_of(request),
          .keep_synonyms = has_option(request, RADIDA_KEEP_SYNONYMS),
          .ri_hint = ri_type_hint(request.options.ri_options)};
}

// The writers are told the kind of the library that the query's own locator names, so the locator
// must be set even when the query did not come from a search.
LibraryKind query_library_kind(const Engine& engine, const Request& request) {
  return engine.libraries.kind_of(request.query->locator.library);
}

}  // namespace

// The status is Ok whatever the indexing returns, so the host has to judge the result by
// file_number. The same holds for index_file().
Status list_file_names(Engine& /*engine*/, Request& request) {
  request.file_number = formats::index_spectrum_file(request.spectrum_file, request.output_file,
                                                     formats::IndexContent::Names);
  return Status::Ok;
}

Status index_file(Engine& engine, Request& request) {
  request.file_number = formats::index_spectrum_file(request.spectrum_file, request.output_file,
                                                     formats::IndexContent::NamesAndOffsets,
                                                     progress_channel(engine, request));
  return Status::Ok;
}

// file_number is input here and says which spectrum to read, whereas the two index functions write
// their result to it. Of the options, this read uses the calibration alone; the decimals, the kind
// and the synonyms matter only to read_spectrum_at().
Status read_numbered_spectrum(Engine& /*engine*/, Request& request) {
  return formats::read_nth_spectrum(request.spectrum_file, request.file_number,
                                    calibration_of(request), *request.query);
}

Status read_spectrum_at(Engine& /*engine*/, Request& request) {
  const std::string_view offset = request_text(request);
  // The offset comes as text and has to start with a digit: "120" is taken as offset 120, while
  // "x120" is refused before the file is touched.
  if (!is_digit(char_at(offset, 0))) return Status::BadArgument;
  return formats::read_spectrum_at_offset(request.spectrum_file, leading_unsigned(offset),
                                          read_options_of(request), *request.query);
}

Status write_query_msp(Engine& engine, Request& request) {
  return formats::write_msp_spectrum(
      request.output_file, *request.query,
      {query_library_kind(engine, request), request.options.ri_options});
}

Status write_query_jcamp(Engine& engine, Request& request) {
  const SearchOptions options = decode_search_options(request.options);
  // The index written is worked out from the query's retention indexes and the decoded search
  // options, so the same query can give another value under other options.
  const std::int32_t index = engine::setup_query_ri(request.query->ri, options).penalty_value();
  return formats::write_jcamp_spectrum(request.output_file, *request.query,
                                       {query_library_kind(engine, request), index});
}

Status make_ri_tag_text(Engine& /*engine*/, Request& request) {
  // Any nonzero value in the lowest byte of the option word chooses the short names.
  const RiNames names = option_byte(request, 0) != 0 ? RiNames::Short : RiNames::Long;
  // The result replaces the request's text, cut to the room there.
  copy_bounded(request.text, formats::ri_tag_text_of_record(*request.query, names));
  return Status::Ok;
}

}  // namespace radida::api
