// Index keys, and searching them across libraries.
#include "storage/library/keys/key_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "storage/library/keys/index_keys.h"
#include "support/host.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using enum FileKind;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Fixes the bytes of the index keys first, then searches three small libraries through those keys.
// A KeySearch takes a list of libraries and a range, goes through the libraries in the order of
// the list, and hands out one locator per call of next, with the matching key readable until the
// next call. Since a damaged index also ends the walk, failed has to be asked afterwards. Counting
// is checked against the same libraries.
TEST(IndexKeys, KeepTheirWidthsAndByteOrders) {
  // A user library keeps just the low two bytes of an ID, so 0x010203 becomes 02 03, where a wide
  // one stores four. CAS, synonym and weight numbers go low byte first, the others high byte
  // first. The InChIKey field is 27 bytes wide, so "None" is followed by 23 zeros.
  const std::pair<isam::Key, std::string> cases[] = {
      {id_key(0x010203, LibraryKind::User), "\2\3"},
      {id_key(0x010203, LibraryKind::WideUser), "\0\1\2\3"s},
      {number_key(CasIndex, 0x010203), "\3\2\1\0"s},
      {number_key(SynonymIndex, 0x010203), "\3\2\1\0"s},
      {number_key(WeightIndex, 0x0102), "\2\1"},
      {number_key(PeakTextIndex, 0x010203), "\0\1\2\3"s},
      {number_key(CatalogueNumberIndex, 0x010203), "\0\1\2\3"s},
      {RiKey{0x0102, 'N'}.encode(), "\0\0\1\2N"s},
      {EvaluationKey{1, 0x0203}.encode(), "\0\0\0\1\2\3"s},
      {ExactMassKey{0x01020304, 5, 6, -1}.encode(), "\1\2\3\4\5\6\xFF"},
      {inchikey_key(""), "None" + std::string(23, '\0')},
  };
  for (const auto& [key, bytes] : cases) EXPECT_EQ(text_of(key), bytes);
  // The placeholder is accepted in this spelling alone.
  EXPECT_TRUE(compound_hash_key("None"));
  EXPECT_FALSE(compound_hash_key("NONE"));
}

// Opens a main, a user and a CAS-linked library, numbered 0, 1 and 2 in that order.
class KeySearches : public testing::Test {
 protected:
  /// The library and the key's number of everything that is found.
  static std::vector<std::pair<int, std::uint32_t>> walk(KeySearch search) {
    std::vector<std::pair<int, std::uint32_t>> found;
    while (const std::optional<Locator> hit = search.next()) {
      found.emplace_back(hit->library, number_of_key(file_kind_of(*hit).value(), search.key()));
    }
    // An end caused by an unreadable index would otherwise pass for a short but complete result.
    EXPECT_FALSE(search.failed());
    return found;
  }

  KeySearch search(FileKind index, std::uint32_t low, std::uint32_t high) {
    // The list is out of order and names a library 9 that does not exist: hits must follow the
    // list, and the stranger must be passed over.
    return {libraries, index, number_range(index, low, high), std::array{1, 9, 0, 2}};
  }

  // The folder is declared before the host, so that it exists when the libraries are written and
  // is removed only after the host is gone.
  TempFolder root;
  // ID 4464 is 70000 - 65536, the low half of an ID in the main library, to catch a number cut
  // down to two bytes.
  Host host{{write_library(root / "main", LibraryKind::Main,
                           {{.id = 2, .cas = 50000}, {.id = 70000, .cas = 50000}}),
             write_library(root / "user", LibraryKind::User,
                           {{.id = 1, .precursor_mz = 9000},
                            {.id = 4464, .cas = 50000, .precursor_mz = 9000},
                            {.id = 65535, .precursor_mz = 9500}}),
             write_library(root / "linked", LibraryKind::CasLinked, {{.id = 3, .cas = 50000}})}};
  LibrarySet& libraries = host.libraries();
};

