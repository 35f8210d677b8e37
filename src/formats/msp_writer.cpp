// Writing a spectrum as an MSP entry.
#include "formats/msp_writer.h"

#include <fmt/format.h>

#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/ri_export.h"
#include "formats/text/number_text.h"
#include "formats/writers/entry_file.h"
#include "formats/writers/peak_table.h"
#include "storage/annotation/precursor_info.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"

namespace radida::formats {
namespace {

constexpr std::string_view kPrecursorKey = "PrecursorMZ";

std::string limited(std::string_view text) {
  constexpr std::size_t kLimit = 511;
  return greek_codes_to_words(text.substr(0, kLimit), kLimit);
}

/// Whether `mz` packs to the code `precursor` or to one beside it.
bool packs_to(double mz, std::uint32_t precursor) {
  return mz >= 1.0 && fits_packed_f32(mz) &&
         std::abs(std::int64_t{dbl_to_packed_f32(mz)} - precursor) <= 1;
}

struct MzList {
  double last = 0.0;
  int further_values = 0;
};

/// Numbers separated by ',' or ';', up to the first that is 0.
MzList parse_mz_list(std::string_view text) {
  MzList list{.last = take_double(text).value_or(0.0)};
  while (list.last != 0.0) {
    take_while(text, is_blank);
    if (!consume(text, ",") && !consume(text, ";")) break;
    const double next = take_double(text).value_or(0.0);
    if (next == 0.0) break;
    list = {next, list.further_values + 1};
  }
  return list;
}

class MspText {
 public:
  MspText(const SpectrumRecord& record, const MspOptions& options)
      : record_(record), options_(options), precursor_(record.precursor_mz) {}

  std::string build() && {
    line("Name", limited(field_text(record_.name)));
    write_tags();
    write_masses();
    if (!has_precursor_tag_ && !comment_states_precursor()) write_precursor();
    write_identifiers();
    line_unless_empty("Comments", field_text(record_.comment));
    for (const std::string_view entry : ridata_of(record_)) {
      text_ += fmt::format("RIDATA_{}:{}\n", entry.substr(0, 2), drop(entry, 2));
    }
    write_peaks();
    return std::move(text_);
  }

 private:
  void line(std::string_view key, std::string_view value) {
    text_.append(key).append(": ").append(value).append("\n");
  }
  void line_unless_empty(std::string_view key, std::string_view value) {
    if (!value.empty()) line(key, value);
  }

  /// The last retention-index field gives its place to the indexes that are exported.
  void write_tags() {
    const auto ri = exported_ri_text(record_, ri_type_hint(options_.ri_options), RiNames::Long);
    const std::optional<std::string_view> last_ri = find_last_tag(record_, Tag::RetentionIndex);
    for (const std::string_view field : tags_of(record_)) {
      const std::optional<Tag> tag = parse_tag_code(field);
      const std::string_view value = tag_value(field);
      if (!tag) {
        line("Synon", limited(field));
      } else if (tag == Tag::PrecursorMz) {
        write_precursor_tag(value);
      } else if (tag != Tag::Link) {
        const bool is_last_ri = ri && last_ri && value.data() == last_ri->data();
        line(tag_keyword(*tag), limited(is_last_ri ? *ri : value));
      }
    }
    if (ri && !last_ri) line(tag_keyword(Tag::RetentionIndex), *ri);
  }

  /// A single value that contradicts the record's precursor is replaced by that.
  void write_precursor_tag(std::string_view value) {
    constexpr double kTolerance = 5e-5;
    const MzList list = parse_mz_list(value);
    has_precursor_tag_ = true;
    has_precursor_list_ = has_precursor_list_ || list.further_values > 0;
    const bool agrees = is_hundredths(precursor_)
                            ? is_at_least_one(precursor_) && list.last >= 1.0 &&
                                  std::abs(stored_value_to_dbl(precursor_) - list.last) < kTolerance
                            : packs_to(list.last, precursor_);
    if (agrees || has_precursor_list_) {
      line(kPrecursorKey, limited(value));
    } else {
      write_precursor();
    }
  }

  bool comment_states_precursor() const {
    constexpr double kRelativeTolerance = 1e-8;
    PrecursorInfo info;
    parse_comment_precursor(field_text(record_.comment), info);
    const double stated =
        info.mz[info.mz.has(MzSource::ExactKey) ? MzSource::ExactKey : MzSource::ParentKey];
    if (!is_hundredths(precursor_)) return packs_to(stated, precursor_);
    const double mz = stored_value_to_dbl(precursor_);
    return std::abs(mz - stated) < mz * kRelativeTolerance;
  }

  void write_precursor() {
    if (!is_at_least_one(precursor_)) return;
    line(kPrecursorKey, is_hundredths(precursor_)
                            ? fmt::format("{:.2f}", stored_value_to_dbl(precursor_))
                            : packed_f32_text(precursor_));
  }

  void write_masses() {
    constexpr double kRelativeTolerance = 1e-6;
    line_unless_empty("Formula", field_text(record_.formula));
    if (record_.mw != 0) line("MW", std::to_string(record_.mw));
    if (!is_exact_mass(record_.exact_mass)) return;
    const double mass = packed_f32_to_dbl(record_.exact_mass);
    if (std::abs(mass - record_.mw) > mass * kRelativeTolerance) {
      line("ExactMass", packed_f32_text(record_.exact_mass));
    }
  }

  void write_identifiers() {
    std::string numbers;
    if (is_representative(record_.cas)) {
      numbers = "COMPOUND_REP: " + std::to_string(-record_.cas);
    } else if (record_.cas != 0) {
      numbers = "CAS#: " + format_cas_number(static_cast<std::uint32_t>(record_.cas));
    }
    if (record_.library_number != 0) {
      numbers +=
          (numbers.empty() ? "ZIRK#: " : ";  ZIRK#: ") + std::to_string(record_.library_number);
    }
    if (!numbers.empty()) text_.append(numbers).append("\n");

    line("DB#", std::to_string(spectrum_record_id(record_, options_.library_kind)));
    if (record_.compound_id != 0) {
      line("COMPOUND_ID", std::to_string(static_cast<std::int32_t>(record_.compound_id)));
    }
    line_unless_empty("COMPOUND_HASH", field_text(record_.compound_hash));
  }

  void write_peaks() {
    constexpr int kPairsPerLine = 5;
    if (const std::optional<PeakTable> table = accurate_peak_table(record_)) {
      text_ += fmt::format("Num Peaks: {}\n{}\n", table->count, table->lines);
      return;
    }
    const int count = nominal_peak_count(record_);
    text_ += fmt::format("Num Peaks: {}", count);
    for (int i = 0; i < count; ++i) {
      if (i % kPairsPerLine == 0) text_ += '\n';
      text_ += fmt::format("{} {}; ", +record_.mz[i], +record_.abundance[i]);
    }
    text_ += "\n\n";
  }

  const SpectrumRecord& record_;
  const MspOptions& options_;
  std::uint32_t precursor_;
  bool has_precursor_tag_ = false;
  bool has_precursor_list_ = false;
  std::string text_;
};

}  // namespace

std::string msp_text(const SpectrumRecord& record, const MspOptions& options) {
  return MspText(record, options).build();
}

Status write_msp_spectrum(std::string_view path, const SpectrumRecord& record,
                          const MspOptions& options) {
  return append_entry(path, record, msp_text(record, options));
}

}  // namespace radida::formats
