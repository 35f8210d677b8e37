// Tagged fields and their keywords.
#include "storage/spectrum/tags.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace radida {
namespace {

struct TagNames {
  std::string_view key;  ///< the normalised keyword
  std::string_view keyword;
  std::string_view display_name;
};

/// By tag code.
constexpr std::array<TagNames, kTagCount> kTagNames{{
    {"$spectrumtype", "Spectrum_type", "Spectrum type"},
    {"$compoundtype", "Compound_type", "Compound type"},
    {"$ionname", "Ion_name", "Ion name"},
    {"$precursortype", "Precursor_type", "Precursor type"},
    {"$precursormz", "Precursor_m/z", "Precursor m/z"},
    {"$collisionenergy", "Collision_energy", "Collision energy"},
    {"$instrumenttype", "Instrument_type", "Instrument type"},
    {"$instrument", "Instrument", "Instrument"},
    {"$specialfragmentation", "Special_fragmentation", "Special fragmentation"},
    {"$sampleinlet", "Sample_inlet", "Sample inlet"},
    {"$ionization", "Ionization", "Ionization"},
    {"$ionmode", "Ion_mode", "Ion mode"},
    {"$collisiongas", "Collision_gas", "Collision gas"},
    {"$pressure", "Pressure", "Pressure"},
    {"$massrange", "Mass_range", "Mass range"},
    {"$maximumintensity", "Maximum_intensity", "Maximum intensity"},
    {"$insourcevoltage", "In-source_voltage", "In-source voltage"},
    {"$notes", "Notes", "Notes"},
    {"$link", "Link", "Link"},
    {"$ionformula", "Ion_Formula", "Ion Formula"},
    {"$ionmw", "Ion_MW", "Ion MW"},
    {"$charge", "Charge", "Charge"},
    {"$salt", "Salt", "Salt"},
    {"$knownimpurity", "Known_impurity", "Known impurity"},
    {"$relatedcas", "Related_CAS#", "Related CASNO"},
    {"$saltmixcas", "Salt/mix_CAS#", "Salt/Mix CASNO"},
    {"$peptidesequence", "Peptide_sequence", "Peptide sequence"},
    {"$peptidemods", "Peptide_mods", "Peptide mods"},
    {"$inchikey", "InChIKey", "InChIKey"},
    {"$retentionindex", "Retention_index", "Retention index"},
    {"$msnpathway", "msN_pathway", "msN pathway"},
    {"$info", "Info", "Info"},
    {"$status", "Status", "Status"},
    {"$spectrumlink", "Spectrum_link", "Spectrum link"},
}};

struct Alias {
  std::string_view key;
  Tag tag;
};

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
  return fmt::format("$:{:02}{}", static_cast<int>(tag), value);
}

std::string_view tag_keyword(Tag tag) { return kTagNames[static_cast<std::size_t>(tag)].keyword; }

std::string_view tag_display_name(Tag tag) {
  return kTagNames[static_cast<std::size_t>(tag)].display_name;
}

std::string reduce_keyword(std::string_view keyword) {
  std::string reduced;
  for (const char c : keyword) {
    const bool is_visible = c > ' ' && c <= '~';
    const bool is_joiner = c == '_' || c == '/' || c == '\\' || c == '-';
    if (is_visible && !is_joiner) reduced += to_lower(c);
  }
  return reduced;
}

std::string normalize_tag_keyword(std::string_view keyword) {
  std::string key = reduce_keyword(keyword);
  if (!keyword.starts_with('$')) key.insert(key.begin(), '$');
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
  if (!tag || kTagCodeLength + value.size() >= kMaxMspFieldSize) return std::nullopt;
  return tagged_field(*tag, value);
}

std::optional<std::string> key_value_line_to_tag(std::string_view line) {
  line = drop(line, std::string_view("##").size());
  const std::size_t keyword_length = line.find('=');
  if (keyword_length > kMaxJcampKeywordLength) return std::nullopt;
  // Only private labels, which begin with '$', are tags.
  const std::string keyword = reduce_keyword(line.substr(0, keyword_length));
  const std::optional<Tag> tag = keyword.starts_with('$') ? tag_of_keyword(keyword) : std::nullopt;
  if (!tag) return std::nullopt;
  return tagged_field(*tag, trim_left(line.substr(keyword_length + 1)));
}

std::string format_trimmed_number(double value, int decimals) {
  std::string text = fmt::format("{:.{}f}", value, std::max(decimals, 0));
  if (!contains(text, '.')) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace radida
