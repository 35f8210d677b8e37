// Lookups by numbers and keys across libraries of both ID widths, through the exports.
#include <gmock/gmock.h>

#include "lookup/number_ranges.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "support/hits.h"
#include "support/library_writer.h"

namespace radida {
namespace {

using test::list_ids;
using test::Listed;
using test::write_library;
using testing::ElementsAre;

// A text is turned into its list of ranges as a whole or refused as a whole.
TEST(NumberText, IsSortedAndMergedOrRejected) {
  using Ranges = std::vector<lookup::NumberRange>;
  // Commas and semicolons both separate items, and a range may be given backwards: 5-1 becomes 1
  // to 5 and swallows the 3. Ranges that merely touch, such as 1-5 and 6-9, stay apart. The byte
  // \xA0 counts as a blank, and 9 - 5 - 7 spans its lowest to its highest number. A range without
  // an end is dropped, and blanks alone give an empty list, not a failure.
  const std::pair<std::string_view, Ranges> valid[] = {
      {"5-1, 3; 10-12", {{1, 5}, {10, 12}}},
      {"1-5,6-9", {{1, 5}, {6, 9}}},
      {"9 - 5\xA0-7", {{5, 9}}},
      {"2, 5-\r\n", {{2, 2}}},
      {" \t", {}},
  };
  for (const auto& [text, ranges] : valid) {
    EXPECT_EQ(lookup::parse_number_ranges(text).value().ranges, ranges) << text;
  }
  // One bad item spoils the text: "1-x" begins well, yet no range is returned for it.
  for (const std::string_view text : {"0", "-4", "1 2", "1,,2", "1-x", "seven"}) {
    EXPECT_FALSE(lookup::parse_number_ranges(text)) << text;
  }
}

// Library 0 is a user library and library 1 a main one. ID 7 and the CAS numbers 50000 and 71432
// occur in both, so the order of results shows which library was visited first.
class Lookups : public testing::Test {
 protected:
  LibraryFolder write_main() const {
    test::LibraryWriter writer(folder / "main", LibraryKind::Main);
    writer.add({.id = 7, .formula = "CH2O", .cas = 50000, .library_number = 900});
    writer.add({.id = 8, .formula = "C2H6", .library_number = 901});
    writer.add({.id = 70000, .formula = "C6H6", .cas = 71432, .library_number = 902});
    // The positions tell which key led to them: 100 is reached by ID 7, 200 by CAS number 71432,
    // and 300 by -901, the negated catalogue number of spectrum 8.
    for (const auto& [index, number, position] : {std::tuple{FileKind::StructureIdIndex, 7, 100},
                                                  {FileKind::StructureCasIndex, 71432, 200},
                                                  {FileKind::StructureCasIndex, -901, 300}}) {
      writer.add_key(index, number_key(index, number), position);
    }
    return writer.finish();
  }

