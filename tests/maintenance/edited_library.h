// A fixture with one user library that a host has open, and ways to look into its files.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "chem/stores/storing.h"
#include "platform/path.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/spectrum/text_list.h"
#include "support/library_writer.h"
#include "support/user_library.h"

namespace radida::test {

inline const std::string kCaffeineKey = "RYYVLZVUVIJVGH-UHFFFAOYSA-N";

/// Has something for every file of a library.
inline OwnedSpectrum rich_spectrum(const std::string& name = "Caffeine") {
  // Designated initializers must keep the order in which NewSpectrum declares its members. The
  // accurate peaks are the nominal ones with decimals, such as 110.0713 for 110, and the precursor
  // equals the last of them.
  OwnedSpectrum spectrum = make_spectrum({
      .name = name,
      .formula = "C8H10N4O2",
      .peaks = {{110, 200}, {138, 999}, {195, 500}},
      .cas = 58082,
      .tags = {"1,3,7-Trimethylxanthine", "$:00MS2", "$:03[M+H]+", "$:28" + kCaffeineKey,
               "$:29s=1835"},
      .comment = "From coffee",
      .precursor = 195.0877,
      .accurate_peaks = {"110.0713\t200", "138.0662\t999", "195.0877\t500"},
      .ridata = {"01Column A", "note"},
      .status = "Checked",
  });
  spectrum->library_number = 4711;
  spectrum->compound_id = 77;
  copy_bounded(spectrum->compound_hash, kCaffeineKey);
  return spectrum;
}

// Copies the texts, so the result may outlive the list.
inline std::vector<std::string> strings_of(const TextList& list) {
  return {list.begin(), list.end()};
}

class EditedLibrary : public testing::Test {
 protected:
  /// The keys of an index, without their suffix, each with its position.
  using Keys = std::multimap<std::string, std::uint32_t>;

  EditedLibrary() { reopen(); }

  // A function of its own because ASSERT_EQ returns from where it stands, which a constructor does
  // not allow. The result of closing is ignored: on the first call nothing is open yet.
  void reopen() {
    host.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
  }

  std::string path(std::string_view name) const { return temp / ("lib/" + std::string(name)); }
  bool has_file(std::string_view name) const { return platform::file_exists(path(name)); }
  void remove_files(std::initializer_list<std::string_view> names) {
    // Closes the files but not the libraries, so a test can go on editing without reopen().
    host.run(RADIDA_CLOSE_FILES);
    for (const std::string_view name : names) ASSERT_TRUE(platform::remove_file(path(name)));
  }

  // Takes the record by reference, so that a test can use its locator after the add.
  std::int32_t add(SpectrumRecord& spectrum, std::uint32_t options = 0) {
    return edit(host, RADIDA_ADD_SPECTRUM, 0, spectrum, options);
  }
  // A braced list can't bind to the reference above, so add({...}) ends up here. With ID 0 the
  // library numbers the spectrum itself; another ID is kept as given.
  std::int32_t add(const NewSpectrum& fields, std::uint32_t id = 0) {
    OwnedSpectrum spectrum = make_spectrum(fields);
    set_spectrum_record_id(*spectrum, id);
    return add(*spectrum, RADIDA_KEEP_ID);
  }
  // The ID is all that is filled in; no locator is needed, unlike for replace().
  std::int32_t remove(std::uint32_t id, std::uint32_t options = 0) {
    OwnedSpectrum spectrum;
    set_spectrum_record_id(*spectrum, id);
    return edit(host, RADIDA_DELETE_SPECTRUM, 0, *spectrum, options);
  }
  std::int32_t replace(SpectrumRecord& spectrum) {
    return edit(host, RADIDA_REPLACE_SPECTRUM, 0, spectrum);
  }

  /// Puts a molecule of two atoms into a store (the user's structure file unless told), and
  /// names it in the spectrum.
  void draw(SpectrumRecord& spectrum, char second_element, chem::Store store = {}) {
    host.user_folder().write(
        "drawn.sdf", std::string("name\r\n\r\n\r\n  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
                                 "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\r\n"
                                 "    1.5000    0.0000    0.0000 ") +
                         second_element +
                         "   0  0  0  0  0  0\r\n  1  2  1  0  0  0\r\nM  END\r\n$$$$\r\n");
    chem::StructureStores& stores = host.engine().structures;
    chem::SlotFile* file = stores.slots.open(host.user_folder() / "drawn.sdf");
    const auto entry = copy_structure_to_store(stores, {{1, RADIDA_STORE_SLOT, 0}, file}, store);
    spectrum.structure_ref = store.ref(entry.value());
    // Each call writes drawn.sdf anew, so the file must not stay open in the slot stores.
    stores.slots.close(*file);
  }