TEST_F(KeySearches, FitARangeOfIdsToEachLibrary) {
  // The range ends above what a two-byte key can hold, so for library 1 it has to stop at 65535
  // instead of wrapping to 4464.
  EXPECT_THAT(walk(search(IdIndex, 2, 70000)),
              ElementsAre(Pair(1, 4464), Pair(1, 65535), Pair(0, 2), Pair(0, 70000), Pair(2, 3)));
  // This range lies wholly beyond two-byte IDs, so library 1 contributes nothing.
  EXPECT_THAT(walk(search(IdIndex, 70000, 80000)), ElementsAre(Pair(0, 70000)));
  EXPECT_EQ(walk({libraries, IdIndex, {}, std::array{1, 0}}).size(), 5U);
  EXPECT_TRUE(find_spectrum(libraries, 1, 4464));
  EXPECT_FALSE(find_spectrum(libraries, 1, 70000)) << "although its low half is 4464";
}

TEST_F(KeySearches, PassOverLibrariesThatAreNotSearchedThatWay) {
  // The linked library holds the number 50000 as well, but is not searched by it.
  const auto all_but_linked = ElementsAre(Pair(1, 50000), Pair(0, 50000), Pair(0, 50000));
  EXPECT_THAT(walk(search(CasIndex, 50000, 50000)), all_but_linked);
  EXPECT_THAT(walk(search(SecondCasIndex, 50000, 50000)), all_but_linked);
  EXPECT_EQ(search(SecondCasIndex, 50000, 50000).next().value().file_kind, 11);
  EXPECT_THAT(walk(search(CatalogueNumberIndex, 0, 100)), IsEmpty());

  EXPECT_EQ(walk(search(PrecursorIndex, 0, 9999)).size(), 3U);
  // The index file is still in place; the feature alone decides whether it is searched.
  libraries.set_features(1, Feature::Precursors, false);
  EXPECT_THAT(walk(search(PrecursorIndex, 0, 9999)), IsEmpty());
}

TEST_F(KeySearches, CountWhatAWalkWouldFind) {
  // Each row is low, high and count. Both ends belong to the range, two spectra share 9000, and a
  // range whose ends are swapped counts nothing.
  const std::array<std::uint32_t, 3> cases[] = {{0, 8999, 0},    {9000, 9000, 2}, {9001, 9499, 0},
                                                {9001, 9500, 1}, {0, 9999, 3},    {9500, 9000, 0}};
  for (const auto& [low, high, count] : cases) {
    EXPECT_EQ(count_keys(libraries, 1, PrecursorIndex, number_range(PrecursorIndex, low, high)),
              count)
        << low << '-' << high;
  }
  // No such index is something other than no match: the answer is empty, not 0.
  EXPECT_EQ(count_keys(libraries, 0, PrecursorIndex), std::nullopt);
  EXPECT_EQ(count_keys(libraries, std::array{0, 1, 9}, IdIndex), 5U);
  // ID 70000 of the main library and IDs 4464 and 65535 of the user library lie in the range; IDs
  // 1 and 2 do not.
  EXPECT_EQ(count_keys(libraries, std::array{0, 1}, IdIndex, number_range(IdIndex, 3, 70000)), 3U);
}

TEST(KeySearch, FailsOnAnIndexThatIsDamagedInside) {
  const TempFolder folder;
  LibraryWriter writer(folder.path(), LibraryKind::User);
  // Nearly five thousand keys spread over many blocks, so the walk can start well and meet the
  // damage later.
  for (std::uint32_t id = 1; id < 5000; ++id)
    writer.add_key(IdIndex, id_key(id, writer.kind()), id);
  const LibraryFolder library = writer.finish();
  std::string index = read_file(writer.path(IdIndex));
  // Overwrites the last 4096 bytes and keeps the length, so that the file still opens.
  index.replace(index.size() - 4096, 4096, 4096, '?');
  folder.write("user.inu", index);

  const Host host({library});
  // The same library is listed twice, so a search that carried on after the failure would have a
  // second chance to add hits.
  KeySearch search(host.libraries(), IdIndex, {}, std::array{0, 0});
  std::size_t found = 0;
  while (search.next()) ++found;
  EXPECT_TRUE(search.failed());
  EXPECT_LT(found, 4999U);
}

}  // namespace
}  // namespace radida::test
