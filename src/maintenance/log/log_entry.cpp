// The text of one entry of the edit log. See docs/formats/user-library.md.
#include "maintenance/log/log_entry.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/peak_texts.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tags.h"
#include "storage/spectrum/text_list.h"

namespace radida::maintenance {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

/// The value of a field. Without lines, the field is empty or zero.
using Lines = std::vector<std::string>;

Lines text_line(std::string_view text) { return text.empty() ? Lines{} : Lines{std::string(text)}; }
Lines number_line(std::int64_t number) {
  return number == 0 ? Lines{} : Lines{fmt::to_string(number)};
}

Lines exact_mass_line(const SpectrumRecord& record) {
  if (record.exact_mass == 0) return {};
  return {is_exact_mass(record.exact_mass) ? packed_f32_text(record.exact_mass) : "0"};
}

Lines precursor_line(const SpectrumRecord& record) {
  const std::uint32_t precursor = record.precursor_mz;
  if (precursor == 0) return {};
  if (precursor < kUnstatedPrecursorHundredths) return {"0"};
  if (!is_at_least_one(precursor)) return {"0.75"};
  if (!is_hundredths(precursor)) return {packed_f32_text(precursor)};
  return {fmt::format("{:.2f}", stored_value_to_dbl(precursor))};
}

Lines status_lines(const SpectrumRecord& record) {
  Lines lines;
  for (const std::string_view text : status_texts_of(record)) lines.emplace_back(text);
  std::ranges::reverse(lines);
  return lines;
}

bool has_peak_lines(const SpectrumRecord& record) {
  return AccuratePeaks(record).form() == PeakForm::Text;
}

Lines peak_lines(const SpectrumRecord& record) {
  Lines lines;
  if (has_peak_lines(record)) {
    const AccuratePeaks peaks(record);
    for (std::size_t i = 0; i < peaks.size(); ++i) lines.emplace_back(peaks.line(i));
  } else if (has_valid_peak_count(record)) {
    for (int i = 0; i < record.num_peaks; ++i) {
      lines.push_back(fmt::format("{}\t{}", +record.mz[i], +record.abundance[i]));
    }
  }
  return lines;
}

/// A text list in which some strings begin with a code that names a field of its own.
struct CodedList {
  std::string_view plain_tag;
  TextList (*strings_of)(const SpectrumRecord&);
  std::optional<int> (*code_of)(std::string_view text);
  std::size_t code_length;
  std::string (*tag_of)(int code);
  std::string_view quote;  ///< around the values in a warning
};

constexpr CodedList kTagArea{
    .plain_tag = "SYNONYMS",
    .strings_of = tags_of,
    .code_of = [](std::string_view text) -> std::optional<int> {
      const std::optional<Tag> tag = parse_tag_code(text);
      return tag ? std::optional(static_cast<int>(*tag)) : std::nullopt;
    },
    .code_length = kTagCodeLength,
    .tag_of =
        [](int code) {
          const auto tag = static_cast<Tag>(code);
          return std::string(tag == Tag::RetentionIndex ? "RI" : tag_keyword(tag));
        },
};

constexpr CodedList kRiData{
    .plain_tag = "RIDATA_UNNUMBERED",
    .strings_of = ridata_of,
    .code_of = [](std::string_view text) -> std::optional<int> {
      if (!is_digit(char_at(text, 0)) || !is_digit(char_at(text, 1))) return std::nullopt;
      return leading_int(text.substr(0, 2));
    },
    .code_length = 2,
    .tag_of = [](int code) { return fmt::format("RIDATA_{:02}", code); },
    .quote = "\"",
};

class EntryWriter {
 public:
  EntryWriter(const LoggedChange& change, const MolfileSource& molfile_of)
      : change_(change), molfile_of_(molfile_of) {}

  std::string write(std::string_view time) && {
    line(fmt::format("##{} DATA, ID={}, executed {}", kind(), change_.id, time));
    line(fmt::format("! Reason: {}", reason()));
    field("NAME", [](const auto& record) { return text_line(field_text(record.name)); });
    coded_list(kTagArea);
    identifiers();
    masses();
    ion();
    field("COMMENT", [](const auto& record) { return text_line(field_text(record.comment)); });
    field("OLDSTATUS", status_lines, !is_edit());
    coded_list(kRiData);
    field("MS SPECTRUM", peak_lines, differs(has_peak_lines));
    structure();
    line(fmt::format("##END {} DATA", kind()));
    line("");
    return std::move(text_);
  }

 private:
  bool is_edit() const { return change_.before != nullptr && change_.after != nullptr; }

  std::string_view kind() const {
    if (is_edit()) return "EDIT";
    return change_.after != nullptr ? "INSERT" : "DELETE";
  }

  std::string_view reason() const {
    const SpectrumRecord* after = change_.after;
    if (after == nullptr || after->status_texts == nullptr) return "Unknown";
    return field_text(buffer_of(after->status_texts, after->status_size));
  }

  /// A record that is not there has the empty value.
  template <typename Getter>
  auto values(Getter value_of) const {
    using Value = std::invoke_result_t<Getter, const SpectrumRecord&>;
    return std::pair(change_.before != nullptr ? value_of(*change_.before) : Value{},
                     change_.after != nullptr ? value_of(*change_.after) : Value{});
  }

  template <typename Getter>
  bool differs(Getter value_of) const {
    const auto [before, after] = values(value_of);
    return before != after;
  }

  void line(std::string_view text) { text_.append(text).append(kLineEnd); }