  // The ID must exist; has_id() tells beforehand. The check is an EXPECT because an ASSERT can't
  // be used in a function that returns a value.
  OwnedSpectrum read(std::uint32_t id, int number = 0) {
    OwnedSpectrum spectrum(kAllBuffers);
    const Locator locator = find_spectrum(host.libraries(), number, id).value();
    EXPECT_EQ(host.read(locator, *spectrum), RADIDA_OK);
    return spectrum;
  }
  bool has_id(std::uint32_t id) { return find_spectrum(host.libraries(), 0, id).has_value(); }

  Keys keys(std::string_view name) {
    Keys found;
    auto index = host.engine().isam.open(path(name));
    // A missing index gives the same empty result as one without keys. Use has_file() to tell them
    // apart.
    if (!index) return found;
    for (isam::Entry entry = index->first(); entry; entry = index->next()) {
      found.emplace(text_of(entry.key).substr(0, index->format().value_length()), entry.position);
    }
    return found;
  }

  std::string record(std::string_view name, std::uint32_t position) const {
    Bytes bytes;
    EXPECT_EQ(isam::RecordFile::open(path(name))->read(position, bytes), Status::Ok);
    return std::string(text_of(bytes));
  }

  /// Those that have keys, by file name.
  std::map<std::string, Keys> all_indexes() {
    std::map<std::string, Keys> indexes;
    for (const auto& file : std::filesystem::directory_iterator(path(""))) {
      const std::string name = file.path().filename().string();
      // Also passes over journals, whose names end in "-journal".
      if (!name.ends_with(".inu")) continue;
      if (Keys found = keys(name); !found.empty()) indexes[name] = std::move(found);
    }
    return indexes;
  }

  /// Like all_indexes(), but where an index has a data file of its own, with the records' content
  /// in place of their positions.
  std::map<std::string, std::multimap<std::string, std::string>> contents() {
    std::map<std::string, std::multimap<std::string, std::string>> all;
    for (const auto& [name, entries] : all_indexes()) {
      // Cuts off "inu" but keeps the dot, so "form.inu" leads to "form.dbu".
      const std::string data = name.substr(0, name.size() - 3) + "dbu";
      for (const auto& [key, position] : entries) {
        all[name].emplace(key, has_file(data) ? record(data, position) : std::to_string(position));
      }
    }
    return all;
  }

  /// Makes the library one with 32-bit IDs. It has one spectrum, which makes it editable.
  void widen() {
    host.run(RADIDA_CLOSE_LIBRARIES);
    std::filesystem::remove_all(path(""));
    LibraryWriter writer(temp / "lib", LibraryKind::WideUser);
    for (const FileKind index : {FileKind::WeightIndex, FileKind::NameIndex, FileKind::FormulaIndex,
                                 FileKind::CasIndex, FileKind::AlphabeticNameIndex,
                                 FileKind::AlphanumericNameIndex, FileKind::CompoundIdIndex}) {
      writer.index(index);
    }
    writer.data_file(FileKind::NameSortData);
    const std::uint32_t position = writer.add({.id = 1});
    writer.add_key(FileKind::CompoundHashIndex, bytes_of(kNoInchikey), position);
    // reopen() opens whatever library describes, so this must be set before the call.
    library = writer.finish();
    reopen();
  }

  void remove_keys(std::string_view name) {
    auto index = host.engine().isam.open(path(name), isam::Access::Write);
    // Asks for the first entry again after each removal instead of stepping on from one that is
    // gone. Only the index is emptied; records in its data file stay.
    while (const isam::Entry entry = index->first()) {
      ASSERT_EQ(index->remove(entry.key, entry.position), isam::Error::None);
    }
    ASSERT_EQ(index->commit(), isam::Error::None);
  }

  // The order matters: library is created inside temp, so temp must come first. Destruction runs
  // backwards, so the host goes before the folder that holds its files.
  TempFolder temp;
  Host host;
  LibraryFolder library = create_user_library(temp / "lib");
};

}  // namespace radida::test
