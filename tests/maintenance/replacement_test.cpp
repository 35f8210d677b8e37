// Replacing spectra, and the entries of the edit log.
#include <regex>

#include "maintenance/edited_library.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Replaces spectra and checks what the library then holds and what the edit log says of the
// change. A log entry comes from a replacement, or from log(), which passes the old record as the
// request's spectrum and the new one as its query. Taking the log also removes its file, so each
// expectation sees only the entries since the last. Saved versions are read from a text file named
// after ID 1, so the tests that use it edit the first spectrum.
class Replacing : public EditedLibrary {
 protected:
  /// The log since the last call, without its times and with "|" for each line end.
  std::string take_log() {
    const std::string log = read_file(path("logfile.txt"));
    platform::remove_file(path("logfile.txt"));
    const std::regex time(R"(, executed \d{4}-\d\d-\d\d-\d\d:\d\d:\d\d)");
    return std::regex_replace(std::regex_replace(log, time, ""), std::regex("\r\n"), "|");
  }

  std::int32_t log(SpectrumRecord* before, SpectrumRecord* after) {
    radida_request request = host.request();
    request.spectrum = before;
    request.query = after;
    return newsearch(&request, RADIDA_WRITE_EDIT_LOG);
  }

  static OwnedSpectrum with_id(std::uint32_t id, const NewSpectrum& fields) {
    OwnedSpectrum spectrum = make_spectrum(fields);
    spectrum->id_low = id;
    // Points to no stored spectrum; a test that replaces one sets the locator itself.
    spectrum->locator = {};
    return spectrum;
  }

  std::string saved_versions() { return read_file(host.user_folder() / "_SavedSpectrum_ID_1.msp"); }
};

TEST_F(Replacing, KeepsIdCompoundAndHistoryAndLogsTheDifference) {
  ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
  host.run(RADIDA_SET_ENTRY_LIMIT, "1");
  OwnedSpectrum edited = read(1);
  copy_bounded(edited->comment, "From tea");
  copy_bounded(buffer_of(edited->status_texts, edited->status_size), "Corrected");
  // Reaches neither the library nor the log: the stored spectrum keeps its compound 77.
  edited->compound_id = 5;
  ASSERT_EQ(replace(*edited), RADIDA_OK);

  const OwnedSpectrum stored = read(1);
  EXPECT_EQ(+stored->locator.position, +edited->locator.position);
  EXPECT_EQ(+stored->compound_id, 77U);
  EXPECT_THAT(strings_of(status_texts_of(*stored)), ElementsAre("Corrected", "Checked"));
  // Status compares the newest texts, OLDSTATUS the whole history. The log gives the history
  // oldest first, whereas the stored record has the newest first.
  EXPECT_EQ(take_log(),
            "##EDIT DATA, ID=1|! Reason: Corrected|"
            "@@Status|@@OLD VALUE=|Checked|@@NEW VALUE=|Corrected|"
            "@@COMMENT|@@OLD VALUE=|From coffee|@@NEW VALUE=|From tea|"
            "@@OLDSTATUS|@@OLD VALUE=|Checked|@@NEW VALUE=|Checked|Corrected|"
            "##END EDIT DATA||");
  ASSERT_EQ(remove(1), RADIDA_OK);
  // A key of the old version that the replacement had left behind would still be here.
  EXPECT_THAT(all_indexes(), testing::IsEmpty());
}

TEST_F(Replacing, AVersionThatCannotBeStoredLeavesTheOldOneAndIsSavedAsText) {
  ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
  const auto before = contents();
  OwnedSpectrum edited = read(1);
  copy_bounded(edited->name, "Theine");
  // This m/z keeps the new version from being stored. The old one stays, and the text file gets
  // both, the old one first.
  edited->mz[0] = 70000;
  EXPECT_EQ(replace(*edited), RADIDA_E_SAVED_AS_TEXT);
  EXPECT_EQ(contents(), before);
  EXPECT_THAT(saved_versions(), testing::ContainsRegex("Name: Caffeine.*Name: Theine"));

  // With no folder to write the text to, the replacement fails outright.
  host.libraries().settings().user_folder = temp / "absent";
  EXPECT_EQ(replace(*edited), RADIDA_E_FAILED);
}

TEST_F(Replacing, IsTriedAgainWithoutStatusTexts) {
  ASSERT_EQ(add({.name = "Old"}), RADIDA_OK);
  // Status texts cannot be stored in the damaged file, so the spectrum is stored without them and
  // its new version is saved as text too.
  temp.write("lib/evalinfo.dbu", "damaged");
  OwnedSpectrum edited = with_id(1, {.name = "New", .status = "Why"});
  edited->locator = read(1)->locator;
  EXPECT_EQ(replace(*edited), RADIDA_E_REPLACED_WITHOUT_STATUS);
  EXPECT_STREQ(read(1)->name, "New");
  EXPECT_THAT(saved_versions(), testing::StartsWith("Name: New"));
}

