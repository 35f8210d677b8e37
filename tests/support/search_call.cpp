// A request for a spectrum search.
#include "support/search_call.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "storage/library/keys/key_search.h"
#include "support/hits.h"

namespace radida::test {

// Fields left out are zero, so each bound named here goes to the end of its range; a maximum left
// at zero would be a real limit.
radida_constraints open_constraints() {
  return {.max_mw = INT32_MAX,
          .min_charge = INT32_MIN,
          .max_charge = INT32_MAX,
          .min_mobile_protons = INT32_MIN,
          .max_mobile_protons = INT32_MAX,
          .min_peptide_length = INT32_MIN,
          .max_peptide_length = INT32_MAX};
}

std::vector<Locator> all_spectra(const Host& host) {
  std::vector<Locator> locators;
  for (const Library& library : host.libraries().all()) {
    KeySearch search(host.libraries(), FileKind::IdIndex, {}, std::array{library.number});
    while (const std::optional<Locator> locator = search.next()) locators.push_back(*locator);
  }
  return locators;
}

SearchCall::SearchCall(const Host& host, char letter, OwnedSpectrum spectrum)
    : query(std::move(spectrum)), request(host.request()), host_(host) {
  // The request holds bare pointers into this object's own arrays, which is why the class cannot
  // be copied. Resizing one of the arrays would leave its pointer dangling.
  request.query = query.get();
  request.options.search_letter = letter;
  request.options.min_mz = 1;
  request.locators = locators.data();
  request.capacity = kRoom;
  request.locators2 = structures.data();
  request.scores = scores.data();
  request.second_scores = reverse_scores.data();
  request.probabilities = probabilities.data();
  request.numbers = numbers.data();
  request.hit_marks = marks.data();
  request.names = names_.data();
  request.out_size = kRoom * kNameSize;
  request.entry_size = kNameSize;
  for (std::size_t slot = 0; slot < columns_.size(); ++slot) {
    // Slots start at -1, so a test can tell a value that was never written from a zero.
    columns_[slot].assign(kRoom, -1.0F);
    request.column_arrays[slot] = columns_[slot].data();
  }
}

std::int32_t SearchCall::run(std::uint32_t code, const std::vector<Locator>& candidates) {
  // The candidates go into the same array that receives the hits, so they replace those of an
  // earlier run. There may be at most kRoom of them, as the copy does not check.
  std::ranges::copy(candidates, locators.begin());
  request.count = static_cast<std::int32_t>(candidates.size());
  return run(code);
}

std::int32_t SearchCall::run_one_pass() {
  // The option stays set for later runs of the same call.
  request.options.one_pass = 1;
  return run(RADIDA_PRESEARCH);
}

std::vector<std::uint32_t> SearchCall::ids() const { return ids_of(host_, filled(locators)); }

std::vector<std::string> SearchCall::names() const {
  const auto size = static_cast<std::size_t>(request.entry_size);
  std::vector<std::string> names;
  for (int i = 0; i < request.count; ++i) {
    // Names lie at fixed steps of the entry size: with 64 bytes, the third hit's name starts at
    // byte 128.
    names.emplace_back(field_text(std::span(names_).subspan(i * size, size)));
  }
  return names;
}

std::vector<float> SearchCall::column(std::string_view name) const {
  for (std::size_t slot = 0; slot < columns_.size(); ++slot) {
    // A column's name and its values share a slot number, so the slot found by name picks the
    // array, cut to the current count of hits.
    if (field_text(request.column_set[slot]) == name) return filled(columns_[slot]);
  }
  return {};
}

std::vector<std::string> SearchCall::column_names() const {
  std::vector<std::string> names;
  for (const auto& name : request.column_set) {
    // Unnamed slots are skipped, so a position in the result need not be the slot number.
    if (name[0] != '\0') names.emplace_back(field_text(name));
  }
  return names;
}

}  // namespace radida::test
