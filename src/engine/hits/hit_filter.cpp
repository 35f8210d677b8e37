// Narrowing down a list of spectra that the host already has.
#include "engine/hits/hit_filter.h"

#include <tuple>
#include <utility>

#include "base/text.h"
#include "engine/constraints/candidate_reader.h"
#include "lookup/structure_reference.h"
#include "storage/spectrum/names/compound_name.h"

namespace radida::engine {
namespace {

// Narrows lists of locators by reading their spectra one at a time and keeping those that pass.
// One filter tests constraints and builds a new list of names, id words and, if wanted,
// structures; the other compares formulas and compacts the caller's list in place. Both stop at
// the first failed read and return its status beside what they have kept.
ListedSpectrum listed(LibrarySet& libraries, const SpectrumRecord& spectrum, bool with_structure) {
  const lookup::SpectrumClues clues = lookup::clues_of(spectrum, libraries);
  ListedSpectrum entry{
      .locator = spectrum.locator,
      .name = expanded_name(field_text(spectrum.name),
                            readable_name_options(libraries.kind_of(clues.library))),
      .id_word = clues.cas,
      .structure = spectrum.structure_ref,
  };
  if (with_structure)
    std::ignore = lookup::resolve_structure_reference(libraries, clues, entry.structure);
  return entry;
}

}  // namespace

Filtered<std::vector<ListedSpectrum>> filter_hit_list(LibrarySet& libraries,
                                                      std::span<const Locator> locators,
                                                      std::optional<Constraints> constraints,
                                                      const FilterOptions& options,
                                                      const ProgressChannel& progress) {
  Filtered<std::vector<ListedSpectrum>> result;
  if (locators.empty()) return result;
  CandidateReader reader(libraries, std::move(constraints));
  ProgressTracker tracker(progress, "", static_cast<double>(locators.size() + 1));
  for (const Locator locator : locators) {
    // Tested before the read, so a full list costs no further read, and a limit of 0 keeps
    // nothing.
    if (result.kept.size() == options.max_hits) break;
    result.read_status = reader.read(locator);
    // A cancel here drops the spectrum just read without testing it, and leaves the status Ok.
    if (result.read_status != Status::Ok || tracker.step()) break;
    if (reader.meets_constraints(options.allowed_misses)) {
      result.kept.push_back(listed(libraries, reader.spectrum(), options.with_structures));
    }
  }
  if (tracker.cancelled()) {
    tracker.say("Canceled");
  } else if (result.read_status == Status::Ok) {
    // Reaching `max_hits` also counts as finished, though locators may remain unread.
    tracker.finish();
  }
  return result;
}

Filtered<std::size_t> filter_by_formula(LibrarySet& libraries, std::span<Locator> locators,
                                        std::string_view formula, HeavyHydrogen order) {
  Filtered<std::size_t> result;
  CandidateReader reader(libraries, std::nullopt);
  for (const Locator locator : locators) {
    result.read_status = reader.read(locator);
    if (result.read_status != Status::Ok) break;
    SpectrumRecord& spectrum = reader.spectrum();
    normalize_formula(spectrum.formula, order);
    // The count of kept locators never passes the one being read, so no unread locator is
    // overwritten. If only C of A, B, C matches, the list becomes C, B, C with a count of 1: what
    // lies behind the count is not a list of the rejected ones.
    if (field_text(spectrum.formula) == formula) locators[result.kept++] = locator;
  }
  return result;
}

}  // namespace radida::engine
