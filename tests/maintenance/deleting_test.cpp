// Deleting spectra, and long runs of edits against a model.
#include <random>
#include <set>
#include <tuple>

#include "maintenance/edited_library.h"
#include "storage/library/nominal_id_list.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

using Deleting = EditedLibrary;

// The three spectra differ in what they put into the indexes: one fills every file, one has a
// short compound hash and no peaks, one has no proper formula. Deleting them in turn must leave no
// key behind, whichever fields were set.
TEST_F(Deleting, LeavesNoKeyAndNoSideFile) {
  OwnedSpectrum rich = rich_spectrum("\xE0-Thing (Related)");
  OwnedSpectrum short_hash = make_spectrum({.formula = "C2H4DBr", .peaks = {}});
  copy_bounded(short_hash->compound_hash, "None");
  ASSERT_EQ(add(*rich), RADIDA_OK);
  ASSERT_EQ(add(*short_hash), RADIDA_OK);
  ASSERT_EQ(add({.formula = "@no formula", .tags = {"$:26PEPTIDEK", "$:212", "Unnamed"}}),
            RADIDA_OK);

  for (const std::uint32_t id : {1, 2, 3}) ASSERT_EQ(remove(id), RADIDA_OK) << id;
  EXPECT_THAT(all_indexes(), IsEmpty());
  // An index without keys could still exist as a file, which all_indexes() would not show, so the
  // files are checked by name.
  for (const char* name : {"mztxt.dbu", "mztxt.inu", "precmz.inu", "ridata.dbu", "evalinfo.inu",
                           "cpdid.inu", "cpdhash.inu", "specno.inu", "peak_pm0.dbu"}) {
    EXPECT_FALSE(has_file(name)) << name;
  }
  // Uses the locator that rich has held since its add. The place can still be addressed, but no
  // longer passes for a spectrum.
  EXPECT_EQ(host.read(rich->locator, *rich), RADIDA_E_BAD_MARKER);
  EXPECT_EQ(remove(1), RADIDA_E_NO_SUCH_ID);
  // The last line must be about ID 3, the last one deleted, with 20 characters between the padded
  // number and the name.
  EXPECT_THAT(read_file(path("userid.num")),
              testing::ContainsRegex("\r\n\\*3     .{20} Unnamed DELETED\r\n$"));
}

// Only the first spectrum stays, and it has a compound hash but no numbers from rich_spectrum().
// Its hash key is enough to keep the two emptied number indexes, which disappear when the last
// hash goes too.
TEST_F(Deleting, EmptyNumberIndexesStayBesideCompoundHashes) {
  OwnedSpectrum spectrum = make_spectrum({});
  copy_bounded(spectrum->compound_hash, kCaffeineKey);
  ASSERT_EQ(add(*spectrum), RADIDA_OK);
  ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
  ASSERT_EQ(remove(2), RADIDA_OK);
  EXPECT_TRUE(has_file("cpdid.inu") && has_file("specno.inu"));
}

TEST_F(Deleting, AMissingKeyStopsItOnlyInTheFormulaIndex) {
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"registry.inu", RADIDA_OK},
      {"name.inu", RADIDA_OK},
      {"mw.inu", RADIDA_E_MW_KEY_NOT_REMOVED},
      {"cpdid.inu", RADIDA_E_NUMBER_KEY_NOT_REMOVED},
  };
  // Even where a code reports the missing key, the deletion runs to its end. The library is
  // therefore empty again after each round, and the next add gets ID 1 once more.
  for (const auto& [index, result] : cases) {
    ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
    remove_keys(index);
    EXPECT_EQ(remove(1), result) << index;
    EXPECT_THAT(all_indexes(), IsEmpty()) << index;
  }

  // Only a spectrum that lost its weight key as well is taken for one whose add was cut short.
  const std::tuple<NewSpectrum, std::vector<std::string_view>, std::int32_t> lost[] = {
      {{.formula = "C8H10N4O2"}, {"form.inu"}, RADIDA_E_DELETE_REFUSED},
      {{.formula = "C8H10N4O2"}, {"form.inu", "mw.inu"}, RADIDA_E_MW_KEY_NOT_REMOVED},
      {{.formula = "@no formula"}, {"form.inu"}, RADIDA_E_DELETE_REFUSED},
  };
  // Refused spectra stay in the library, so each round needs an ID of its own: 11, 12 and 13.
  std::uint32_t id = 10;
  for (const auto& [fields, indexes, result] : lost) {
    ASSERT_EQ(add(fields, ++id), RADIDA_OK);
    for (const std::string_view index : indexes) remove_keys(index);
    // Taken after the keys are removed, so that a refusal is compared with the damaged state and
    // not with the intact one.
    const auto before = contents();
    EXPECT_EQ(remove(id), result) << fields.formula << indexes.size();
    if (result == RADIDA_E_DELETE_REFUSED) {
      EXPECT_EQ(contents(), before) << fields.formula;
    }
  }
}