TEST_F(Replacing, NeedsTheLocatorOfTheSameSpectrum) {
  ASSERT_EQ(add({}), RADIDA_OK);
  ASSERT_EQ(add({}), RADIDA_OK);
  const auto before = contents();
  OwnedSpectrum edited = read(1);
  edited->id_low = 2;
  EXPECT_EQ(replace(*edited), RADIDA_E_BAD_REPLACED_LOCATOR);
  edited->locator.position += 1;
  EXPECT_EQ(replace(*edited), RADIDA_E_BAD_REPLACED_LOCATOR);
  // The position is still wrong here, yet the library is what gets reported: its answer takes
  // precedence.
  edited->locator.library = 1;
  EXPECT_EQ(replace(*edited), RADIDA_E_WRONG_LIBRARY);
  EXPECT_EQ(host.run(RADIDA_REPLACE_SPECTRUM), RADIDA_NOT_DONE);
  EXPECT_EQ(contents(), before);
}

TEST_F(Replacing, InsertsAndDeletesListEveryFieldThatIsSet) {
  // A tag's digits name its field: "$:211" is logged as charge 1 and "$:29s=100" as RI s=100,
  // while a plain tag is a synonym. RIDATA takes its number from the two leading digits, as in
  // "07x".
  OwnedSpectrum spectrum = with_id(7, {.name = "A",
                                       .formula = "CO",
                                       .peaks = {{12, 5}, {28, 999}},
                                       .mw = 28,
                                       .cas = 630080,
                                       .tags = {"$:29s=100", "B", "$:211"},
                                       .ridata = {"07x", "y"}});
  spectrum->precursor_mz = 80;
  spectrum->exact_mass = 5;
  spectrum->polarity = 'P';
  const std::string fields =
      "! Reason: Unknown|@@NAME|A|@@SYNONYMS|B|@@RI|s=100|@@Charge|1|@@CAS#|630080|@@FORMULA|CO|"
      "@@MW|28|@@EXACT_MW|0|@@PRECURSORMZ|0.75|@@EXTRA_ION_MODE|P|@@OLDSTATUS||"
      "@@RIDATA_UNNUMBERED|y|@@RIDATA_07|x|@@MS SPECTRUM|12\t5|28\t999|";
  // Without status texts the reason is Unknown and OLDSTATUS is empty.
  spectrum->status_texts = nullptr;
  ASSERT_EQ(log(with_id(8, {}).get(), spectrum.get()), RADIDA_OK);
  EXPECT_EQ(take_log(), "##INSERT DATA, ID=7|" + fields + "##END INSERT DATA||");
  ASSERT_EQ(log(spectrum.get(), nullptr), RADIDA_OK);
  EXPECT_EQ(take_log(), "##DELETE DATA, ID=7|" + fields + "##END DELETE DATA||");

  EXPECT_EQ(log(nullptr, with_id(0, {}).get()), RADIDA_NOT_DONE);
  EXPECT_EQ(log(nullptr, nullptr), RADIDA_NOT_DONE);
}

TEST_F(Replacing, AnEditShowsBothSidesAndWarnsOfRepeatedFields) {
  OwnedSpectrum before = with_id(0, {.tags = {"S"}});
  // Both tags set the charge: the entry warns of 1 and 2 and takes the later one.
  OwnedSpectrum after =
      with_id(7, {.tags = {"$:211", "$:212"}, .accurate_peaks = {"50\t999"}, .status = "R"});
  after->compound_id = 123;
  after->precursor_mz = 12345;
  after->polarity = 'N';
  ASSERT_EQ(log(before.get(), after.get()), RADIDA_OK);
  // The unset polarity is logged as a null character. The s suffix keeps the text whole; as a
  // plain literal it would end there.
  EXPECT_EQ(take_log(),
            "##EDIT DATA, ID=7|! Reason: R|==>WARNING: Two NEW values of Charge: 1 and 2|"
            "@@SYNONYMS|@@OLD VALUE=|S|@@NEW VALUE=||@@Charge|@@OLD VALUE=||@@NEW VALUE=|2|"
            "@@COMPOUND_ID|@@OLD VALUE=||@@NEW VALUE=|123|"
            "@@PRECURSORMZ|@@OLD VALUE=||@@NEW VALUE=|123.45|"
            "@@EXTRA_ION_MODE|@@OLD VALUE=|\0|@@NEW VALUE=|N|"
            "@@OLDSTATUS|@@OLD VALUE=||@@NEW VALUE=|R|"
            "@@MS SPECTRUM|@@OLD VALUE=|50\t999|@@NEW VALUE=|50\t999|##END EDIT DATA||"s);
}

TEST_F(Replacing, AStructureIsLoggedOnlyWhenItsTextChanges) {
  OwnedSpectrum spectrum = make_spectrum({});
  draw(*spectrum, 'O');
  OwnedSpectrum same = with_id(1, {});
  // Shares the drawing, so both sides have the same structure text although they are separate
  // records.
  same->structure_ref = spectrum->structure_ref;
  ASSERT_EQ(add(*spectrum), RADIDA_OK);
  ASSERT_EQ(log(spectrum.get(), same.get()), RADIDA_OK);
  EXPECT_THAT(take_log(), Not(HasSubstr("STRUCTURE")));

  draw(*spectrum, 'N');
  ASSERT_EQ(replace(*spectrum), RADIDA_OK);
  EXPECT_THAT(take_log(), testing::ContainsRegex(R"(@@STRUCTURE\|@@OLD VALUE=name\|.* O .*M  END\|)"
                                                 R"(@@NEW VALUE=\|name\|.* N .*M  END\|##END)"));
}

}  // namespace
}  // namespace radida::test
