// Finding spectra by lists and ranges of IDs, catalogue numbers or compound IDs.
#include "lookup/number_search.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "lookup/compounds.h"
#include "lookup/list_file.h"
#include "lookup/number_ranges.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"

namespace radida::lookup {
namespace {

// Collects the locators of spectra whose keys fall within a query's numbers, taken from the
// query's text or from the lines of a list file. Both ways parse the numbers into ranges, append
// what the key search finds behind the entries already in the caller's array and, when asked,
// replace entries by those of their compounds. A lone number in a plain text takes a path of its
// own, and without an array it fills only the first locator.
constexpr std::size_t kMaxLineLength = 510;
constexpr std::size_t kMaxNameLength = 130;

struct NamedLine {
  std::string_view numbers;
  std::string_view name;
};

/// Comments and the header line come back empty.
NamedLine split_off_name(std::string_view line) {
  if (line.starts_with(';') || starts_with_ignoring_case(line, "ZIRKNO")) return {};
  const std::size_t tab = line.find('\t');
  if (tab == kNotFound) return {line, {}};

  // A tab is no padding here, so with two tabs after the numbers the second one stays at the front
  // of the name.
  const auto is_padding = [](char c) { return c != '\t' && (is_space(c) || c == '\xA0'); };
  std::string_view name = line.substr(tab + 1);
  take_while(name, is_padding);
  while (!name.empty() && is_padding(name.back())) name.remove_suffix(1);
  return {line.substr(0, tab), name.substr(0, kMaxNameLength)};
}

// Made for one call. It writes straight into the caller's hits and keeps count, across the lines
// of a file, of how much of the name buffer is used.
class NumberSearch {
 public:
  // keep_without_compound_ is computed from query_, so query_ must stay declared before it.
  NumberSearch(LibrarySet& libraries, const NumberQuery& query, NumberHits& hits)
      : libraries_(libraries),
        query_(query),
        hits_(hits),
        keep_without_compound_(query.follow_to_compounds &&
                               keeps_spectra_without_compound(libraries.settings())) {}

  Status search_text() {
    const std::optional<NumberList> list = parse_number_ranges(query_.text);
    if (!list) return Status::NotDone;
    // Without punctuation the parser accepts one number at most, so a single list has exactly one
    // range.
    if (list->single) return search_single_number(list->ranges.front());
    search_list(*list);
    return hits_.count != 0 ? Status::Ok : Status::Failed;
  }

  Status search_file(platform::FileReader& file) {
    // Names need a buffer of more than 130 characters and an array of offsets. Without them lines
    // are not split, and a comment line then ends the search with NotDone.
    const bool with_names = hits_.names.size() > kMaxNameLength && !hits_.name_offsets.empty();
    if (with_names) std::ranges::fill(hits_.name_offsets, -1);

    for (std::string text; file.read_raw_line(text, kMaxLineLength);) {
      const NamedLine line = with_names ? split_off_name(text) : NamedLine{text, {}};
      const std::optional<NumberList> list = parse_number_ranges(line.numbers);
      if (!list) return Status::NotDone;
      // Taken before the line's search, so that the name goes only to entries that this line
      // added.
      const std::size_t start = hits_.count;
      search_list(*list);
      if (!line.name.empty() && hits_.count > start) name_entries(start, line.name);
    }
    return hits_.count != 0 ? Status::Ok : Status::Failed;
  }

 private:
  Status search_single_number(NumberRange number) {
    if (hits_.locators.empty()) {
      hits_.first = exact_key_search(libraries_, query_.index, number_key(query_.index, number.low),
                                     query_.first_library);
      return hits_.first && follow(*hits_.first) ? Status::Ok : Status::Failed;
    }
    const std::size_t start = hits_.count;
    const bool completed = search_number_range(number);
    if (query_.follow_to_compounds && hits_.count > start) {
      // Only the first entry leads to its compound, and it stays in the list if it cannot.
      Locator followed = *hits_.first;
      if (follow(followed)) hits_.first = hits_.locators.front() = followed;
      hits_.followed = followed;
    }
    // An empty result is a success only if the index was read without failure and at least one
    // selected library has it; otherwise the number's absence proves nothing.
    return hits_.count != 0 || (completed && any_library_has_index()) ? Status::Ok : Status::Failed;
  }

  void search_list(const NumberList& list) {
    // Entries below this mark come from earlier lines or from the caller and must not be followed
    // again.
    std::size_t kept = hits_.count;
    for (const NumberRange range : list.ranges) search_number_range(range);
    if (!query_.follow_to_compounds) return;

    // Entries that can be followed close up over those that cannot: of A, B and C, with B dropped,
    // C moves into B's slot and the count falls by one. Each slot is emptied first, so none beyond
    // the new count keeps an old locator.
    for (std::size_t i = kept; i < hits_.count; ++i) {
      Locator entry = std::exchange(hits_.locators[i], Locator{});
      if (follow(entry)) hits_.locators[kept++] = entry;
    }
    hits_.count = kept;
  }

  /// False when an index could not be read.
  bool search_number_range(NumberRange range) {
    const bool was_empty = hits_.count == 0;
    KeySearch search(libraries_, query_.index, number_range(query_.index, range.low, range.high));
    while (hits_.count < hits_.locators.size()) {
      const std::optional<Locator> found = search.next();
      if (!found) break;
      // Checked before the entry takes a slot, so libraries that lead to no compounds use up no
      // room in the array.
      if (!query_.follow_to_compounds || leads_to_compounds(libraries_, found->library)) {
        hits_.locators[hits_.count++] = *found;
      }
    }
    // Without following, `first` is set only by the range that puts the first entry into an empty
    // array.
    if (hits_.count != 0 && (was_empty || query_.follow_to_compounds)) {
      hits_.first = hits_.locators.front();
    }
    return !search.failed();
  }

  /// Whether the entry is to be kept.
  bool follow(Locator& entry) {
    if (!query_.follow_to_compounds) return true;
    // The lookup works on the entry itself, so callers that may need the old locator pass a copy.
    // Outcomes other than these two drop the entry.
    const CompoundSearch outcome = find_by_compound_id(libraries_, entry);
    return outcome == CompoundSearch::Found ||
           (outcome == CompoundSearch::NoCompoundId && keep_without_compound_);
  }

  bool any_library_has_index() {
    return std::ranges::any_of(libraries_.selection(), [&](int library) {
      return count_keys(libraries_, library, query_.index).has_value();
    });
  }

  void name_entries(std::size_t start, std::string_view name) {
    // The name needs one character more than its length: with 10 of 16 used, a name of 5 fits and
    // one of 6 does not. Entries whose name does not fit keep their -1, and a later, shorter name
    // may still be stored.
    if (names_used_ + name.size() >= hits_.names.size()) return;
    copy_bounded(hits_.names.subspan(names_used_, name.size() + 1), name);
    std::ranges::fill(hits_.name_offsets.subspan(start, hits_.count - start),
                      static_cast<std::int32_t>(names_used_));
    names_used_ += name.size() + 1;
  }

  LibrarySet& libraries_;
  const NumberQuery& query_;
  NumberHits& hits_;
  bool keep_without_compound_;
  std::size_t names_used_ = 0;
};

}  // namespace

Status number_list_search(LibrarySet& libraries, const NumberQuery& query, NumberHits& hits) {
  NumberSearch search(libraries, query, hits);
  std::optional<platform::FileReader> file = open_list_file(query.text);
  return file ? search.search_file(*file) : search.search_text();
}

}  // namespace radida::lookup
