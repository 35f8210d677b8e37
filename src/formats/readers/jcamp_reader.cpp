// JCAMP-DX: the next block that is a mass spectrum with a table of (XY..XY) pairs.
#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/jcamp_formula.h"
#include "formats/readers/jcamp_texts.h"
#include "formats/readers/peak_lines.h"
#include "formats/readers/precursor.h"
#include "formats/readers/readers.h"
#include "formats/text/number_text.h"
#include "storage/formula/composition.h"

namespace radida::formats {
namespace {

// Looks for a title near the start, then passes the lines of the block one by one to JcampTexts,
// which writes the texts into the record, and to read_number, which keeps the figures in members.
// A peak table is read with whatever has been stated above it, so point count, factor and
// precursor must precede it. The first table with peaks completes the entry, and lines below it
// are not interpreted. A block of another kind is skipped up to the next title, where reading goes
// on with the same JcampBlock object.
constexpr std::uint64_t kLinesBeforeTitle = 6;

// A data type without a value rules nothing out, so such a block is still read as a spectrum.
bool is_of_foreign_block(const JcampLine& line) {
  return line.label == JcampLabel::StructureBlock ||
         (line.label == JcampLabel::DataType && !line.value.empty() &&
          !jcamp_label_equal(line.value, "MASS SPECTRUM"));
}

struct Title {
  JcampLine line;
  std::uint64_t start;
};

// With the limit of 6 the title itself must be among the first six text lines. Without a limit the
// search runs to the end of the file.
std::optional<Title> find_title(LineReader& lines, std::uint64_t max_lines = UINT64_MAX) {
  for (std::uint64_t i = 0; i < max_lines; ++i) {
    const Line line = lines.read_text_line();
    if (!line) break;
    const JcampLine parsed = jcamp_parse_label(line.text);
    if (parsed.label == JcampLabel::Title) return Title{parsed, line.start};
  }
  return std::nullopt;
}

class JcampBlock {
 public:
  // A record without room for peak texts is treated as Nominal here, whatever kind the host asked
  // for.
  JcampBlock(LineReader& lines, const ReadOptions& options, SpectrumRecord& record)
      : lines_(lines),
        options_(options),
        record_(record),
        texts_(options, record),
        type_(can_hold_peak_texts(record) ? options.kind : SpectrumKind::Nominal) {}

  Entry read(std::string_view title) {
    const auto synonyms = options_.keep_synonyms ? NameSynonyms::Keep : NameSynonyms::Cut;
    texts_.start_block(title);
    while (const Line line = lines_.read_text_line()) {
      // The parser is given the label before this line, so the line must not be parsed until
      // texts_ has taken the one above it.
      const JcampLine parsed = jcamp_parse_label(line.text, texts_.previous(), synonyms);
      if (is_of_foreign_block(parsed)) {
        if (!skip_to_next_block()) return Entry::None;
        continue;
      }
      // Comes before the table is read because any labelled line, the table's own included, closes
      // the open tagged field. Only then does texts_.precursor() hold a value that ran over
      // several lines.
      texts_.read(parsed);
      if (parsed.label == JcampLabel::PeakTable) {
        // A table that yields no pair does not end the block: a later one may hold the peaks.
        if (const std::optional<Entry> entry = read_table(parsed.value)) return *entry;
        continue;
      }
      read_number(parsed.label, parsed.value);
    }
    // The lines ran out before any table gave a peak, so the record gets a zero peak and is then
    // completed like the others.
    store_zero_peak(record_);
    return finish({});
  }

 private:
  bool skip_to_next_block() {
    const std::optional<Title> title = find_title(lines_);
    if (!title) return false;
    weight_ = 0.0;
    texts_.start_block(title->line.value);
    // start_block has already taken the name from this title. Reading it once more marks it as a
    // later title, which read_names accepts as a name where it would not accept the first title of
    // the file.
    texts_.read(title->line);
    return true;
  }

