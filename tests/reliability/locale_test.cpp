// A host that has set a locale with a decimal comma and its own rules of case.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <locale>
#include <map>

#include "base/scope_exit.h"
#include "base/text.h"
#include "reliability/specimen.h"
#include "support/search_call.h"
#include "support/spectrum_content.h"

/// Time stands still in this program, so that even the logs of two runs are the same.
extern "C" [[gnu::visibility("default")]] std::time_t time(std::time_t* out) noexcept {
  constexpr std::time_t kNow = 1'770'000'000;
  if (out != nullptr) *out = kNow;
  return kNow;
}

namespace radida::test {
namespace {

/// The contents of files and the answers of calls, by name.
using Results = std::map<std::string, std::string>;

// Spectra in four text formats, with numbers that a decimal comma could spoil: fractions, an
// exponent, and pairs such as 127.1,500.5 where the comma separates two values. Each file must
// yield exactly one spectrum.
constexpr std::pair<const char*, const char*> kSpectrumFiles[] = {
    {"in.msp",
     "NAME: Imidazolidine iodide\nFormula: C3H9IN2\nPRECURSORMZ: 200.9883\nION_MODE: positive\n"
     "Collision_energy: 35.5 eV\nComment: Parent=200.988\nNum Peaks: 3\n"
     "43.0547 1.5e3\n73.0760 999.25 \"p-HI/0.5ppm\"\n126.9039 20.75\n"},
    {"in.mgf", "BEGIN IONS\nTITLE=Ion\nPEPMASS=174.25\n43.05 99.5\n57.05 70.25\nEND IONS\n"},
    {"in.jdx",
     "##title=Iodine\n##JCAMP-DX=4.24\n##data type=MASS SPECTRUM\n##YFACTOR=0.5\n##npoints=2\n"
     "##XYDATA=(XY..XY)\n127.1,500.5\n254.2,1998.0\n##END=\n"},
    {"in.mzXML",
     "<mzXML><scan num='1' msLevel='2' peaksCount='3' retentionTime='PT90.5S'>"
     "<precursorMz>100.75</precursorMz>"
     "<peaks>QiQAAELIAABCLQAAQ8gAAEJoAABDSAAA</peaks></scan></mzXML>\n"},
};

// Adds to `results` what searches, exports and a summary give for one spectrum. The answers are
// appended under shared names, so two runs compare equal only if they visit the spectra in the
// same order. The exported file stays in the user folder, where collect_files picks it up later.
void export_and_search(const Host& host, Locator locator, Results& results) {
  for (const char letter : std::string_view("NSHE")) {
    SearchCall search(host, letter, OwnedSpectrum(kAllBuffers));
    ASSERT_EQ(host.read(locator, *search.query), RADIDA_OK);
    search.request.options.precursor_tolerance = 20;
    search.request.options.product_tolerance = 1;
    search.run_one_pass();
    // fmt ignores the locale unless a format asks for it with L, so a difference in this text
    // comes from the values and not from how they are printed here.
    results["hits"] += fmt::format("{} {} {} {}\n", fmt::join(search.names(), ","),
                                   fmt::join(search.filled(search.scores), ","),
                                   fmt::join(search.filled(search.reverse_scores), ","),
                                   fmt::join(search.filled(search.probabilities), ","));
  }

  OwnedSpectrum spectrum(kAllBuffers);
  host.read(locator, *spectrum);
  const std::string path = host.user_folder() / "exported.txt";
  radida_request request{.query = spectrum.get(), .spectrum = spectrum.get()};
  request.output_file = path.c_str();
  EXPECT_EQ(newsearch(&request, RADIDA_WRITE_MSP), RADIDA_OK);
  EXPECT_EQ(newsearch(&request, RADIDA_WRITE_JCAMP), RADIDA_OK);
  newsearch(&request, RADIDA_PRECURSOR_SUMMARY);
  results["summaries"] += field_text(request.text);
}

/// The InChI library, unlike ours, asks the locale about letters.
std::string computed_inchikey() {
  OwnedSpectrum spectrum(kAllBuffers);
  // The atoms include I, Si and Li because i is a letter whose case depends on the locale: in
  // Turkish, for one, the capital of i is not I.
  spectrum->structure = Sketch{"C I Si Li C C", "1>2 1-3 1-5 3-4 5=6"}.drawing();
  radida_request request{.query = spectrum.get()};
  EXPECT_EQ(newsearch(&request, RADIDA_STRUCTURE_INCHIKEY), RADIDA_OK);
  return tag_strings_of(*spectrum).at(0);
}

// Files are stored under their bare names, so a file would replace an earlier result of the same
// name.
void collect_files(const std::string& folder, Results& results) {
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    results[file.path().filename().string()] = read_file(file.path().string());
  }
}

// Runs the same fixed sequence of adds, a replacement, imports, builds, searches and exports in a
// new folder with a new host, so two calls differ only in the locale around them. The files are
// collected last, to include what the searches and exports wrote.
Results results_of_a_days_work() {
  const TempFolder temp;
  const Host host({create_user_library(temp / "lib")});
  for (const std::uint32_t id : {1, 2}) EXPECT_EQ(add(host, {id}), RADIDA_OK);
  EXPECT_EQ(replace_by(host, {2, 1}), RADIDA_OK);
  for (const auto& [name, content] : kSpectrumFiles) {
    EXPECT_EQ(add_spectrum_file(host, 0, temp.write(name, content)), 1) << name;
  }
  for (const std::uint32_t code : {RADIDA_BUILD_NAME_SORT, RADIDA_BUILD_EXACT_MASS_INDEX,
                                   RADIDA_BUILD_RI_INDEX, RADIDA_BUILD_ACCURATE_MZ_INDEX}) {
    EXPECT_EQ(host.run(code), RADIDA_OK);
  }
  // Two runs could agree on the same wrong content, so one spectrum is also checked against what
  // it should hold.
  EXPECT_THAT(faults_of(host, {2, 1}), testing::IsEmpty());

  Results results = {{"InChIKey", computed_inchikey()}};
  for (const Locator locator : all_spectra(host)) export_and_search(host, locator, results);
  collect_files(temp / "lib", results);
  collect_files(host.user_folder().path(), results);
  return results;
}

// Number rules for C++ streams: 1234567.5 is written as 1.234.567,5. The grouping string holds the
// character with value 3, not the digit, which means groups of three.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(Locale, ChangesNoByteAndNoScore) {
  // Has to run before any locale is set, as it is the standard for the second run.
  const Results plain = results_of_a_days_work();

  // Set up before the changes, so that a failing ASSERT below restores the locale as well. The
  // classic locale has a name, so this one call resets the C locale along with the C++ one.
  const ScopeExit restore([] { std::locale::global(std::locale::classic()); });
  // Not by name, as for C: the C library's newlocale() leaks what LOCPATH says.
  std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
  // The C library looks in this folder for locales, so it must be set before setlocale() is
  // called.
  setenv("LOCPATH", TEST_LOCALE_FOLDER, 1);
  ASSERT_NE(std::setlocale(LC_ALL, TEST_LOCALE), nullptr);
  // Without a comma in force, the comparison below would pass and prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  Results foreign = results_of_a_days_work();

  // Compared first, because foreign[name] adds an empty entry for a name that is missing and so
  // changes the size.
  EXPECT_EQ(foreign.size(), plain.size());
  for (const auto& [name, content] : plain) EXPECT_EQ(foreign[name], content) << name;
}

}  // namespace
}  // namespace radida::test
