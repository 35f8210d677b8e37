// Prints the formula and the computed InChIKey of each structure of an SD file, one line each.
//
//   structure_keys structures.sdf
#include <fmt/format.h>

#include <vector>

#include "base/text.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"

namespace radida::test {
namespace {

// Opens an SD file in a slot, lists references to its structures, then reads and perceives each
// one and asks for its InChIKey. Each request points at the same slot, so opening must come first
// and closing last. A structure that fails still gets its line, while a failure to open, list or
// close makes the exit status 1.
constexpr std::uint32_t kMostStructures = 100000;

int print_keys(const std::string& path) {
  const Host host;
  radida_file_slot slot{};
  radida_request opening = host.request(path);
  opening.numbers = &slot;
  if (newsearch(&opening, RADIDA_OPEN_STRUCTURE_FILE) != RADIDA_OK) return 1;

  // Sized by the same constant as the request's capacity; the two must stay equal, or the listing
  // could write past the end.
  std::vector<StructureRef> refs(kMostStructures);
  radida_request listing{.library_kinds = {RADIDA_IN_SLOT_FILE},
                         .capacity = kMostStructures,
                         .locators2 = refs.data(),
                         .work = {.words = {.position = 1}},
                         .numbers = &slot};
  if (newsearch(&listing, RADIDA_LIST_STRUCTURES) != RADIDA_OK) return 1;

  for (const StructureRef ref : std::span(refs).first(listing.count)) {
    // The spectrum and the formula buffer start empty for each structure, so a failed read can't
    // print values of the one before.
    OwnedSpectrum spectrum(kAllBuffers);
    char formula[64] = "";
    radida_request request{.query = spectrum.get(),
                           .ref_locator = ref,
                           .out_text = formula,
                           .out_size = sizeof formula,
                           .structure = &spectrum->structure,
                           .numbers = &slot};
    // Perceiving works on what the read filled in, and the key on what was perceived, so a failure
    // skips the later steps.
    if (newsearch(&request, RADIDA_READ_STRUCTURE) == RADIDA_OK &&
        newsearch(&request, RADIDA_PERCEIVE_STRUCTURE) == RADIDA_OK) {
      newsearch(&request, RADIDA_STRUCTURE_INCHIKEY);
    }
    // The key is looked up as a tag of the spectrum; where there is none, the line ends in "none".
    fmt::print("{} {} {}\n", ref.number, field_text(formula),
               find_tag(*spectrum, Tag::InchiKey).value_or("none"));
  }
  return newsearch(&opening, RADIDA_CLOSE_STRUCTURE_FILE) == RADIDA_OK ? 0 : 1;
}

}  // namespace
}  // namespace radida::test

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return radida::test::print_keys(argv[1]);
}
