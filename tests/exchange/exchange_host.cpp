// Takes one turn with a user library: adds, replaces and deletes, then prints what searches find.
//
//   exchange_host folder spectra.msp
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.h"
#include "platform/path.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

// Opens the user library in a folder, creating it if absent, changes it, and then searches it with
// each of its own spectra. Changes come first, so the printed hits reflect the additions, the
// deletion and the renaming. The library stays on disk, and a later run works on what the earlier
// one left. Every query is searched in two modes, with one printed line per mode.
constexpr int kSpectraPerTurn = 300;

// Nothing here catches the exception, so a failed call ends the program instead of letting it
// print results that look complete.
void require_ok(std::int32_t result) {
  if (result != RADIDA_OK) throw std::runtime_error(fmt::format("result code {}", result));
}

OwnedSpectrum read(const Host& host, Locator locator) {
  OwnedSpectrum spectrum(kAllBuffers);
  require_ok(host.read(locator, *spectrum));
  return spectrum;
}

void change_library(const Host& host, const std::string& spectrum_file) {
  add_spectrum_file(host, 0, spectrum_file, RADIDA_KEEP_SYNONYMS, kSpectraPerTurn);
  // The list is taken once, before the deletion, so index 2 and the count still include the
  // deleted spectrum: with 300 listed, the new name is "Third of 300" although 299 remain. With
  // fewer than three spectra `at` throws, by then after the deletion.
  const std::vector<Locator> spectra = all_spectra(host);
  require_ok(edit(host, RADIDA_DELETE_SPECTRUM, 0, *read(host, spectra.at(0))));
  OwnedSpectrum renamed = read(host, spectra.at(2));
  copy_bounded(renamed->name, fmt::format("Third of {}", spectra.size()));
  require_ok(edit(host, RADIDA_REPLACE_SPECTRUM, 0, *renamed));
}

void print_hits(const Host& host, Locator query, char letter) {
  SearchCall search(host, letter, read(host, query));
  search.request.max_hits = 10;
  search.request.capacity = SearchCall::kRoom;
  const std::int32_t found = search.run(RADIDA_PRESEARCH);
  // A full candidate list and an empty one are ordinary outcomes of the presearch, and the
  // comparison runs after either; any other code but success stops the program.
  if (found != RADIDA_E_LIST_FULL && found != RADIDA_E_NO_CANDIDATES) require_ok(found);
  require_ok(search.run(RADIDA_COMPARE));
  fmt::print("{} {}: {} {} {} {} {}\n", letter, field_text(search.query->name), search.ids(),
             search.names(), search.filled(search.scores), search.filled(search.reverse_scores),
             search.filled(search.probabilities));
}

void take_turn(const std::string& folder, const std::string& spectrum_file) {
  Host host;
  if (!platform::folder_exists(folder)) create_user_library(folder);
  require_ok(host.open({{folder, LibraryKind::User}}));
  change_library(host, spectrum_file);
  // Listed afresh, since the locators used for the changes predate them.
  for (const Locator query : all_spectra(host)) {
    for (const char letter : {RADIDA_IDENTITY, RADIDA_SIMILARITY}) print_hits(host, query, letter);
  }
}

}  // namespace
}  // namespace radida::test

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  radida::test::take_turn(argv[1], argv[2]);
}