// 0x1'0005 is 65541, whose low 16 bits are 5. Both spectra have the same name, so a comparison of
// the low half alone could remove the wrong key. The record that remains must start with ID 5 in
// four bytes, lowest first.
TEST_F(Deleting, NamesAreMatchedOnTheWholeId) {
  widen();
  ASSERT_EQ(add({.name = "Twin"}, 5), RADIDA_OK);
  ASSERT_EQ(add({.name = "Twin"}, 0x1'0005), RADIDA_OK);
  ASSERT_EQ(remove(0x1'0005), RADIDA_OK);
  const Keys names = keys("alnumnam.inu");
  ASSERT_EQ(names.size(), 1U);
  EXPECT_EQ(record("namesort.dbu", names.begin()->second), "\5\0\0\0Twin"s);
}

TEST_F(Deleting, FindsALossThatOnlyABuildIndexes) {
  ASSERT_EQ(add({.mw = 5050}), RADIDA_OK);
  {
    // The record is one slot of two bytes that holds ID 1. The position that add() returns for it
    // becomes the index entry, and the block ends both handles before the deletion starts.
    auto lists = isam::RecordFile::open(path("loss_am0.dbu"), isam::Access::Write);
    auto index = host.engine().isam.open(path("loss_am0.inu"), isam::Access::Write);
    ASSERT_EQ(index->add(NominalLayout{}.encode_key({5001, 16, 0, 1}),
                         lists->add(bytes_of("\1\0"s)).value()),
              isam::Error::None);
    ASSERT_EQ(index->commit(), isam::Error::None);
  }
  ASSERT_EQ(remove(1), RADIDA_OK);
  EXPECT_THAT(all_indexes(), IsEmpty());
}

// Applies each edit to the library and to spectra_, then compares the two. What the indexes should
// hold is worked out from spectra_ alone.
class Model : public EditedLibrary {
 protected:
  /// (value, bucket, ID, precursor in tenths)
  using Postings = std::multiset<std::tuple<int, int, int, int>>;

  /// All share their base peak, so that one list grows long.
  NewSpectrum random_spectrum() {
    // Only 50 names and four small peaks are possible, so equal keys are frequent. Precursors are
    // whole numbers from 100 to 499, which makes their tenths exact. Braced initializers are
    // evaluated in order, so the seed fixes the outcome.
    return {.name = "N" + std::to_string(random_() % 50),
            .peaks = {{static_cast<std::uint32_t>(40 + random_() % 4), 300}, {50, 999}},
            .precursor = 100.0 + static_cast<double>(random_() % 400)};
  }

  // The model expects one more than the highest ID present, or 1 when empty. The add itself is
  // given no ID, so the library has to arrive at the same number.
  void add_one() {
    const std::uint32_t id = spectra_.empty() ? 1 : spectra_.rbegin()->first + 1;
    ASSERT_EQ(add(spectra_[id] = random_spectrum()), RADIDA_OK);
  }

  // Needs at least one spectrum, since the remainder is taken by their number.
  std::uint32_t random_id() {
    return std::next(spectra_.begin(), static_cast<int>(random_() % spectra_.size()))->first;
  }

  void remove_one() {
    const std::uint32_t id = random_id();
    ASSERT_EQ(remove(id), RADIDA_OK);
    spectra_.erase(id);
  }

  void replace_one() {
    const std::uint32_t id = random_id();
    OwnedSpectrum edited = make_spectrum(spectra_[id] = random_spectrum());
    edited->id_low = id;
    // A replacement has to name the stored spectrum by ID and by place, so the current locator is
    // read first.
    edited->locator = read(id)->locator;
    ASSERT_EQ(replace(*edited), RADIDA_OK);
  }

  /// Checks on the way that each key describes its chunk.
  Postings stored(const std::string& group, NominalLayout layout) {
    Postings postings;
    for (const auto& [key_bytes, position] : keys(group + ".inu")) {
      const NominalKey key = layout.decode_key(bytes_of(key_bytes)).value();
      const std::string chunk = record(group + ".dbu", position);
      std::multiset<int> precursors;
      for (std::size_t i = 0; i < layout.slot_count(bytes_of(chunk)); ++i) {
        const IdSlot slot = layout.slot_at(bytes_of(chunk), i);
        // An offset of 0 marks a spare slot. Lists have some: the test below expects 26 bytes, or
        // 13 slots, for eight IDs.
        if (slot.id_offset == 0) continue;
        postings.emplace(key.value, key.bucket, slot.id_offset, slot.precursor);
        precursors.insert(slot.precursor);
      }
      EXPECT_LE(chunk.size(), 2000U);
      EXPECT_EQ(key.count, precursors.size());
      // Relies on each key's chunk having at least one slot in use.
      EXPECT_EQ(key.min_precursor, *precursors.begin());
      EXPECT_EQ(key.max_precursor, *precursors.rbegin());
    }
    return postings;
  }

  void expect_agreement() {
    Postings peaks;
    Postings products;
    for (const auto& [id, spectrum] : spectra_) {
      const auto tenths = static_cast<int>(spectrum.precursor * 10);
      // With a base peak of 999, an intensity of 300 belongs in bucket 29 of peak and 15 of
      // peak_pm0; the base peak itself belongs in 99 and 16. Only peak_pm0 stores precursors, so
      // the others are compared as 0.
      peaks.insert({{50, 99, id, 0}, {spectrum.peaks[0].mz, 29, id, 0}});
      products.insert({{50, 16, id, tenths}, {spectrum.peaks[0].mz, 15, id, tenths}});
      EXPECT_EQ(read(id)->name, spectrum.name);
    }
    EXPECT_EQ(stored("peak", {}), peaks);
    EXPECT_EQ(stored("peak_pm0", {.precursors = true}), products);
    for (const char* index : {"user.inu", "precmz.inu", "alnumnam.inu", "alphanam.inu"}) {
      EXPECT_EQ(keys(index).size(), spectra_.size()) << index;
    }
  }

  std::vector<std::size_t> chunk_sizes_of_base_peak() {
    std::vector<std::size_t> sizes;
    for (const auto& [key, position] : keys("peak.inu")) {
      // 0x32 is 50, the m/z of the shared base peak.
      if (key.starts_with('\x32')) sizes.push_back(record("peak.dbu", position).size());
    }
    return sizes;
  }

  std::map<std::uint32_t, NewSpectrum> spectra_;
  std::mt19937 random_{8};
};

TEST_F(Model, SeededEditsAgreeWithIt) {
  while (spectra_.size() < 8) ASSERT_NO_FATAL_FAILURE(add_one());
  EXPECT_THAT(chunk_sizes_of_base_peak(), ElementsAre(26));
  while (spectra_.size() < 1001) ASSERT_NO_FATAL_FAILURE(add_one());
  // A chunk ends at 2000 bytes, which is 1000 two-byte slots, so the 1001st ID needs a second one.
  // That one has 400 bytes, room for 200 IDs.
  EXPECT_THAT(chunk_sizes_of_base_peak(), ElementsAre(400, 2000));
  expect_agreement();

  // Each round removes two spectra and adds one, so 941 of the 1001 are left at the end.
  for (int round = 0; round < 60; ++round) {
    remove_one();
    remove_one();
    replace_one();
    add_one();
  }
  expect_agreement();
}

}  // namespace
}  // namespace radida::test
