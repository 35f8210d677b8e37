// Instrument families, and how tags and comments name them.
#include "storage/annotation/instrument_class.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "storage/annotation/comment_value.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

using enum InstrumentClass;

// Sorts wording about instruments into families by scanning small ordered word tables without
// regard to case. Tag text and comment text have separate tables but share class_by_words, which
// answers Other when no word occurs. None comes from the callers, when the tag or key itself is
// absent.
struct Word {
  std::string_view text;
  InstrumentClass instrument;
};

// In both lists the first word that occurs anywhere in the text decides.
constexpr Word kInstrumentTypeWords[] = {
    {"IT/ion trap", IonTrap},  {"QQIT", IonTrap}, {"QqLIT", IonTrap},         {"Q-TOF", QTof},
    {"QqQ", TripleQuadrupole}, {"HCD", Hcd},      {"FT/ion trap", IonTrapFt},
};
constexpr Word kCommentWords[] = {{"qtof", QTof}, {"hcd", Hcd}, {"it", IonTrap}};

constexpr Word kAbbreviations[] = {
    {"IT", IonTrap}, {"QTOF", QTof}, {"QQQ", TripleQuadrupole}, {"HCD", Hcd}, {"IT-FT", IonTrapFt},
};

// The order of the table decides, not the position in the text: "it-hcd" in a comment gives Hcd,
// because that row precedes "it".
InstrumentClass class_by_words(std::string_view text, std::span<const Word> words) {
  for (const Word& word : words) {
    if (find_ignoring_case(text, word.text) != kNotFound) return word.instrument;
  }
  return Other;
}

}  // namespace

InstrumentClass instrument_class_in_text(std::string_view text) {
  return class_by_words(text, kInstrumentTypeWords);
}

InstrumentClass instrument_class_of_tags(std::string_view names) {
  const auto tag = find_tag_in_list(names, Tag::InstrumentType);
  return tag ? instrument_class_in_text(tag_value(*tag)) : None;
}

InstrumentClass instrument_class_of_comment(std::string_view comment) {
  // The leading blank makes the key start a word. At the comment's very start there is no blank,
  // so the key is compared, and its length removed, without it.
  constexpr std::string_view kKey = " inst=";
  std::string_view value = comment;
  if (starts_with_ignoring_case(comment, kKey.substr(1))) {
    value.remove_prefix(kKey.size() - 1);
  } else if (const std::size_t at = find_ignoring_case(comment, kKey); at != kNotFound) {
    value.remove_prefix(at + kKey.size());
  } else {
    return find_ignoring_case(comment, " HCD=") != kNotFound ? Hcd : None;
  }
  return class_by_words(take_comment_value(value), kCommentWords);
}

std::string_view instrument_abbreviation(InstrumentClass instrument) {
  // Searches the table by family. None and Other have no row, which gives the empty text.
  const auto* row = std::ranges::find(kAbbreviations, instrument, &Word::instrument);
  return row == std::end(kAbbreviations) ? std::string_view() : row->text;
}

bool states_energy_in_volts(InstrumentClass instrument) {
  return instrument == QTof || instrument == TripleQuadrupole || instrument == Hcd;
}

}  // namespace radida
