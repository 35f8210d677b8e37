// What the elements of one scan say.
#include "mzxml/scan_elements.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::mzxml {
namespace {

// Two handlers pick what they need from the XML events of one scan. HeaderElements fills a
// ScanHeader and stops where the peaks begin; PeakElements gathers the base64 text of the list and
// leaves the decoding to a later call of decode(). In both, an optional member that is set by a
// start tag tells text() whether the pieces it receives are wanted.
std::string printable_ascii(std::string_view text) {
  std::string ascii(text);
  // Bytes above 127 go whether char is signed or not: as negative values they fail the first test,
  // as large ones the second.
  std::erase_if(ascii, [](char c) { return c < ' ' || c > '~'; });
  return ascii;
}

/// A duration such as "PT1M30.5S". A bare number is taken as seconds.
double seconds_of(std::string_view duration) {
  constexpr double kMinute = 60.0;
  constexpr double kHour = 60.0 * kMinute;
  constexpr double kDay = 24.0 * kHour;
  double seconds = 0.0;
  consume(duration, "P");
  // "PT1M30.5S" loses its "P" and "T", then 1 with 'M' adds 60 and 30.5 with 'S' adds 30.5. No
  // number follows, so the result is 90.5.
  while (true) {
    consume(duration, "T");
    const std::optional<double> count = take_double(duration);
    // A sum that has overflowed to infinity counts as 0, so that the header holds a finite time.
    if (!count) return std::isfinite(seconds) ? seconds : 0.0;
    const char unit = char_at(duration, 0);
    seconds += *count * (unit == 'D' ? kDay : unit == 'H' ? kHour : unit == 'M' ? kMinute : 1.0);
    duration = drop(duration, 1);
  }
}

void read_scan(const Attributes& attributes, ScanHeader& header) {
  header.number = leading_int(attributes["num"]);
  header.ms_level = leading_int(attributes["msLevel"]);
  header.peak_count = leading_int(attributes["peaksCount"]);
  header.retention_seconds = seconds_of(attributes["retentionTime"]);
  header.collision_energy = leading_double(attributes["collisionEnergy"]);
  header.filter_line = printable_ascii(attributes["filterLine"]);
}

void read_coordinate(std::string_view name, std::string_view value, ScanHeader& header) {
  if (name == "period") header.period = leading_int(value);
  if (name == "cycle") header.cycle = leading_int(value);
  if (name == "experiment") header.experiment = leading_int(value);
  if (name == "sample") header.sample = leading_int(value);
  if (name == "sampleName") header.sample_name = printable_ascii(value);
}

/// Nothing for a list of anything but pairs, or in an encoding that mzXML does not define.
std::optional<PeakEncoding> encoding_of(const Attributes& attributes) {
  const auto is = [&](std::string_view name, std::string_view usual) {
    // A missing attribute counts as the usual value, so only one that is present and different
    // fails. A list without any of these attributes is read as uncompressed single precision.
    return attributes.find(name).value_or(usual) == usual;
  };
  if (!is("contentType", "m/z-int") || !is("pairOrder", "m/z-int") || !is("byteOrder", "network")) {
    return std::nullopt;
  }
  const bool is_double = attributes["precision"] == "64";
  const bool is_zlib = attributes["compressionType"] == "zlib";
  if (!(is_double || is("precision", "32")) || !(is_zlib || is("compressionType", "none"))) {
    return std::nullopt;
  }
  return PeakEncoding{is_double ? Precision::Double : Precision::Single,
                      is_zlib ? Compression::Zlib : Compression::None};
}

}  // namespace

Flow HeaderElements::start_element(std::string_view name, const Attributes& attributes) {
  // Stopping here spares parsing the long list, but elements behind it in the scan do not reach
  // the header.
  if (name == "peaks") return Flow::Stop;
  if (name == "scan") {
    read_scan(attributes, header_);
  } else if (name == "precursorMz" && ++precursors_ == 1) {
    // Only precursorMz elements raise the counter, and only the first finds it at 1, so later ones
    // leave these fields and the text alone.
    header_.precursor_scan = leading_int(attributes["precursorScanNum"]);
    header_.precursor_charge = leading_int(attributes["precursorCharge"]);
    precursor_text_.emplace();
  } else if (name == "maldi") {
    header_.spot = printable_ascii(attributes["spotID"]);
  } else if (name == "coordinate") {
    read_coordinate(attributes["name"], attributes["value"], header_);
  }
  return Flow::Continue;
}

Flow HeaderElements::end_element(std::string_view name) {
  // The text may have come in pieces, so it is converted only at an end tag. The reset then keeps
  // later text, such as that of another precursor, out of it.
  if (precursor_text_) header_.precursor_mz = leading_double(*precursor_text_);
  precursor_text_.reset();
  return name == "scan" ? Flow::Stop : Flow::Continue;
}

void HeaderElements::text(std::string_view piece) {
  if (precursor_text_) *precursor_text_ += piece;
}

Flow PeakElements::start_element(std::string_view name, const Attributes& attributes) {
  // A tag that opens inside the list ends the parse with complete_ still false, so decode() gives
  // nothing.
  if (encoding_) return Flow::Stop;
  if (name == "scan") peak_count_ = saturate<std::size_t>(leading_int(attributes["peaksCount"]));
  // A list in an unsupported form leaves encoding_ empty, and a later one in the same scan may
  // still be taken.
  if (name == "peaks") encoding_ = encoding_of(attributes);
  return Flow::Continue;
}

Flow PeakElements::end_element(std::string_view name) {
  // Since a nested start tag stops the parse, the first end tag seen with an encoding set is that
  // of the list itself.
  complete_ = encoding_.has_value();
  return complete_ || name == "scan" ? Flow::Stop : Flow::Continue;
}

void PeakElements::text(std::string_view piece) {
  if (encoding_) base64_ += piece;
}

std::optional<std::vector<Peak>> PeakElements::decode() const {
  // A list that is cut off or malformed never reaches its end tag, so no partial spectrum is
  // passed off as a whole one.
  if (!complete_) return std::nullopt;
  return decode_peaks(base64_, *encoding_, peak_count_);
}

}  // namespace radida::mzxml
