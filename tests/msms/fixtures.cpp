// Small MS/MS spectra and options for tests of the matcher.
#include "msms/fixtures.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "base/numbers.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

// Keeps the top ten mantissa bits under a four-bit exponent that counts from 2^-6, so 1.0 becomes
// 0x6000 and 999 becomes 0xFF38. Only values from 1/64 to just below 1024 fit that exponent. The
// mask leaves the two lowest bits clear for mzbin() to fill.
std::uint16_t packed_intensity(double value) {
  return ((std::bit_cast<std::uint64_t>(value) - 0x3F90'0000'0000'0000) >> 40) & 0xFFFC;
}

// Counts a y ion's position from the front of an eight-residue peptide: y6 gives 8 - 6 = 2, the
// same cleavage as b2. A number above 8 would wrap.
constexpr std::uint32_t y_word(std::uint32_t number) { return 1 | (8 - number) << 4 | 1 << 13; }
constexpr std::uint32_t b_word(std::uint32_t number) { return 2 | number << 4 | 1 << 13; }

}  // namespace

NewSpectrum Msms::fields() const {
  NewSpectrum fields{
      .name = name, .peaks = {}, .mw = mw, .comment = comment, .precursor = precursor};
  for (const Peak& peak : peaks) {
    // The second tab is written only with a label, so an unlabelled line has just two columns.
    fields.accurate_peaks.push_back(fmt::format("{}\t{}{}{}", peak.mz, peak.intensity,
                                                peak.label.empty() ? "" : "\t", peak.label));
    const auto mz = round_half_up<std::uint32_t>(peak.mz);
    // Comparing with the last nominal peak alone is enough because m/z ascends: 100.0 and 100.4
    // share the peak at 100. Each intensity is rounded before it is added, so two of 0.4 add
    // nothing.
    if (fields.peaks.empty() || fields.peaks.back().mz != mz) fields.peaks.push_back({mz, 0});
    fields.peaks.back().abundance += round_half_up<std::uint32_t>(peak.intensity);
  }
  return fields;
}

OwnedSpectrum Msms::record() const {
  OwnedSpectrum spectrum = make_spectrum(fields());
  // The charge is not among the fields, so it has to be set on the finished record.
  spectrum->charge = charge;
  return spectrum;
}

StoredMzbin Msms::mzbin(MzbinLayout layout) const {
  // The text before the slash is taken as the sequence: "PEPTIDEK/2" gives length 8, a name
  // without a slash 0.
  const std::size_t slash = name.find('/');
  StoredMzbin stored{
      .layout = layout,
      .name = name,
      .peptide_length = slash == std::string::npos ? 0 : saturate<std::uint32_t>(slash),
      .precursor_mz = dbl_to_packed_f32(precursor),
      .mass = mw,
      .charge = charge};
  // An annotation word is split: its low 16 bits are stored whole, bits 16 and 17 in the free low
  // bits of the intensity. A word of 1 << 18 or more would spill into the intensity itself.
  for (const Peak& peak : peaks) {
    stored.peaks.push_back(
        {dbl_to_packed_f32(peak.mz), static_cast<std::uint16_t>(peak.word),
         static_cast<std::uint16_t>(packed_intensity(peak.intensity) | peak.word >> 16)});
  }
  return stored;
}

// Capacity 10 gives 258 bytes, all zero, so the count starts at 0.
PeakList::PeakList(std::int32_t capacity) : bytes_(48 + 21 * capacity) {
  get()->capacity = capacity;
}

std::vector<std::string> PeakList::entries() {
  // Copies the four bytes out, which works whatever the array's type or alignment.
  const auto word = [](const void* array, int index) {
    std::int32_t value = 0;
    std::memcpy(&value, static_cast<const char*>(array) + 4 * index, 4);
    return value;
  };
  std::vector<std::string> entries;
  for (int i = 0; i < get()->count; ++i) {
    // Unary plus promotes the share to an integer, so that it prints as a number and not as a
    // character.
    entries.push_back(fmt::format("{} {} {}", word(get()->record_indexes, i),
                                  get()->texts + word(get()->text_offsets, i), +get()->shares[i]));
  }
  return entries;
}

SearchOptions plain_options() {
  SearchOptions options{.letter = SearchLetter::Msms, .min_mz = {1.0}};
  options.msms = {.product_tolerance = {1.0F}, .prefilter_code = 2, .annotation_off = true};
  return options;
}

SearchOptions annotated_options(std::int8_t level) {
  SearchOptions options = plain_options();
  options.msms.annotation_off = false;
  options.msms.annotation_level = level;
  return options;
}

// Takes a copy, so these modifiers can be chained without changing the caller's options.
SearchOptions with_second_pass(SearchOptions options) {
  options.msms.any_precursor = options.msms.shifted_peaks = true;
  return options;
}

SearchOptions with_alignment(SearchOptions options) {
  options.msms.dynamic_programming = true;
  return options;
}

msms::MatchResult match(const Msms& query, const Msms& library, const SearchOptions& options) {
  // Both temporary records live until the end of the full expression, and so outlast the matcher's
  // use of them.
  return msms::Matcher(*query.record(), options).match(*library.record());
}

msms::MatchResult match_mzbin(const Msms& query, const Msms& library, const SearchOptions& options,
                              MzbinLayout layout) {
  const Bytes bytes = mzbin_record_of(library.mzbin(layout));
  const MzbinRecord mzbin = parse_mzbin_record(bytes).value();
  Msms header = library;
  // With its own peaks gone, the header record can contribute only its other fields, such as
  // precursor and charge.
  header.peaks.clear();
  return msms::Matcher(*query.record(), options).match(*header.record(), &mzbin);
}

// A product of 300 with totals 400 and 900 gives 100 * 300 / 600 = 50. A total of zero has no
// meaningful result.
double cosine(double product, double query, double library) {
  return 100.0 * product / std::sqrt(query * library);
}

Msms library_peptide() {
  return {.peaks = {{147.113, 250, "y1/0.0", y_word(1)},
                    {227.103, 600, "b2/0.0", b_word(2)},
                    {276.155, 450, "y2/0.0", y_word(2)},
                    {391.182, 999, "y3/0.0", y_word(3)},
                    {504.266, 600, "y4/0.0", y_word(4)},
                    {605.314, 100, "y5/0.0", y_word(5)},
                    {702.367, 300, "y6/0.0", y_word(6)}},
          .precursor = 464.734,
          .charge = 2,
          .name = "PEPTIDEK/2",
          .mw = 927};
}

// Lacks y5 at 605.314 and adds 180 and 620. Its peaks carry no labels, and its name stays the
// default.
Msms query_peptide() {
  return {.peaks = {{147.113, 300},
                    {180.0, 50},
                    {227.103, 500},
                    {276.155, 400},
                    {391.182, 999},
                    {504.266, 700},
                    {620.0, 450},
                    {702.367, 200}},
          .precursor = 464.734,
          .charge = 2};
}

}  // namespace radida::test
