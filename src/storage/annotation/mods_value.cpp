// Converts the "Mods=" value of a peptide spectrum between its forms.
#include "storage/annotation/mods_value.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/annotation/comment_value.h"
#include "storage/annotation/modifications.h"
#include "storage/annotation/peptide_flags.h"
#include "storage/annotation/peptide_name.h"
#include "storage/spectrum/comment_fields.h"

namespace radida {
namespace {

// Rewrites modification lists entry by entry, replacing the last field of each through the
// modification vocabulary. The conversions return new text with the length of the old form, so
// that a caller can cut exactly that much out. rewrite_comment_mods edits a record in place and
// picks one of two routes by peptide_flags: unfolding parentheses, or turning codes into names.
// Views into the comment describe its old text, so they must not be used after replace_in_comment.
constexpr std::string_view kNoMods = "0";
constexpr std::string_view kModsWord = " Mods=";
constexpr std::size_t kLongestComment = sizeof(SpectrumRecord::comment) - 1;

/// "/3,C,u4", from a text that begins with '/'.
std::string_view take_entry(std::string_view& entries) {
  // The search starts at 1 to pass the entry's own slash. The last entry has no slash after it and
  // takes all the rest.
  const std::string_view entry = entries.substr(0, entries.find('/', 1));
  entries.remove_prefix(entry.size());
  return entry;
}

std::string named_entry(std::string_view entry) {
  const std::size_t comma = entry.rfind(',');
  const auto name = comma == kNotFound ? std::nullopt : mod_code_to_name(entry.substr(comma + 1));
  return name ? std::string(entry.substr(0, comma + 1)) + *name : std::string(entry);
}

/// Nothing unless the entry has its three fields.
std::optional<std::string> coded_entry(std::string_view entry) {
  // Only the first two commas separate fields, so a name may itself contain commas.
  if (std::ranges::count(entry, ',') < 2) return std::nullopt;
  const std::size_t name_start = entry.find(',', entry.find(',') + 1) + 1;
  const std::string_view name = entry.substr(name_start);
  const std::optional<std::string> code = mod_name_to_code(name);
  // A code must save characters to be used: "Hex" stays, since "u41" is just as long.
  if (!code || code->size() >= name.size()) return std::string(entry);
  return std::string(entry.substr(0, name_start)) + *code;
}

std::string coded_entries(std::string_view entries) {
  // A text in slash form has its slashes counted. Otherwise the leading number is the count, and
  // take_int leaves `entries` at what follows it.
  std::int64_t count =
      entries.starts_with('/') ? std::ranges::count(entries, '/') : take_int(entries).value_or(0);
  if (count == 0) return std::string(kNoMods);

  std::string coded;
  for (; count > 0 && entries.starts_with('/'); --count) {
    const std::optional<std::string> entry = coded_entry(take_entry(entries));
    // Text left over after the last counted entry also ends the conversion, before that entry is
    // added.
    if (!entry || (count == 1 && !entries.empty())) break;
    coded += *entry;
  }
  return coded;
}

/// Puts as much of `text` as fits in place of `part`, a view into the record's comment.
void replace_in_comment(SpectrumRecord& record, std::string_view part, std::string_view text) {
  std::string comment(field_text(record.comment));
  // The surrounding text has priority, and the new text is cut to the room that it leaves. The
  // minimum keeps the subtraction below from wrapping round.
  const std::size_t others = std::min(comment.size() - part.size(), kLongestComment);
  comment.replace(static_cast<std::size_t>(part.data() - record.comment), part.size(),
                  text.substr(0, kLongestComment - others));
  copy_bounded(record.comment, comment);
}

/// `text` is the end of the record's comment.
bool name_coded_value(SpectrumRecord& record, std::string_view text) {
  const std::optional<ConvertedMods> named = mods_codes_to_names(text);
  if (named) replace_in_comment(record, text.substr(0, named->consumed), named->text);
  return named.has_value();
}

bool name_first_coded_value(SpectrumRecord& record) {
  std::string_view comment = field_text(record.comment);
  // A key at the comment's very start is tried only when no other follows a blank.
  if (!contains(comment, kModsWord)) {
    return consume(comment, kModsKey) && name_coded_value(record, comment);
  }
  while (contains(comment, kModsWord)) {
    comment.remove_prefix(comment.find(kModsWord) + kModsWord.size());
    // A named value such as "2/3,C,CAM" begins with a digit and is refused, so the search goes on
    // to the next key.
    if (name_coded_value(record, comment)) return true;
  }
  return false;
}

bool unparenthesise_agreeing_value(SpectrumRecord& record) {
  const std::string_view name = field_text(record.name);
  const auto mods = find_key_value(field_text(record.comment), kModsWord);
  const std::size_t underscore = name.find('_');
  // The comment is changed only if the name's part after its first '_' bears the value out.
  if (!mods || underscore == kNotFound || !mods_part_agrees(name.substr(underscore + 1), *mods)) {
    return false;
  }
  replace_in_comment(record, *mods, mods_parens_to_slashes(*mods));
  return true;
}

}  // namespace

std::string mods_parens_to_slashes(std::string_view value) {
  std::string_view rest = value;
  std::string converted(take_while(rest, is_digit));
  if (!rest.starts_with('(')) return std::string(value);

  // Names such as "Label:13C(6)" have parentheses of their own.
  int depth = 0;
  while (!rest.empty()) {
    const char c = rest.front();
    rest.remove_prefix(1);
    if (c == '(') {
      // Only outer parentheses turn into slashes: "1(3,C,Label:13C(6))" becomes
      // "1/3,C,Label:13C(6)".
      converted += depth++ == 0 ? '/' : c;
    } else if (c != ')') {
      converted += c;
    } else if (depth > 1) {
      converted += c;
      --depth;
    } else {
      depth = 0;
      // Drops one character between entries, such as the blank in "2(3,C,CAM) (7,M,Oxidation)".
      if (!rest.starts_with('(')) rest = drop(rest, 1);
    }
  }
  return converted;
}

std::optional<ConvertedMods> mods_codes_to_names(std::string_view text) {
  const std::string_view value = text.substr(0, text.find(' '));
  if (value == kNoMods) return ConvertedMods{std::string(value), value.size()};
  if (!value.starts_with('/')) return std::nullopt;

  std::string named;
  int count = 0;
  for (std::string_view entries = value; !entries.empty(); ++count) {
    const std::string entry = named_entry(take_entry(entries));
    // An entry that would make the text too long ends the list. It is not counted, so the number
    // in front agrees with the entries kept.
    if (named.size() + entry.size() > kLongestComment) break;
    named += entry;
  }
  return ConvertedMods{fmt::format("{}{}", count, named), value.size()};
}

ConvertedMods mods_names_to_codes(std::string_view text) {
  std::string_view rest = text;
  const std::string_view value = take_comment_value(rest);
  return {'\n' + coded_entries(mods_parens_to_slashes(value)), text.size() - rest.size()};
}

bool rewrite_comment_mods(SpectrumRecord& record) {
  // The whole byte is compared, so evidence by name without the confirmed bit takes the other
  // route.
  return record.peptide_flags == confirmed_peptide_flags(PeptideEvidence::Name)
             ? unparenthesise_agreeing_value(record)
             : name_first_coded_value(record);
}

}  // namespace radida
