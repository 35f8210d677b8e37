// Reading the items of a mass query.
#include "storage/formula/mass_query_items.h"

#include <string>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/formula/normalize.h"

namespace radida {
namespace {

using enum MassQueryMode;

// Reads a query from left to right as items of one letter and a value. ItemReader::read takes the
// letter, and read_item passes control to the reader for that item, which takes its value off the
// front of rest_ and stores it in items_. The first status other than Ok ends the reading. Items
// that exclude each other are checked against what items_ already holds, so such a rule needs a
// check in both readers to work in either order. Formulas with corrected case are also written
// back into the caller's field.
constexpr std::size_t kMaxQueryFormulaLength = 59;

bool is_separator(char c) { return contains(" \t,;", c); }

std::string_view take_value(std::string_view& text) {
  return take_while(text, [](char c) { return !is_separator(c); });
}

/// An integer that is all of `text`.
std::optional<std::int32_t> whole_int(std::string_view text) {
  const std::optional<std::int64_t> value = take_int64(text);
  // The number must use up the whole text and fit 32 bits, so "2x" gives nothing rather than 2.
  if (!value || !text.empty() || !std::in_range<std::int32_t>(*value)) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

/// Removes "[k]", which may have blanks before its ']'.
std::optional<std::int32_t> take_peak_offset(std::string_view& text) {
  const std::size_t end = text.find(']');
  if (!text.starts_with('[') || end == kNotFound) return std::nullopt;
  // For "[-1 ]" the bracket is found at 4, and the three characters "-1 " are trimmed and read.
  // The text moves on only if that succeeds, so the caller can still treat the bracket as part of
  // a formula.
  const std::optional<std::int32_t> offset = whole_int(trim_right(text.substr(1, end - 1)));
  if (offset) text.remove_prefix(end + 1);
  return offset;
}

std::optional<Composition> multiplied(const Composition& composition, std::int32_t multiplier) {
  Composition product;
  for (const auto& [element, count] : composition.counts()) {
    // The count is widened before the multiplication, since the product of two 32-bit numbers may
    // not fit 32 bits.
    if (!product.add(*element, std::int64_t{count} * multiplier)) return std::nullopt;
  }
  return product;
}

/// The answers that tell the compound's formula from a group's.
struct FormulaFaults {
  Status unreadable;
  Status too_long;
};

class ItemReader {
 public:
  // text_ is the reader's own copy of the field. The views into it stay valid while write_back
  // changes the field.
  ItemReader(std::span<char> field, MassQueryMode mode)
      : field_(field), text_(field_text(field)), mode_(mode) {}

  Result<MassQueryItems> read() {
    rest_ = text_;
    take_while(rest_, is_blank);
    while (!rest_.empty()) {
      const char letter = rest_.front();
      rest_.remove_prefix(1);
      // The letter may be joined to its value by blanks, a colon or an equals sign, so "m 180.06",
      // "m:180.06" and "m=180.06" read alike.
      take_while(rest_, [](char c) { return contains(" \t:=", c); });
      if (const Status status = read_item(letter); status != Status::Ok) return status;
      // No separator is required here: in "r5m180.06" the number ends at the "m", which then
      // starts the next item.
      take_while(rest_, is_separator);
    }
    // An empty or blank field skips the loop and ends here as well.
    if (!has_target()) return Status::NoQueryMass;
    return items_;
  }

 private:
  bool is_for_peak() const { return mode_ == PeakMz || mode_ == PeakRange; }
  bool has_target() const { return items_.measured_mass || !items_.formula.empty(); }

  Status read_item(char letter) {
    switch (letter) {
      case 'a':
        // "a" counts in thousandths of a mass unit, so "a 5" stores 0.005, whereas "r 5" stores 5.
        return read_tolerance(ToleranceUnit::Mass, 0.001);
      case 'r':
        return read_tolerance(ToleranceUnit::Ppm, 1.0);
      case 'm':
        return read_mass();
      case 'f':
        return read_compound();
      case 'g':
        return read_group(items_.gained);
      case 'l':
        return read_group(items_.lost);
      case 'c':
        return read_charge();
      case 'p':
        return read_polarity();
      case 'i':
        return read_isotope();
      case 'e':
        return read_electrons();
      default:
        return Status::UnknownItem;
    }
  }

  Status read_tolerance(ToleranceUnit unit, double scale) {
    // "a" and "r" share one tolerance, so either of them after the other counts as a repeat.
    if (items_.tolerance_unit != ToleranceUnit::None) return Status::RepeatedItem;
    const std::optional<double> value = take_double(rest_);
    if (!value || *value < 0.0) return Status::BadTolerance;
    items_.tolerance = *value * scale;
    items_.tolerance_unit = unit;
    return Status::Ok;
  }

  /// Whether what is left of a value is nothing, or a divisor that the mode allows.
  bool read_divisor(std::string_view tail) {
    if (tail.empty()) return true;
    if (mode_ != PeakMz || !consume(tail, "/")) return false;
    // A divisor that cannot be read becomes 0 and fails the next check together with a written 0
    // or a negative number. evaluate_formula and evaluate_measured_mass divide by this value.
    items_.divisor = whole_int(tail).value_or(0);
    return items_.divisor > 0;
  }

  Status read_mass() {
    if (has_target()) return Status::RepeatedItem;
    const std::string_view value = take_value(rest_);
    std::string_view tail = value;
    const double mass = take_double(tail).value_or(0.0);
    if (mass <= 0.0 || !read_divisor(tail)) return Status::BadMass;
    items_.measured_mass = mass;
    // read_divisor worked on its own copy of the view, so `tail` still starts at the "/". For
    // "360.12/2" the precision is therefore judged from "360.12".
    items_.written_precision =
        relative_precision(mass, value.substr(0, value.size() - tail.size()));
    return Status::Ok;
  }

  Status read_compound() {
    if (has_target()) return Status::RepeatedItem;
    // read_charge and read_polarity hold the opposite checks, for a "c" or "p" that comes after
    // the formula.
    if (mode_ == ExactMass && items_.charge != 0) return Status::ChargeWithFormula;
    if (mode_ == PeakMz && items_.polarity) return Status::BadPolarity;
    return read_formula(items_.formula, {Status::BadFormula, Status::FormulaTooLong});
  }

  Status read_group(Composition& group) {
    if (is_for_peak()) return Status::BadGroup;
    if (!group.empty()) return Status::RepeatedItem;
    return read_formula(group, {Status::BadGroup, Status::GroupTooLong});
  }

  /// Reads the "[k]" and "/z" after a formula. What is neither stays part of the formula's text.
  std::string_view take_formula_text() {
    // Works on a copy of rest_, so that a failed attempt leaves rest_ where the formula starts.
    std::string_view rest = rest_;
    const std::string_view formula =
        take_while(rest, [](char c) { return !is_separator(c) && c != '[' && c != '/'; });
    const std::optional<std::int32_t> offset =
        is_for_peak() ? take_peak_offset(rest) : std::nullopt;
    // In PeakMz "C6H6[1]/2" gives the formula C6H6, offset 1 and divisor 2. If the remainder is no
    // valid divisor, the whole value up to the next separator is returned as formula text instead,
    // and the offset is not stored.
    if (!read_divisor(take_value(rest))) return take_value(rest_);
    if (offset) items_.isotope = *offset;
    rest_ = rest;
    return formula;
  }

  Status read_formula(Composition& target, FormulaFaults faults) {
    // A leading number multiplies the whole formula, so "2H2O" counts as H4O2. It is taken off
    // before the formula's text, so the length limit does not include it.
    const std::int64_t multiplier = take_int64(rest_).value_or(1);
    if (multiplier < 1 || !std::in_range<std::int32_t>(multiplier)) return faults.unreadable;
    const std::string_view written = take_formula_text();
    if (written.size() > kMaxQueryFormulaLength) return faults.too_long;
    const std::optional<NormalizedFormula> plain = normalized_formula(written);
    if (!plain || plain->text.empty()) return faults.unreadable;
    // The multiplier lies outside `written` and stays in the field as it was.
    if (plain->case_corrected) write_back(written, plain->text);

    std::optional<Composition> composition = parse_formula_elements(plain->text);
    if (!composition || composition->has_huge_count()) return faults.unreadable;
    composition = multiplied(*composition, static_cast<std::int32_t>(multiplier));
    if (!composition) return faults.unreadable;
    target = *composition;
    return Status::Ok;
  }

  /// Corrects `written`, a part of text_, in the caller's field, if that has room. Earlier
  /// corrections have moved it, but not away from the end.
  void write_back(std::string_view written, std::string_view formula) {
    // In "f ch3ch3 g h" the last "h" starts 1 character before the end. After the first formula
    // has become C2H6 the field is 2 characters shorter, but that distance still finds the "h".
    const auto from_end = static_cast<std::size_t>(text_.data() + text_.size() - written.data());
    std::string corrected(field_text(field_));
    corrected.replace(corrected.size() - from_end, written.size(), formula);
    // A corrected text that would fill the field or exceed it is dropped without an error; the
    // query is still evaluated from the corrected formula.
    if (corrected.size() < field_.size()) copy_bounded(field_, corrected);
  }

  Status read_charge() {
    if (items_.charge != 0) return Status::RepeatedItem;
    if (mode_ == ExactMass && !items_.formula.empty()) return Status::ChargeWithFormula;
    if (is_for_peak()) return Status::ChargeNotAllowed;
    // Unreadable text, a number beyond 32 bits and a written 0 all end as 0. That value also means
    // that no charge was given, so it is refused.
    items_.charge = whole_int(take_value(rest_)).value_or(0);
    return items_.charge != 0 ? Status::Ok : Status::BadCharge;
  }

  Status read_polarity() {
    const bool allowed = mode_ == Precursor || (mode_ == PeakMz && items_.formula.empty());
    if (!allowed || items_.polarity) return Status::BadPolarity;
    if (consume(rest_, "+")) {
      items_.polarity = QueryPolarity::Positive;
    } else if (consume(rest_, "-")) {
      items_.polarity = QueryPolarity::Negative;
    } else if (mode_ == Precursor && consume(rest_, "0")) {
      items_.polarity = QueryPolarity::Either;
    }
    return items_.polarity ? Status::Ok : Status::BadPolarity;
  }

  Status read_isotope() {
    if (is_for_peak()) return Status::IsotopeNotAllowed;
    if (items_.isotope != 0) return Status::RepeatedItem;
    const std::optional<std::int32_t> isotope = take_int(rest_);
    if (!isotope || (*isotope < 0 && mode_ != Precursor)) return Status::BadIsotope;
    items_.isotope = *isotope;
    return Status::Ok;
  }

  Status read_electrons() {
    // A missing number becomes -1 and is refused like other values besides 0 and 1.
    const std::int32_t flag = take_int(rest_).value_or(-1);
    if (flag != 0 && flag != 1) return Status::BadElectronFlag;
    items_.count_electrons = flag == 1;
    return Status::Ok;
  }

  std::span<char> field_;
  std::string text_;       ///< the query as it came
  std::string_view rest_;  ///< of text_
  MassQueryMode mode_;
  MassQueryItems items_;
};

}  // namespace

Result<MassQueryItems> read_mass_query_items(std::span<char> text, MassQueryMode mode) {
  return ItemReader(text, mode).read();
}

}  // namespace radida
