// Finding spectra by formula.
#include <gmock/gmock.h>

#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/name_hash.h"
#include "support/hits.h"
#include "support/library_writer.h"

namespace radida {
namespace {

// Searches a user library by formula through an index keyed by a hash. A typed condensed formula
// such as CH3CH2OH is first reduced to C2H6O, and a spectrum found by hash must still have the
// right formula to be listed.
TEST(FormulaSearch, FindsBothSpellingsOfHeavyHydrogenAndNoMereHashTwin) {
  const test::TempFolder folder;
  test::LibraryWriter writer(folder / "user", LibraryKind::User);
  writer.add({.id = 1, .formula = "C2H4DBr"});
  writer.add({.id = 2, .formula = "C2H4BrD"});
  writer.add({.id = 3, .formula = "C2H6O"});
  // Files methane under ethanol's key, as a hash collision would; only spectrum 3 may be found.
  const isam::Key ethanol = number_key(FileKind::FormulaIndex, name_hash("C2H6O"));
  writer.add_key(FileKind::FormulaIndex, ethanol, writer.add({.id = 4, .formula = "CH4"}));
  const test::Host host(std::vector{writer.finish()});

  const auto find = [&](std::string_view text, std::uint32_t capacity = 10) {
    radida_request request = host.request(text);
    request.request_code = RADIDA_FIND_BY_FORMULA;
    return test::list_ids(host, request, RADIDA_FIND_BY_FORMULA, capacity);
  };
  EXPECT_EQ(find("CH3CH2OH"), (test::Listed{0, {3}}));
  EXPECT_EQ(find("DCH2CH2Br"), (test::Listed{0, {2, 1}}));
  // A full list is no error: the first hit is kept.
  EXPECT_EQ(find("DCH2CH2Br", 1), (test::Listed{0, {2}}));
  EXPECT_EQ(find("C60"), (test::Listed{0, {}}));
}

}  // namespace
}  // namespace radida
