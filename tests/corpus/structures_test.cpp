// Real structures, against the formulas and InChIKeys that another toolkit computed for them.
#include <gtest/gtest.h>

#include <iostream>

#include "base/text.h"
#include "chem/inchi/inchikey.h"
#include "corpus/main.h"
#include "storage/formula/normalize.h"
#include "storage/spectrum/tag_area.h"
#include "support/host.h"

namespace radida {
namespace {

// Reads the structures of an SD file through the exported calls and tallies how often their
// formulas and InChIKeys agree with the data items stored beside them. The file is opened into a
// slot, its structures are listed, and each is then read, perceived and given its key, in that
// order, before the file is closed. The same slot goes with all of these requests and must outlive
// them. Single disagreements are printed and do not fail the test; the four tallies are judged at
// the end.
constexpr std::size_t kStructures = 500;

// The value is the line after the one that holds the tag: "> <FORMULA>" followed by "C7H8" gives
// "C7H8". The search runs on to the end of the text passed in, so the entry must hold the field
// itself.
std::string data_item(std::string_view entry, const std::string& field) {
  const std::size_t start = entry.find('\n', entry.find('<' + field + '>')) + 1;
  return std::string(entry.substr(start, entry.find('\n', start) - start));
}

/// Without charge, and with deuterium counted as hydrogen, as the file's formulas have it.
std::string plain_formula(std::string formula) {
  // Everything from the sign on goes, so "C5H14NO+" becomes "C5H14NO". Without a sign the search
  // gives npos, at which erase() would throw, hence the limit to the size.
  formula.erase(std::min(formula.find_first_of("+-"), formula.size()));
  std::ranges::replace(formula, 'D', 'H');
  // A formula that cannot be normalized is compared as it stands.
  return normalized_formula(formula).value_or(NormalizedFormula{formula}).text;
}

struct Agreement {
  const char* subject;
  std::size_t count = 0;

  void check(std::string_view entry, std::string_view found, std::string_view expected) {
    if (found == expected) {
      ++count;
    } else {
      std::cout << subject << " of " << entry.substr(0, entry.find('\n')) << ": " << found
                << " for " << expected << '\n';
    }
  }
};

TEST(Structures, HaveTheirFormulasAndInchiKeys) {
  const test::Host host;
  const std::string path = test::corpus().file("structures.sdf");
  const std::string content = test::read_file(path);
  radida_file_slot slot{};
  radida_request opening = host.request(path);
  opening.numbers = &slot;
  ASSERT_EQ(newsearch(&opening, RADIDA_OPEN_STRUCTURE_FILE), 0);

  // One place more than expected, so that a surplus structure shows up in the count instead of
  // being cut off by the capacity.
  std::vector<StructureRef> refs(kStructures + 1);
  radida_request listing{.library_kinds = {RADIDA_IN_SLOT_FILE},
                         .capacity = kStructures + 1,
                         .locators2 = refs.data(),
                         .work = {.words = {.position = 1}},
                         .numbers = &slot};
  ASSERT_EQ(newsearch(&listing, RADIDA_LIST_STRUCTURES), 0);
  ASSERT_EQ(+listing.count, kStructures);

  Agreement formulas{"formula"}, skeletons{"first block"}, keys{"key"},
      text_keys{"key from the text"};
  for (const StructureRef ref : std::span(refs).first(kStructures)) {
    // Numbers count from 1, so the first structure drops nothing. The view begins at its entry and
    // runs to the end of the file.
    const std::string_view entry = drop(content, ref.number - 1);
    const std::string key = data_item(entry, "INCHIKEY");

    // A new record for each structure, so that no key of the one before can pass for this one's.
    OwnedSpectrum spectrum(test::kAllBuffers);
    char found[64] = "";
    radida_request request{.query = spectrum.get(),
                           .ref_locator = ref,
                           .out_text = found,
                           .out_size = sizeof found,
                           .structure = &spectrum->structure,
                           .numbers = &slot};
    // A structure that cannot be read is no failure by itself: its formula stays empty and its key
    // becomes "none", which count as disagreements below.
    if (newsearch(&request, RADIDA_READ_STRUCTURE) == 0) {
      EXPECT_EQ(newsearch(&request, RADIDA_PERCEIVE_STRUCTURE), 0) << key;
      EXPECT_EQ(newsearch(&request, RADIDA_STRUCTURE_INCHIKEY), 0) << key;
    }
    const std::string_view computed = find_tag(*spectrum, Tag::InchiKey).value_or("none");
    formulas.check(entry, plain_formula(found), plain_formula(data_item(entry, "FORMULA")));
    // The first 14 letters of an InChIKey stand for the connectivity alone, so this tally can hold
    // where stereochemistry makes the full keys differ.
    skeletons.check(entry, computed.substr(0, 14), key.substr(0, 14));
    keys.check(entry, computed, key);
    text_keys.check(entry, chem::molfile_to_inchikey(entry).value_or(chem::InchiKey{}).text, key);
  }
  EXPECT_EQ(newsearch(&opening, RADIDA_CLOSE_STRUCTURE_FILE), 0);

  for (const Agreement& agreement : {formulas, skeletons, keys, text_keys}) {
    std::cout << agreement.subject << ": " << agreement.count << " of " << kStructures << '\n';
    // Multiplied before dividing, in whole numbers: 500 x 98 / 100 = 490 must agree.
    EXPECT_GE(agreement.count, kStructures * 98 / 100) << agreement.subject;
  }
}

}  // namespace
}  // namespace radida
