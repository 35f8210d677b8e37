// The synonyms of a stored spectrum.
#include "storage/library/reading/synonyms.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "storage/library/reading/side_data.h"
#include "storage/library/records/data_record.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/tag_area.h"

namespace radida {
namespace {

// With a count of 0 the whole buffer is zeroed, so that nothing an earlier read left there can
// pass for a tag.
void set_tag_count(std::int32_t count, SpectrumRecord& spectrum) {
  spectrum.tags_count = count;
  if (count == 0) std::ranges::fill(tag_buffer(spectrum), '\0');
}

void fill_user_synonyms(std::string_view names, NameOptions options, SpectrumRecord& spectrum) {
  TextListWriter tags(tag_buffer(spectrum));
  // The first segment is the spectrum's own name, so "A $$ B $$ C" yields the tags B and C.
  take_name_segment(names);
  for (std::string_view part : name_segments(names)) {
    // The cut leaves room for a NUL within kNameCapacity. It comes before the tag test, so a long
    // tagged field loses the end of its value too.
    part = part.substr(0, kNameCapacity - 1);
    const bool tagged = is_tagged_field(part) && !tag_value(part).empty();
    // A tagged field with a value is kept as it stands. One without a value is expanded like a
    // name.
    const std::string text = tagged ? std::string(part) : expanded_name(part, options);
    // A name that expands to nothing is passed over, but a failed append ends the list, even if a
    // shorter name might follow.
    if (!text.empty() && !tags.append(text)) break;
  }
  set_tag_count(tags.count(), spectrum);
}

/// Spectra of other libraries find the main library's spectrum by their CAS number.
std::uint32_t id_in_main(LibrarySet& libraries, const Library& main,
                         const SpectrumRecord& spectrum) {
  if (spectrum.locator.library == main.number) return spectrum_record_id(spectrum, main.kind);
  if (spectrum.cas == 0) return 0;
  return cas_to_id(libraries, main.number, static_cast<std::uint32_t>(spectrum.cas));
}

/// As stored, but corrected. Nothing when the main library has no record of synonyms for it.
std::optional<std::vector<std::string>> main_synonyms(LibrarySet& libraries,
                                                      const SpectrumRecord& spectrum) {
  const Library* main = libraries.first_of_kind(LibraryKind::Main);
  // An ID of 0 covers both a missing main library and a spectrum it cannot be matched to. The test
  // for 0 below must come first, since main may be null then.
  const std::uint32_t id = main == nullptr ? 0 : id_in_main(libraries, *main, spectrum);
  Bytes record;
  if (id == 0 || !read_side_record(libraries, main->number, FileKind::SynonymIndex, id, record)) {
    return std::nullopt;
  }
  // The cut is made before the list is split, so the last synonym of an overlong list may be
  // incomplete.
  const std::string_view list = text_of(record).substr(0, libraries.settings().sizes.text - 2);
  const NameTable* corrections = libraries.name_corrections(LibraryKind::Main);
  std::vector<std::string> synonyms;
  for (std::string_view synonym : TextList::up_to_empty_string(list)) {
    if (corrections != nullptr) synonym = corrections->corrected_synonym(spectrum.cas, synonym);
    // Each synonym is copied into its own string, because the views point into the local record,
    // which ends with this function.
    if (!synonym.empty()) synonyms.emplace_back(synonym);
  }
  return synonyms;
}

void fill_main_synonyms(LibrarySet& libraries, NameForm form, SpectrumRecord& spectrum) {
  const std::optional<std::vector<std::string>> synonyms = main_synonyms(libraries, spectrum);
  // Without a record the tags and their count stay as they were. An empty list is different: it
  // goes on and sets the count to 0.
  if (!synonyms) return;
  TextListWriter tags(tag_buffer(spectrum));
  for (const std::string& synonym : *synonyms) {
    const std::string text = expanded_name(synonym, name_options(form, LibraryKind::Main));
    if (text.empty() || !tags.append(text)) break;
  }
  set_tag_count(tags.count(), spectrum);
}

}  // namespace

void read_spectrum_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum,
                            const ReadOptions& options) {
  Bytes record;
  std::string_view names;
  if (is_user_library(libraries.kind_of(spectrum.locator.library)) &&
      data_kind_of(spectrum.locator) == FileKind::SpectrumData &&
      libraries.read_record(spectrum.locator, record, libraries.settings().sizes.record) ==
          Status::Ok) {
    ByteReader reader(record);
    // The names are a view into the record above, which therefore has to live until the call below
    // is over.
    names = read_record_head(reader).names;
  }
  read_spectrum_synonyms(libraries, spectrum, options, names);
}

void read_spectrum_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum,
                            const ReadOptions& options, std::string_view names) {
  const LibraryKind library = libraries.kind_of(spectrum.locator.library);
  if (!has_tag_area(spectrum) || spectrum_record_id(spectrum, library) == 0) return;
  if (is_user_library(library)) {
    fill_user_synonyms(names, name_options(options.names, library), spectrum);
    // The count was set just above, so this asks whether the user library itself gave any tag.
    // Only then, and only for the kind User with the flag set, do the main library's synonyms take
    // their place.
    const bool falls_back = spectrum.tags_count == 0 && library == LibraryKind::User &&
                            options.flags.has(ReadFlag::SynonymFallback);
    if (!falls_back) return;
  }
  fill_main_synonyms(libraries, options.names, spectrum);
}

void count_main_synonyms(LibrarySet& libraries, SpectrumRecord& spectrum) {
  if (spectrum_record_id(spectrum, libraries) == 0) return;
  const std::optional<std::vector<std::string>> synonyms = main_synonyms(libraries, spectrum);
  if (!synonyms) return;
  std::ranges::fill(tag_buffer(spectrum), '\0');
  // The count is taken from the corrected but unexpanded texts and leaves out markers. It can
  // therefore differ from what fill_main_synonyms() would set, and here it does not tell how many
  // texts the tag area holds.
  spectrum.tags_count =
      static_cast<std::int32_t>(std::ranges::count_if(*synonyms, counts_as_synonym));
}

bool counts_as_synonym(std::string_view text) {
  if (!contains("!\"#$%&", char_at(text, 0))) return true;
  // "#" alone and "$key=value" do not count, while "$abc" does, as it is longer than one character
  // and has neither ':' nor '='.
  return text.size() > 1 && text.find_first_of(":=") == kNotFound;
}

}  // namespace radida
