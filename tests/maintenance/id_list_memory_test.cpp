// Adds that start from the ID lists that the adds before them left, and what keeps those true.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "maintenance/edited_library.h"
#include "maintenance/editor.h"
#include "search_api/engine.h"
#include "storage/library/nominal_id_list.h"

namespace radida::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const NewSpectrum kTwoPeaks{.peaks = {{50, 999}, {60, 500}}};

class RememberedLists : public EditedLibrary {
 protected:
  /// The IDs that the lists of the peak index for `mz` hold, in order, and every chunk whose key
  /// counts other than the IDs in it.
  std::vector<std::uint32_t> ids_at(std::uint16_t mz) {
    const NominalLayout layout;
    std::vector<std::uint32_t> ids;
    for (const auto& [key, position] : keys("peak.inu")) {
      const NominalKey decoded = layout.decode_key(bytes_of(key)).value();
      if (decoded.value != mz) continue;
      const std::string chunk = record("peak.dbu", position);
      std::size_t count = 0;
      for (std::size_t slot = 0; slot < layout.slot_count(bytes_of(chunk)); ++slot) {
        const std::uint16_t id = layout.slot_at(bytes_of(chunk), slot).id_offset;
        if (id != 0) ids.push_back(id);
        count += id != 0 ? 1 : 0;
      }
      EXPECT_EQ(count, decoded.count) << "the chunk at " << position;
    }
    std::ranges::sort(ids);
    return ids;
  }

  /// Through an engine with files and memory of its own, as another process has.
  Status add_from(api::Engine& other) {
    OwnedSpectrum spectrum = make_spectrum(kTwoPeaks);
    return maintenance::add_spectrum(other.structures, other.id_lists, 0, *spectrum, {});
  }

  /// The bytes of the index and data files that the same edits leave in a new library, with the
  /// lists remembered from add to add or looked up at each.
  std::map<std::string, std::string> files_after_edits(bool remembered) {
    host.run(RADIDA_CLOSE_LIBRARIES);
    std::filesystem::remove_all(path(""));
    library = create_user_library(temp / "lib");
    reopen();
    for (std::uint32_t id = 1; id <= 1100; ++id) {
      if (!remembered) host.engine().id_lists.clear();
      EXPECT_EQ(add({.peaks = {{50, 999}, {60, 999}}, .precursor = 70.0 + id % 7}), RADIDA_OK);
      // Leaves two chunks with free slots, which take the next IDs in the order of their keys.
      if (id == 1050) {
        EXPECT_EQ(remove(10), RADIDA_OK);
      }
    }
    host.run(RADIDA_CLOSE_FILES);
    std::map<std::string, std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(path(""))) {
      const std::string name = file.path().filename().string();
      if (!name.ends_with(".inu") && !name.ends_with(".dbu")) continue;
      std::ifstream stream(file.path(), std::ios::binary);
      files[name] = (std::ostringstream() << stream.rdbuf()).str();
    }
    return files;
  }
};

TEST_F(RememberedLists, AnotherWritersAddsAreKept) {
  api::Engine other;
  ASSERT_EQ(other.open_libraries(std::vector{library}), Status::Ok);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  ASSERT_EQ(add_from(other), Status::Ok);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  ASSERT_EQ(add_from(other), Status::Ok);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  EXPECT_THAT(ids_at(50), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(ids_at(60), ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(RememberedLists, DeletesAndReplacementsBetweenAddsAreKept) {
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  ASSERT_EQ(remove(2), RADIDA_OK);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  EXPECT_THAT(ids_at(50), ElementsAre(1, 3, 4));

  // Without its second peak.
  OwnedSpectrum replaced = read(3);
  replaced->num_peaks = 1;
  ASSERT_EQ(replace(*replaced), RADIDA_OK);
  ASSERT_EQ(add(kTwoPeaks), RADIDA_OK);
  EXPECT_THAT(ids_at(50), ElementsAre(1, 3, 4, 5));
  EXPECT_THAT(ids_at(60), ElementsAre(1, 4, 5));
}

TEST_F(RememberedLists, AddsToAListThatGrowsAndStartsChunksFindAllItsIds) {
  // The chunk grows step by step until it holds 1,000 IDs; then the list takes a second one.
  std::vector<std::uint32_t> added;
  for (std::uint32_t id = 1; id <= 1100; ++id) {
    ASSERT_EQ(add({.peaks = {{50, 999}}}), RADIDA_OK);
    added.push_back(id);
    if (id % 250 == 0) {
      ASSERT_EQ(remove(id - 100), RADIDA_OK);
      std::erase(added, id - 100);
    }
  }
  EXPECT_EQ(ids_at(50), added);
}

TEST_F(RememberedLists, AddsWriteTheKeysAndChunksThatLookingTheListsUpWrites) {
  const std::map<std::string, std::string> remembered = files_after_edits(true);
  EXPECT_TRUE(remembered == files_after_edits(false));
}

}  // namespace
}  // namespace radida::test