  // Must stay ahead of host, whose initialiser writes both libraries into this folder.
  test::TempFolder folder;
  test::Host host{
      std::vector{write_library(folder / "user", LibraryKind::User,
                                {{.id = 2, .name = "Benzene", .formula = "C6H6", .cas = 71432},
                                 {.id = 7, .name = "Own", .cas = 50000, .structure_number = 4},
                                 {.id = 9, .name = "Unknown", .formula = "C9H20"}}),
                  write_main()}};
};

TEST_F(Lookups, ListIdsRangeByRangeAndLibraryByLibrary) {
  EXPECT_EQ(list_ids(host, "7", RADIDA_FIND_BY_ID), (Listed{0, {7, 7}}));
  // Ranges are the outer loop and libraries the inner one. 1-7 gives 2 and 7, then 7 from the main
  // library; 8-99999 gives 9, then 8 and 70000.
  EXPECT_EQ(list_ids(host, "8-99999, 1-7", RADIDA_FIND_BY_ID), (Listed{0, {2, 7, 7, 9, 8, 70000}}));
  // A capacity of 4 cuts the list after the main library's 7, and the result is still 0.
  EXPECT_EQ(list_ids(host, "1-99999", RADIDA_FIND_BY_ID, 4), (Listed{0, {2, 7, 9, 7}}));
  EXPECT_EQ(list_ids(host, "902", RADIDA_FIND_BY_CATALOGUE_NUMBER), (Listed{0, {70000}}));
  // An absent single number is an empty success, while a range that matches nothing gives -1.
  EXPECT_EQ(list_ids(host, "3", RADIDA_FIND_BY_ID), Listed{0});
  EXPECT_EQ(list_ids(host, "3-4", RADIDA_FIND_BY_ID), Listed{-1});
  EXPECT_EQ(list_ids(host, "3", RADIDA_FIND_BY_COMPOUND_ID), Listed{-1}) << "no such index";
  EXPECT_EQ(list_ids(host, "7 8", RADIDA_FIND_BY_ID), Listed{1});
  EXPECT_EQ(list_ids(host, "F=" + folder / "missing", RADIDA_FIND_BY_ID), Listed{1});
}

// The request names library 1 first, and 70000 is found there. The plain run gives -1, although
// the main library holds that ID.
TEST_F(Lookups, FindOneSpectrumInTheFirstLibraryOnly) {
  OwnedSpectrum spectrum;
  radida_request request = host.request_for({1, 0}, "70000");
  request.spectrum = spectrum.get();
  ASSERT_EQ(newsearch(&request, RADIDA_FIND_BY_ID), 0);
  // The unary plus passes a promoted copy. The macro binds its arguments by reference, so without
  // it the reference would be to the field itself.
  EXPECT_EQ(+spectrum->locator.position, +find_spectrum(host.libraries(), 1, 70000)->position);
  EXPECT_EQ(host.run(RADIDA_FIND_BY_ID, "70000"), -1);

  // Blanks, hyphens and case do not count when names are compared, so this finds Benzene. Without
  // a spectrum buffer the answer is read from the request's own locator.
  request = host.request(" BENZ-ene");
  ASSERT_EQ(newsearch(&request, RADIDA_FIND_BY_NAME), 0);
  EXPECT_EQ(+request.locator.position, +find_spectrum(host.libraries(), 0, 2)->position);
  EXPECT_EQ(host.run(RADIDA_FIND_BY_NAME, "Toluene"), -1);
}

// Titles and a note are accepted before the first number, and a name may follow a number after a
// tab.
TEST_F(Lookups, TakeNumbersAndNamesFromListFiles) {
  const std::string list =
      "f=" + folder.write("ids", "zirkno\tName\r\n; note\r\n7\t first \r\n9\r\n5\tnone\r\n2\tlast");
  std::string names(200, '?');
  std::vector<std::int32_t> offsets(5);
  radida_request request = host.request(list);
  request.names = names.data();
  request.out_size = 200;
  request.numbers = offsets.data();
  EXPECT_EQ(list_ids(host, request, RADIDA_FIND_BY_ID, 5), (Listed{0, {7, 7, 9, 2}}));
  // Both spectra with ID 7 share the name at offset 0, 9 has no name, and "last" starts at 6,
  // after "first" and its zero. ID 5 is not in the libraries, so its name is not stored. The
  // vector began as zeros, so the lookup itself wrote the last -1.
  EXPECT_THAT(offsets, ElementsAre(0, 0, -1, 6, -1));
  EXPECT_EQ(names.substr(0, 12), std::string("first\0last\0?", 12));

  // A note after the first number ends the reading with 1, but the 9 listed before it is kept.
  EXPECT_EQ(list_ids(host, "F=" + folder.write("bad", "9\n; note\n2\n"), RADIDA_FIND_BY_ID),
            (Listed{1, {9}}));
  // Hyphens in a CAS number are ignored, so 50-00-0 is looked up as 50000.
  const std::string cas_list = "F=" + folder.write("cas", " 50-00-0 formaldehyde\r\n71432\r\n");
  EXPECT_EQ(list_ids(host, cas_list, RADIDA_FIND_BY_CAS), (Listed{0, {7, 7, 2, 70000}}));
  EXPECT_EQ(list_ids(host, cas_list, RADIDA_FIND_BY_SECOND_CAS, 3), (Listed{0, {7, 7, 2}}));
}

// Cases with two clues prove the order: ID 7 comes with CAS number 71432, which alone would lead
// to 200. A spectrum without any clue gives 1 and its formula, cut to three characters by the
// four-byte buffer. A missing spectrum gives 2, even with a CAS number in the request.
TEST_F(Lookups, FindStructuresByTheBestClue) {
  const struct {
    const char* id;
    std::int8_t library;
    std::int32_t cas;
    int result;
    StructureRef ref;
    std::string_view formula;
  } cases[] = {
      {"7", 1, 71432, 0, {100, 6, 1}, ""},  // a main library's ID comes first
      {"70000", 1, 0, 0, {200, 6, 1}, ""},  // then the CAS number in its record
      {"8", 1, 0, 0, {300, 6, 1}, ""},      // or minus its catalogue number
      {"7", 0, 71432, 0, {4, 28, 0}, ""},   // a user's own drawing comes first
      {"2", 0, 0, 0, {200, 6, 1}, ""},     {"0", -100, 71432, 0, {200, 6, 1}, ""},
      {"9", 0, 0, 1, {}, "C9H"},           {"5", 0, 71432, 2, {}, ""},
  };
  for (const auto& [id, library, cas, result, ref, formula] : cases) {
    // Filled with question marks, so that an empty text proves the lookup wrote a terminator.
    char text[4] = "???";
    radida_request request = host.request(id);
    request.locator.library = library;
    request.work.words.cas_number = cas;
    request.out_text = text;
    request.out_size = sizeof text;
    EXPECT_EQ(newsearch(&request, RADIDA_FIND_STRUCTURE_BY_ID), result) << id;
    EXPECT_EQ(text_of(bytes_of_block(request.ref_locator)), text_of(bytes_of_block(ref))) << id;
    EXPECT_EQ(text, formula);
  }
  // INT32_MIN plus an ID is a reference still to be resolved: ID 7 becomes 100. ID 8 has no key in
  // the ID index and fails, which clears number and kind but leaves the library.
  radida_request request{.ref_locator = {INT32_MIN + 7, 6, 1}};
  EXPECT_EQ(newsearch(&request, RADIDA_RESOLVE_MAIN_STRUCTURE), 0);
  EXPECT_EQ(+request.ref_locator.number, 100);
  request.ref_locator = {INT32_MIN + 8, 6, 1};
  EXPECT_EQ(newsearch(&request, RADIDA_RESOLVE_MAIN_STRUCTURE), 1);
  EXPECT_EQ(text_of(bytes_of_block(request.ref_locator)),
            text_of(bytes_of_block(StructureRef{0, 0, 1})));
}

// The text "1" starts a walk and an empty text continues it, 100 IDs at a time. With 250 spectra
// that gives two full lists, one of 50 and an empty one. The second library runs from 65500 to
// 65749, across the 16-bit limit.
TEST(IdWalk, GoesOnWhereItStopped) {
  const test::TempFolder folder;
  for (const auto& [kind, first] :
       {std::pair{LibraryKind::User, 1U}, {LibraryKind::Main, 65500U}}) {
    std::vector<test::StoredSpectrum> spectra;
    for (std::uint32_t id = first; id < first + 250; ++id) spectra.push_back({.id = id});
    const test::Host host({write_library(folder / std::to_string(first), kind, spectra)});
    EXPECT_EQ(list_ids(host, "1", RADIDA_WALK_IDS).ids.back(), first + 99);
    EXPECT_EQ(list_ids(host, "", RADIDA_WALK_IDS).ids.back(), first + 199);
    EXPECT_EQ(list_ids(host, "", RADIDA_WALK_IDS).ids.size(), 50U);
    EXPECT_EQ(list_ids(host, "", RADIDA_WALK_IDS), Listed{0});
    radida_request two = host.request_for({0, 0}, "1");
    EXPECT_EQ(list_ids(host, two, RADIDA_WALK_IDS), Listed{-102});
  }
}

// Catalogue numbers lead to spectra, and their compound IDs lead to the entry in the second
// library. Spectrum 1 has such an entry, the compound of 2 has none, and 3 names no compound.
TEST(CompoundLookup, LeadsFromSpectraToEvaluatedCompounds) {
  const test::TempFolder folder;
  const LibraryFolder spectra =
      write_library(folder / "spectra.eval", LibraryKind::User,
                    {{.id = 1, .library_number = 11, .compound_id = 0x500},
                     {.id = 2, .library_number = 12, .compound_id = 6},
                     {.id = 3, .library_number = 13}});
  const LibraryFolder compounds =
      write_library(folder / "all.cmpnd.eval", LibraryKind::User,
                    {{.id = 40, .library_number = 11, .compound_id = 0x500}});
  test::Host host({spectra});
  EXPECT_EQ(list_ids(host, "11-13", RADIDA_FIND_EVALUATED_COMPOUNDS), Listed{1});

  ASSERT_EQ(host.open({spectra, compounds}), 0);
  // 1280 is 0x500, which both libraries hold.
  EXPECT_EQ(list_ids(host, "1280", RADIDA_FIND_BY_COMPOUND_ID), (Listed{0, {1, 40}}));
  EXPECT_EQ(list_ids(host, "11", RADIDA_FIND_EVALUATED_COMPOUNDS), (Listed{0, {40}}));
  // In a list of several numbers, 12 and 13 drop out because they lead to no evaluated compound.
  EXPECT_EQ(list_ids(host, "11-13", RADIDA_FIND_EVALUATED_COMPOUNDS), (Listed{0, {40}}));

  // A single number whose compound was not evaluated: the list and the spectrum keep the entry.
  OwnedSpectrum spectrum;
  radida_request request = host.request("12");
  request.spectrum = spectrum.get();
  EXPECT_EQ(list_ids(host, request, RADIDA_FIND_EVALUATED_COMPOUNDS), (Listed{0, {2}}));
  const Locator entry = find_spectrum(host.libraries(), 0, 2).value();
  EXPECT_EQ(std::pair(+spectrum->locator.position, +spectrum->locator.library),
            std::pair(+entry.position, +entry.library));
  EXPECT_EQ(
      std::tuple(+request.locator.position, +request.locator.file_kind, +request.locator.library),
      std::tuple(0U, 0U, 0));

  // With this file present, a spectrum that names no compound is listed itself. Spectrum 2 still
  // drops out, as it names one that was not evaluated.
  host.user_folder().write("#_zirkno_search_no_compound.setting", "");
  EXPECT_EQ(list_ids(host, "11-13", RADIDA_FIND_EVALUATED_COMPOUNDS), (Listed{0, {40, 3}}));
}

}  // namespace
}  // namespace radida