  void value(const Lines& lines) {
    if (lines.empty()) line("");
    for (const std::string& text : lines) line(text);
  }

  /// Readers of the log expect an old structure to begin on the line of its marker.
  enum class OldValue : bool { OwnLine, SameLine };

  void block(std::string_view tag, const Lines& before, const Lines& after,
             OldValue old_value = OldValue::OwnLine) {
    line(fmt::format("@@{}", tag));
    if (is_edit()) {
      text_.append("@@OLD VALUE=");
      if (old_value == OldValue::OwnLine) text_.append(kLineEnd);
    }
    if (change_.before != nullptr) value(before);
    if (is_edit()) line("@@NEW VALUE=");
    if (change_.after != nullptr) value(after);
  }

  /// Writes a block if the lines differ, or if `changed` knows of a change that they do not show.
  template <typename Getter>
  void field(std::string_view tag, Getter lines_of, bool changed = false) {
    const auto [before, after] = values(lines_of);
    if (changed || before != after) block(tag, before, after);
  }

  void identifiers() {
    field("ZIRK#", [](const auto& record) { return number_line(record.library_number); });
    field("CAS#",
          [](const auto& record) { return number_line(static_cast<std::uint32_t>(record.cas)); });
    field("COMPOUND_HASH",
          [](const auto& record) { return text_line(field_text(record.compound_hash)); });
    field("COMPOUND_ID", [](const auto& record) {
      return number_line(static_cast<std::int32_t>(record.compound_id));
    });
    field("FORMULA", [](const auto& record) { return text_line(field_text(record.formula)); });
  }

  void masses() {
    field("MW", [](const auto& record) { return number_line(record.mw); });
    const auto shown_exact_mass = [&](const auto& record) {
      return is_edit() && !is_exact_mass(record.exact_mass) ? Lines{} : exact_mass_line(record);
    };
    field("EXACT_MW", shown_exact_mass,
          differs([](const auto& record) { return record.exact_mass; }));
    field("PRECURSORMZ", precursor_line,
          differs([](const auto& record) { return record.precursor_mz; }));
  }

  void ion() {
    field("EXTRA_CHARGE", [](const auto& record) { return number_line(record.charge); });
    const auto [before, after] = values([](const auto& record) { return record.polarity; });
    if (before != after) block("EXTRA_ION_MODE", {std::string(1, before)}, {std::string(1, after)});
  }

  void coded_list(const CodedList& list) {
    const auto plain_strings = [&](const SpectrumRecord& record) {
      Lines lines;
      for (const std::string_view text : list.strings_of(record)) {
        if (!list.code_of(text)) lines.emplace_back(text);
      }
      return lines;
    };
    if (is_edit()) {
      std::map<int, std::pair<Lines, Lines>> fields;
      for (auto& [code, text] : last_values(list, *change_.before, "OLD")) {
        fields[code].first = {std::move(text)};
      }
      for (auto& [code, text] : last_values(list, *change_.after, "NEW")) {
        fields[code].second = {std::move(text)};
      }
      field(list.plain_tag, plain_strings);
      for (const auto& [code, sides] : fields) {
        if (sides.first != sides.second) block(list.tag_of(code), sides.first, sides.second);
      }
    } else {
      field(list.plain_tag, plain_strings);
      all_coded_strings(list);
    }
  }

  /// By code. Warns of each value that a later one replaces.
  std::map<int, std::string> last_values(const CodedList& list, const SpectrumRecord& record,
                                         std::string_view side) {
    std::map<int, std::string> texts;
    for (const std::string_view text : list.strings_of(record)) {
      const std::optional<int> code = list.code_of(text);
      if (!code) continue;
      const std::string_view rest = drop(text, list.code_length);
      if (texts.contains(*code)) {
        line(fmt::format("==>WARNING: Two {1} values of {2}: {0}{3}{0} and {0}{4}{0}", list.quote,
                         side, list.tag_of(*code), texts[*code], rest));
      }
      texts[*code] = rest;
    }
    return texts;
  }

  void all_coded_strings(const CodedList& list) {
    const auto [before, after] = values(list.strings_of);
    for (const std::string_view text : change_.after != nullptr ? after : before) {
      if (const std::optional<int> code = list.code_of(text)) {
        const Lines lines = text_line(drop(text, list.code_length));
        block(list.tag_of(*code), lines, lines);
      }
    }
  }

  void structure() {
    const auto number = [](const auto& record) { return record.structure_ref.number; };
    const auto store = [](const auto& record) {
      return std::pair(+record.structure_ref.kind, +record.structure_ref.library);
    };
    if (!differs(number) && !(is_edit() && differs(store))) return;
    const auto [before, after] = values(molfile_of_);
    if (!before || before != after) {
      block("STRUCTURE", molfile_lines(before), molfile_lines(after), OldValue::SameLine);
    }
  }

  static Lines molfile_lines(const std::optional<std::string>& molfile) {
    if (!molfile) return {"Error reading molfile"};
    std::string_view text = *molfile;
    while (text.ends_with(kLineEnd)) text.remove_suffix(kLineEnd.size());
    return {std::string(text)};
  }

  const LoggedChange& change_;
  const MolfileSource& molfile_of_;
  std::string text_;
};

}  // namespace

std::string format_log_entry(const LoggedChange& change, std::string_view time,
                             const MolfileSource& molfile_of) {
  return EntryWriter(change, molfile_of).write(time);
}

}  // namespace radida::maintenance
