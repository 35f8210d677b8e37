// Writing a spectrum as a block of JCAMP-DX.
#include "formats/jcamp_writer.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "formats/text/number_text.h"
#include "formats/writers/entry_file.h"
#include "formats/writers/peak_table.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida::formats {
namespace {

constexpr std::size_t kLineWidth = 76;
constexpr std::size_t kMaxCommentLength = 237;
constexpr std::size_t kMaxNameLength = 247;

/// Blanks at the end are left for the next line, because readers would drop them.
std::string_view take_piece(std::string_view& text, std::size_t width) {
  std::string_view piece = text.substr(0, width);
  piece = piece.substr(0, piece.find_last_not_of(' ') + 1);
  text.remove_prefix(piece.size());
  return piece;
}

void write_jcamp_label(std::string& out, std::string_view label, std::string_view text) {
  const std::string start = fmt::format("##{}=", label);
  out.append(start).append(take_piece(text, kLineWidth - start.size())).append("\n");
  for (std::size_t blanks = 0; (blanks = text.find_first_not_of(' ')) != kNotFound;) {
    // A run that would fill the line shrinks to one blank.
    if (blanks >= kLineWidth) text.remove_prefix(blanks - 1);
    // No continuation may look like a label.
    std::ranges::unique_copy(take_piece(text, kLineWidth), std::back_inserter(out),
                             [](char a, char b) { return a == '#' && b == '#'; });
    out += '\n';
  }
}

std::string cas_text(std::int32_t cas_field) {
  constexpr std::uint32_t kLeastCasNumber = 10'000;
  const auto number = static_cast<std::uint32_t>(cas_field);
  return is_representative(cas_field) || number < kLeastCasNumber ? "0" : format_cas_number(number);
}

std::int32_t retention_index_of(const SpectrumRecord& record, const JcampOptions& options) {
  if (options.retention_index != 0 || ri_slot_count(record.ri) == 0) return options.retention_index;
  return static_cast<std::int32_t>(ri_slot(record.ri, 0).value);
}

PeakTable peak_table_of(const SpectrumRecord& record) {
  if (std::optional<PeakTable> table = accurate_peak_table(record)) {
    table->lines += '\n';
    return std::move(*table);
  }
  PeakTable table{.count = static_cast<std::size_t>(nominal_peak_count(record))};
  for (std::size_t i = 0; i < table.count; ++i) {
    table.lines += fmt::format("{:6}{:11}\n", +record.mz[i], +record.abundance[i]);
  }
  return table;
}

}  // namespace

std::string jcamp_text(const SpectrumRecord& record, const JcampOptions& options) {
  const auto id = static_cast<std::int32_t>(spectrum_record_id(record, options.library_kind));
  const std::string_view comment = field_text(record.comment).substr(0, kMaxCommentLength);
  const std::string_view name = field_text(record.name).substr(0, kMaxNameLength);
  const std::string_view formula = field_text(record.formula);
  const PeakTable peaks = peak_table_of(record);

  std::string out;
  write_jcamp_label(out, "TITLE", fmt::format("Library Entry {}", id));
  out += "##JCAMP-DX=Revision 4.10 \n##DATA TYPE=MASS SPECTRUM\n";
  write_jcamp_label(out, "SAMPLE DESCRIPTION",
                    comment.empty() ? "Exported from ZIRK Spectrova" : comment);
  out += "##NAMES=HP\n";
  write_jcamp_label(out, "CAS NAME", greek_codes_to_words(name, kMaxNameLength + 1));
  if (!formula.empty()) out += fmt::format("##MOLFORM={}\n", formula);
  out += fmt::format("##CAS REGISTRY NO={}\n", cas_text(record.cas));
  out += "##MP= -300\n##BP= -300\n";
  out += fmt::format("##MW= {}\n", static_cast<std::int32_t>(record.mw));
  out += fmt::format("##$RETENTION INDEX={}\n", retention_index_of(record, options));
  out += "##$CONDENSED SPECTRUM=NO\n";
  out += fmt::format("##NPOINTS= {}\n##XYDATA=(XY..XY) 1 \n{}##END=\n", peaks.count, peaks.lines);
  return out;
}

Status write_jcamp_spectrum(std::string_view path, const SpectrumRecord& record,
                            const JcampOptions& options) {
  return append_entry(path, record, jcamp_text(record, options));
}

}  // namespace radida::formats