  void read_number(JcampLabel label, std::string_view value) {
    const double number = leading_double(value);
    if (label == JcampLabel::PointCount) point_count_ = leading_int(value);
    // A factor of 0 or less is ignored, and the earlier one, at first 1.0, stays in force.
    if (label == JcampLabel::XFactor && number > 0.0) x_factor_ = number;
    if (label == JcampLabel::MolecularWeight) weight_ = number;
    if (label == JcampLabel::NominalMass) nominal_mass_ = round_half_up<std::uint32_t>(number);
    if (label == JcampLabel::MonoisotopicMass) exact_mass_ = parse_mass_packed(value);
    if (label == JcampLabel::RetentionIndex) retention_index_ = jcamp_retention_index(value);
    if (label == JcampLabel::CasNumber) {
      record_.cas = static_cast<std::int32_t>(parse_cas_number(value));
    }
  }

  /// Nothing when the table held no peak, and the block reads on.
  std::optional<Entry> read_table(std::string_view form) {
    // Without a point count above the table, or with another form of table, the entry is given up
    // and no later table is tried.
    if (point_count_ <= 0 || !jcamp_starts_with(form, "(XY..XY)")) return Entry::None;
    // The comment is whole by now and may name the precursor too. The precursor has to be in the
    // record before mz_decimals is called below, since the decimals differ for spectra with and
    // without one.
    if (texts_.has_extensions()) {
      parse_comment_precursor(field_text(record_.comment), texts_.precursor());
      store_picked_precursor(texts_.precursor(), options_, record_);
    }
    type_.add_stated(texts_.precursor().spectrum_type);
    const std::optional<int> decimals = type_.mz_decimals(record_, options_);
    if (!decimals) {
      const std::optional<Entry> entry =
          read_nominal_table(lines_, point_count_, x_factor_, options_.calibration, record_);
      if (!entry) return std::nullopt;
      // The nominal reader gives only an Entry, so the other members of PeaksRead keep their
      // defaults.
      return finish({*entry});
    }
    const PeaksRead peaks =
        read_peak_lines(lines_, PeakSyntax::Jcamp, point_count_, options_, decimals, record_);
    if (record_.num_peaks == 0) return std::nullopt;
    return finish(peaks);
  }

  Entry finish(const PeaksRead& peaks) {
    if (retention_index_) {
      add_ri_slot(record_.ri, RiType::Unspecified,
                  PackedRi{.value = *retention_index_, .count = 1}.word());
    }
    // An unusable entry keeps its formula as the file wrote it, since the formula is rewritten in
    // store_masses.
    if (peaks.entry != Entry::Unusable) store_masses();
    type_.mark_without_precursor(record_, texts_.precursor().spectrum_type);
    note_threshold_used(record_, peaks.threshold_used);
    return peaks.entry;
  }

  void store_masses() {
    // Must come first, because it puts the plain formula into the record, from which the exact
    // mass is worked out below.
    const std::int32_t formula_mass = jcamp_normalize_formula(record_.formula);
    record_.mw = nominal_mass_;
    // A stated nominal mass wins, then the formula, then the rounded molecular weight. "C6 H12 O"
    // gives 72 + 12 + 16 = 100. With no usable formula, a weight of 58.44 gives 58.
    if (record_.mw == 0) record_.mw = static_cast<std::uint32_t>(formula_mass);
    if (record_.mw == 0) record_.mw = round_half_up<std::uint32_t>(weight_);
    // The formula is asked only when the file states no monoisotopic mass, and 0 stands for
    // neither being known.
    if (!exact_mass_) exact_mass_ = formula_mass_packed(field_text(record_.formula));
    record_.exact_mass = exact_mass_.value_or(0);
  }

  LineReader& lines_;
  const ReadOptions& options_;
  SpectrumRecord& record_;
  JcampTexts texts_;
  SpectrumType type_;
  std::int32_t point_count_ = 0;
  double x_factor_ = 1.0;
  double weight_ = 0.0;
  std::uint32_t nominal_mass_ = 0;
  std::optional<std::uint32_t> exact_mass_;
  std::optional<std::uint32_t> retention_index_;
};

}  // namespace

Entry read_jcamp_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  const std::optional<Title> title = find_title(source.lines, kLinesBeforeTitle);
  if (!title) return Entry::None;
  source.entry_start = title->start;
  return JcampBlock(source.lines, options, record).read(title->line.value);
}

}  // namespace radida::formats
