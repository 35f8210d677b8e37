// Made-up spectra that reach every file of a user library, and all the ways to ask for them.
#include "reliability/specimen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/text.h"
#include "storage/spectrum/text_list.h"
#include "support/hits.h"
#include "support/search_call.h"
#include "support/spectrum_content.h"

namespace radida::test {
namespace {

// The serial drives most values of a specimen, so that a search can tell one from another. Serial
// 3 has 11 carbons, and so the formula C11H24 and the weight 156.
std::uint32_t carbons_of(Specimen specimen) { return 8 + specimen.serial(); }
std::uint32_t catalogue_number_of(Specimen specimen) { return 4000 + specimen.serial(); }
// Built from the ID and not the serial, so it stays the same when another version replaces the
// spectrum.
std::uint32_t compound_id_of(Specimen specimen) { return 7000 + specimen.id; }

/// Of an alkane.
double exact_mass_of(Specimen specimen) {
  // An alkane with n carbons has 2n + 2 hydrogens. For serial 3 this is 132 + 24 * 1.007825 =
  // 156.1878.
  return 12.0 * carbons_of(specimen) + 1.007825 * (2 * carbons_of(specimen) + 2);
}

// The first two letters write the serial in base 26: 0 gives AA, 27 gives BB and 30 gives BE. They
// stay within A to Z for serials below 676.
std::string inchikey_of(std::uint32_t serial) {
  return fmt::format("{:c}{:c}YVLZVUVIJVGH-UHFFFAOYSA-N", 'A' + serial / 26, 'A' + serial % 26);
}

// Gives nothing for any result but RADIDA_OK, so an absent ID and a failed lookup look alike to
// the callers.
std::optional<Locator> locate(const Host& host, std::uint32_t id) {
  radida_request request = host.request_for({0}, std::to_string(id));
  if (newsearch(&request, RADIDA_FIND_BY_ID) != RADIDA_OK) return std::nullopt;
  return request.locator;
}

// The buffer starts zeroed, so a call that writes nothing gives an empty text, which never equals
// the status of a specimen.
std::string evaluation_of(const Host& host, Locator locator) {
  std::array<char, 256> texts{};
  radida_request request = host.request();
  request.locator = locator;
  request.names = texts.data();
  request.entry_size = texts.size();
  newsearch(&request, RADIDA_READ_EVALUATION);
  return texts.data();
}

bool lists(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
  return std::ranges::find(ids, id) != ids.end();
}

void note_missing_lookups(const Host& host, Specimen specimen, Faults& faults) {
  const NewSpectrum fields = specimen.fields();
  const struct {
    const char* name;
    std::uint32_t code;
    std::string text;
  } lookups[] = {
      {"by CAS", RADIDA_FIND_BY_CAS, std::to_string(fields.cas)},
      {"by formula", RADIDA_FIND_BY_FORMULA, fields.formula},
      {"by weight", RADIDA_FIND_BY_WEIGHT, std::to_string(fields.mw)},
      {"by exact mass", RADIDA_FIND_BY_EXACT_MASS,
       fmt::format("m {} a 5", exact_mass_of(specimen))},
      {"by precursor", RADIDA_FIND_BY_PRECURSOR, fmt::format("m {} a 5", fields.precursor)},
      {"by number", RADIDA_FIND_BY_CATALOGUE_NUMBER, std::to_string(catalogue_number_of(specimen))},
      {"by compound", RADIDA_FIND_BY_COMPOUND_ID, std::to_string(compound_id_of(specimen))},
  };
  for (const auto& [name, code, text] : lookups) {
    if (!lists(list_ids(host, text, code).ids, specimen.id)) faults.emplace_back(name);
  }

  // This lookup gives a locator instead of a list, so ids_of() has to turn it into an ID first.
  radida_request request = host.request(fields.name);
  if (newsearch(&request, RADIDA_FIND_BY_NAME) != RADIDA_OK ||
      !lists(ids_of(host, std::array{request.locator}), specimen.id)) {
    faults.emplace_back("by name");
  }
}

// Looks at one page of at most 1000 entries, so a specimen beyond it counts as missing. Only the
// first `request.count` IDs are compared, as the rest of the array is still zero.
bool is_in_name_list(const Host& host, Specimen specimen, std::uint32_t order) {
  constexpr std::size_t kPage = 1000;
  std::array<std::int32_t, kPage> ids{};
  std::array<std::int32_t, kPage> positions{};
  radida_request request = host.request_for({0});
  request.option_word = order;
  request.max_hits = kPage;
  request.scores = ids.data();
  request.probabilities = positions.data();
  return newsearch(&request, RADIDA_LIST_NAMES) == RADIDA_OK &&
         lists({ids.begin(), ids.begin() + request.count}, specimen.id);
}

// Searches with the specimen's own spectrum, which must turn up among its own hits whatever the
// kind of search.
void note_missing_searches(const Host& host, Specimen specimen, Faults& faults) {
  SearchCall search(host, 0, specimen.spectrum());
  for (const char letter : std::string_view("QNSHLME")) {
    // Replaces all the options at once, so nothing is left over from the letter before. The count
    // is reset for the same reason, as one request serves every round.
    search.request.options = {.search_letter = static_cast<std::uint32_t>(letter),
                              .min_mz = 1,
                              .msms_flags = RADIDA_ANNOTATION_OFF,
                              .precursor_tolerance = 20,
                              .product_tolerance = 1};
    search.request.count = 0;
    // The comparison works on what the presearch found, so it runs second and only if the
    // presearch succeeded.
    if (search.run(RADIDA_PRESEARCH) != RADIDA_OK || search.run(RADIDA_COMPARE) != RADIDA_OK ||
        !lists(search.ids(), specimen.id)) {
      faults.push_back(fmt::format("search {}", letter));
    }
  }

  search.request.options = {.search_letter = RADIDA_IDENTITY, .min_mz = 1, .inchikey_level = 3};
  // The key has to follow the assignment above, which clears it. It is made from the serial, like
  // the tag in fields(), and not from the ID, like `compound_hash` in spectrum().
  copy_bounded(search.request.options.inchikey, inchikey_of(specimen.serial()));
  if (search.run_one_pass() != RADIDA_OK || !lists(search.ids(), specimen.id)) {
    faults.emplace_back("by InChIKey");
  }
}

}  // namespace

// The content is a pure function of the specimen, so a test can rebuild what it stored and
// compare. Serial 3 gives the peaks 43, 57, 63, 141 and 156. The masses ascend for every serial,
// since mw - 15 is 99 + 14 * serial and so stays above 60 + serial.
NewSpectrum Specimen::fields() const {
  const std::uint32_t carbons = carbons_of(*this);
  const std::uint32_t mw = 14 * carbons + 2;
  NewSpectrum fields{
      .name = fmt::format("{}-Specimen", serial()),
      .formula = fmt::format("C{}H{}", carbons, 2 * carbons + 2),
      .peaks = {{43, 999}, {57, 700}, {60 + serial(), 500}, {mw - 15, 300}, {mw, 200}},
      .mw = mw,
      .cas = static_cast<std::int32_t>(50000 + serial()),
      .tags = {fmt::format("Synonym {}", serial()), "$:00MS2", "$:03[M+H]+",
               "$:28" + inchikey_of(serial()), fmt::format("$:29s={}", 10 * carbons)},
      .comment = fmt::format("Comment {}", serial()),
      .precursor = mw + 1.25,
      .ridata = {fmt::format("01Column {}", serial())},
      .status = fmt::format("Status {}", serial())};
  // Each nominal peak gets an accurate twin, such as "43.05", a tab and "999". misread_parts()
  // compares these lines as text, so their format matters.
  for (const auto [mz, abundance] : fields.peaks) {
    fields.accurate_peaks.push_back(fmt::format("{}.05\t{}", mz, abundance));
  }
  return fields;
}

// The first argument stays between 1 and 20. Serials 3 and 23 both give 4, and their sketches
// differ only in name.
Sketch Specimen::sketch() const {
  return chain(static_cast<int>(1 + serial() % 20), fmt::format("Chain {}", serial()));
}

// Adds the numbers that fields() does not hold but the lookups by number and by compound ask for.
// The structure reference is left to drawn_spectrum().
OwnedSpectrum Specimen::spectrum() const {
  OwnedSpectrum spectrum = make_spectrum(fields());
  set_spectrum_record_id(*spectrum, id);
  spectrum->library_number = catalogue_number_of(*this);
  spectrum->compound_id = compound_id_of(*this);
  copy_bounded(spectrum->compound_hash, inchikey_of(id));
  return spectrum;
}

// The request text is the target followed by the quoted name, as in 0 "Chain 3". `drawing` must
// outlive the call, since the request only points to it. `ref` is set whatever the result, so look
// at the result before using it.
std::int32_t transfer_structure(const Host& host, Specimen specimen, std::string_view target,
                                StructureRef& ref) {
  const Sketch sketch = specimen.sketch();
  StructureRecord drawing = sketch.drawing();
  radida_request request = host.request(fmt::format("{} \"{}\"", target, sketch.name));
  request.ref_locator = {.kind = RADIDA_STORE_REQUEST};
  request.structure = &drawing;
  const std::int32_t result = newsearch(&request, RADIDA_TRANSFER_STRUCTURE);
  ref = request.ref_locator;
  return result;
}

// Puts the structure into the temporary store first, so that the spectrum can refer to it when it
// is added or used as a replacement. The result of the transfer is not passed on.
OwnedSpectrum drawn_spectrum(const Host& host, Specimen specimen) {
  OwnedSpectrum spectrum = specimen.spectrum();
  transfer_structure(host, specimen, std::to_string(RADIDA_TO_TEMPORARY_STORE),
                     spectrum->structure_ref);
  return spectrum;
}

// The locator is that of the record now stored under the same ID, or a default one if there is
// none.
OwnedSpectrum edited_spectrum(const Host& host, Specimen specimen) {
  OwnedSpectrum spectrum = drawn_spectrum(host, specimen);
  spectrum->locator = locate(host, specimen.id).value_or(Locator{});
  return spectrum;
}

// RADIDA_KEEP_ID goes with the specimen's own ID, and the tests expect RADIDA_E_ID_IN_USE when
// that ID is added twice. The temporary spectrum lives until edit() has returned.
std::int32_t add(const Host& host, Specimen specimen) {
  return edit(host, RADIDA_ADD_SPECTRUM, 0, *drawn_spectrum(host, specimen), RADIDA_KEEP_ID);
}

// The ID picks the record and the version gives its new content: {3, 1} overwrites whatever is
// stored under ID 3.
std::int32_t replace_by(const Host& host, Specimen specimen) {
  return edit(host, RADIDA_REPLACE_SPECTRUM, 0, *edited_spectrum(host, specimen));
}

std::int32_t remove(const Host& host, Specimen specimen) {
  return edit(host, RADIDA_DELETE_SPECTRUM, 0, *specimen.spectrum());
}

// The call fills one value per library, and the first belongs to the library under test. If it
// writes nothing, the answer is 0.
std::uint32_t highest_id(const Host& host) {
  std::array<std::uint32_t, RADIDA_MAX_LIBRARIES> ids{};
  radida_request request = host.request();
  request.library_values = ids.data();
  newsearch(&request, RADIDA_HIGHEST_IDS);
  return ids[0];
}

bool has_id(const Host& host, std::uint32_t id) { return locate(host, id).has_value(); }

// Compares bond codes only, so a structure with another name but the same bonds also passes.
bool is_structure_of(const Host& host, Specimen specimen, StructureRef ref) {
  StructureRecord structure{};
  radida_request request = host.request();
  request.ref_locator = ref;
  request.structure = &structure;
  return newsearch(&request, RADIDA_READ_STRUCTURE) == RADIDA_OK &&
         bond_codes_of(structure) == bond_codes_of(specimen.sketch().drawing());
}

// Finds a structure without going through a spectrum, which is what a structure copied in on its
// own needs. Only the ten entries from position 1 on are looked at.
bool is_structure_listed(const Host& host, Specimen specimen) {
  std::array<StructureRef, 10> listed{};
  radida_request request = host.request_for({0});
  request.work.words.position = 1;
  request.locators2 = listed.data();
  request.capacity = listed.size();
  return newsearch(&request, RADIDA_LIST_STRUCTURES) == RADIDA_OK &&
         std::any_of(listed.begin(), listed.begin() + request.count,
                     [&](StructureRef ref) { return is_structure_of(host, specimen, ref); });
}

Faults misread_parts(const Host& host, Specimen specimen) {
  const std::optional<Locator> locator = locate(host, specimen.id);
  OwnedSpectrum read(kAllBuffers);
  // Without the record there is nothing to compare, so this one fault stands for all the parts.
  if (!locator || host.read(*locator, *read) != RADIDA_OK) return {"record"};
  radida_request request = host.request();
  request.spectrum = read.get();
  // Has to come before the table below, whose last row reads the structure reference of `read`.
  newsearch(&request, RADIDA_FIND_SPECTRUM_STRUCTURE);

  const NewSpectrum fields = specimen.fields();
  const TextList ridata = ridata_of(*read);
  // Each row is a part of the spectrum and whether it came back as fields() made it. The retention
  // index is only checked for being there.
  const std::pair<const char*, bool> parts[] = {
      {"record", read->name == fields.name && read->comment == fields.comment &&
                     nominal_peaks_of(*read) == fields.peaks},
      {"accurate peaks", peak_lines_of(*read) == fields.accurate_peaks},
      {"retention data", Strings(ridata.begin(), ridata.end()) == fields.ridata},
      {"retention index", read->ri.header != 0},
      {"evaluation", evaluation_of(host, *locator) == fields.status},
      {"structure", is_structure_of(host, specimen, read->structure_ref)},
  };
  Faults faults;
  for (const auto& [name, is_right] : parts) {
    if (!is_right) faults.emplace_back(name);
  }
  return faults;
}

// An empty result means that the specimen reads back right and that every lookup, name list and
// search finds it. The later checks run even if the record cannot be read, so a lost spectrum
// gives a long list of faults and a damaged index a short one.
Faults faults_of(const Host& host, Specimen specimen) {
  Faults faults = misread_parts(host, specimen);
  note_missing_lookups(host, specimen, faults);
  if (!is_in_name_list(host, specimen, 0)) faults.emplace_back("name list");
  if (!is_in_name_list(host, specimen, RADIDA_NAMES_ALPHABETIC)) {
    faults.emplace_back("alphabetic name list");
  }
  note_missing_searches(host, specimen, faults);
  return faults;
}

}  // namespace radida::test
