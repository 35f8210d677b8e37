// Tagged fields and their keywords.
#include "storage/spectrum/tags.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace radida {
namespace {

// Turns the keywords of MSP and JCAMP-DX lines into tagged fields, and formats numbers for them.
// Both line converters go through tag_of_keyword(), which normalises the spelling and searches the
// table below and then the aliases; the index of the row found is the code that tagged_field()
// writes. So the rows must stay in the order of Tag, and each key must be exactly what
// normalize_tag_keyword() makes of the keyword beside it: "Precursor_m/z" gives "$precursormz".
struct TagNames {
  std::string_view key;  ///< the normalised keyword
  std::string_view keyword;
};

/// By tag code.
constexpr std::array<TagNames, kTagCount> kTagNames{{
    {"$spectrumtype", "Spectrum_type"},
    {"$compoundtype", "Compound_type"},
    {"$ionname", "Ion_name"},
    {"$precursortype", "Precursor_type"},
    {"$precursormz", "Precursor_m/z"},
    {"$collisionenergy", "Collision_energy"},
    {"$instrumenttype", "Instrument_type"},
    {"$instrument", "Instrument"},
    {"$specialfragmentation", "Special_fragmentation"},
    {"$sampleinlet", "Sample_inlet"},
    {"$ionization", "Ionization"},
    {"$ionmode", "Ion_mode"},
    {"$collisiongas", "Collision_gas"},
    {"$pressure", "Pressure"},
    {"$massrange", "Mass_range"},
    {"$maximumintensity", "Maximum_intensity"},
    {"$insourcevoltage", "In-source_voltage"},
    {"$notes", "Notes"},
    {"$link", "Link"},
    {"$ionformula", "Ion_Formula"},
    {"$ionmw", "Ion_MW"},
    {"$charge", "Charge"},
    {"$salt", "Salt"},
    {"$knownimpurity", "Known_impurity"},
    {"$relatedcas", "Related_CAS#"},
    {"$saltmixcas", "Salt/mix_CAS#"},
    {"$peptidesequence", "Peptide_sequence"},
    {"$peptidemods", "Peptide_mods"},
    {"$inchikey", "InChIKey"},
    {"$retentionindex", "Retention_index"},
    {"$msnpathway", "msN_pathway"},
    {"$info", "Info"},
    {"$status", "Status"},
    {"$spectrumlink", "Spectrum_link"},
}};

struct Alias {
  std::string_view key;
  Tag tag;
};

// Searched only when no row of the table matches. These keys must be in normalised form as well,
// or no keyword would equal them.
constexpr std::array<Alias, 3> kAliases{{
    {"$conevoltage", Tag::InSourceVoltage},
    {"$aux", Tag::Notes},
    {"$ri", Tag::RetentionIndex},
}};

/// With the code and the NUL.
constexpr std::size_t kMaxMspFieldSize = 2068;
constexpr std::size_t kMaxJcampKeywordLength = 63;

}  // namespace

std::string tagged_field(Tag tag, std::string_view value) {
  // parse_tag_code() wants exactly two digits, hence the padding: PrecursorMz with "445.12"
  // becomes "$:04445.12".
  return fmt::format("$:{:02}{}", static_cast<int>(tag), value);
}

std::string_view tag_keyword(Tag tag) { return kTagNames[static_cast<std::size_t>(tag)].keyword; }

std::string reduce_keyword(std::string_view keyword) {
  std::string reduced;
  for (const char c : keyword) {
    // Bytes from 0x80 up fail this test whether char is signed, which makes them negative, or
    // unsigned, which puts them above '~'.
    const bool is_visible = c > ' ' && c <= '~';
    const bool is_joiner = c == '_' || c == '/' || c == '\\' || c == '-';
    if (is_visible && !is_joiner) reduced += to_lower(c);
  }
  return reduced;
}

std::string normalize_tag_keyword(std::string_view keyword) {
  std::string key = reduce_keyword(keyword);
  if (!keyword.starts_with('$')) key.insert(key.begin(), '$');
  // "Related_CAS#" and "Related_CASNo" both end up as "$relatedcas".
  if (key.ends_with("cas#")) {
    key.pop_back();
  } else if (key.ends_with("casno")) {
    key.resize(key.size() - 2);
  }
  return key;
}

std::optional<Tag> tag_of_keyword(std::string_view keyword) {
  const std::string key = normalize_tag_keyword(keyword);
  const auto* const row = std::ranges::find(kTagNames, key, &TagNames::key);
  if (row != kTagNames.end()) return static_cast<Tag>(row - kTagNames.begin());
  const auto* const alias = std::ranges::find(kAliases, key, &Alias::key);
  if (alias != kAliases.end()) return alias->tag;
  return std::nullopt;
}

std::optional<std::string> key_value_to_tag(std::string_view key, std::string_view value) {
  const std::optional<Tag> tag = tag_of_keyword(key);
  value = value.substr(0, value.find_first_of("\r\n"));
  take_while(value, is_blank);
  // Measured after the line end and the leading blanks are gone. The longest value has 2063
  // characters, which the code and the NUL bring to 2068.
  if (!tag || kTagCodeLength + value.size() >= kMaxMspFieldSize) return std::nullopt;
  return tagged_field(*tag, value);
}

std::optional<std::string> key_value_line_to_tag(std::string_view line) {
  line = drop(line, std::string_view("##").size());
  const std::size_t keyword_length = line.find('=');
  // Without an '=' the length is npos, which is refused here too, so the substr() calls below
  // start within the line.
  if (keyword_length > kMaxJcampKeywordLength) return std::nullopt;
  // Only private labels, which begin with '$', are tags.
  const std::string keyword = reduce_keyword(line.substr(0, keyword_length));
  // tag_of_keyword() adds a missing '$' by itself, so without this test the public label
  // "##CHARGE=" would pass for a tag.
  const std::optional<Tag> tag = keyword.starts_with('$') ? tag_of_keyword(keyword) : std::nullopt;
  if (!tag) return std::nullopt;
  return tagged_field(*tag, trim_left(line.substr(keyword_length + 1)));
}

std::string_view trim_number_zeros(std::string_view number) {
  // Zeros that end a whole number count: "100" must not become "1".
  if (!contains(number, '.')) return number;
  // The point stops the search at the latest: "12.500" gives "12.5", while "3.000" gives "3." and,
  // below, "3".
  number = number.substr(0, number.find_last_not_of('0') + 1);
  if (number.ends_with('.')) number.remove_suffix(1);
  return number;
}

std::string format_trimmed_number(double value, int decimals) {
  // The trimmed view points into the temporary that fmt::format() returns, so it is copied within
  // the same statement.
  return std::string(trim_number_zeros(fmt::format("{:.{}f}", value, std::max(decimals, 0))));
}

}  // namespace radida
