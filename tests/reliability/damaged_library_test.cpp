// Libraries of every kind, with one file after another damaged.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "reliability/specimen.h"
#include "reliability/trials.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

namespace fs = std::filesystem;
using enum FileKind;
using Libraries = std::vector<LibraryFolder>;

// The spectra that remain once filled() has added 1 to 4 and removed 2. The writers that build
// files directly use the same ones, so that every library answers to the same ids.
constexpr Specimen kStored[] = {{1}, {3}, {4}};

// Drops the result on purpose of its callers: with damaged files, a build may fail as well as
// succeed.
void run_on(const Host& host, std::uint32_t code, int library) {
  radida_request request = host.request_for({library}, RADIDA_MAIN_CONSENT);
  newsearch(&request, code);
}

StoredSpectrum stored_form(Specimen specimen) {
  const NewSpectrum fields = specimen.fields();
  return {.id = specimen.id,
          .name = fields.name,
          .synonyms = fields.tags,
          .formula = fields.formula,
          .cas = fields.cas,
          .library_number = specimen.spectrum()->library_number,
          .mw = static_cast<std::uint16_t>(fields.mw),
          .peaks = fields.peaks,
          .comment = fields.comment,
          .retention_indexes = {{'M', 1000}}};
}

// Fills the library through the host's own calls instead of writing records directly. Adding four
// spectra and removing the second means that the files have been through a deletion before any
// damage is done.
Libraries filled(Host& host, const LibraryFolder& library) {
  EXPECT_EQ(host.open({library}), RADIDA_OK);
  for (std::uint32_t id = 1; id <= 4; ++id) EXPECT_EQ(add(host, {id}), RADIDA_OK);
  EXPECT_EQ(remove(host, {2}), RADIDA_OK);
  return {library};
}

Libraries write_user(Host& host, const std::string& folder) {
  return filled(host, create_user_library(folder + "/user"));
}

Libraries write_wide(Host& host, const std::string& folder) {
  LibraryWriter writer(folder + "/wide", LibraryKind::WideUser);
  // These indexes are created up front, before the host opens the library and adds its own
  // spectra.
  for (const FileKind index : {WeightIndex, NameIndex, FormulaIndex, CasIndex, AlphabeticNameIndex,
                               AlphanumericNameIndex}) {
    writer.index(index);
  }
  writer.data_file(NameSortData);
  // An id above 65535, so that the library holds one that does not fit into 16 bits.
  writer.add({.id = 0x10001, .compound_id = 1, .compound_hash = "RYYVLZVUVIJVGH-UHFFFAOYSA-N"});
  return filled(host, writer.finish());
}

/// With accurate peak indexes and binary peak records.
Libraries write_accurate(Host& host, const std::string& folder) {
  const Libraries libraries = write_user(host, folder);
  EXPECT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  // The index is built and the library closed before more files are put into its folder.
  host.run(RADIDA_CLOSE_LIBRARIES);

  // The binary peak records are made in a folder of their own, and just their three files are
  // copied over. The rest of what this writer makes must not replace the files that the host has
  // filled.
  const TempFolder spare;
  LibraryWriter writer(spare.path(), LibraryKind::User);
  for (const Specimen specimen : kStored) {
    const NewSpectrum fields = specimen.fields();
    StoredMzbin record{.id = specimen.id,
                       .name = fields.name,
                       .precursor_mz = dbl_to_packed_f32(fields.precursor),
                       .precursor_type = "[M+H]+"};
    for (const NominalPeak peak : fields.peaks) {
      // Shifts each nominal peak by 0.05, so that the stored m/z values are not whole numbers.
      record.peaks.push_back({.mz = dbl_to_packed_f32(peak.mz + 0.05), .intensity = 0xC000});
    }
    writer.add_mzbin(record);
  }
  writer.finish();
  for (const FileKind file : {MzbinData, MzbinIndex, MzbinPrecursorIndex}) {
    // Without an overwrite option, this copy throws if the target exists, so the user library must
    // not have these files yet.
    fs::copy(writer.path(file), folder + "/user");
  }
  return libraries;
}

// Two libraries over the same spectra: one with structures and name sorting, the other with keyed
// records alone. The files come from the writers; the host then adds the indexes that it can
// build.
Libraries write_main_and_linked(Host& host, const std::string& folder) {
  LibraryWriter main(folder + "/main", LibraryKind::Main);
  LibraryWriter linked(folder + "/linked", LibraryKind::CasLinked);
  ByteWriter names;
  // Keeps the first name away from offset 0.
  names.text("padding\n");
  for (const Specimen specimen : kStored) {
    StoredSpectrum spectrum = stored_form(specimen);
    spectrum.contributor = "A laboratory";
    main.add(spectrum);
    const std::uint32_t structure = main.add_structure(packed_methanol());
    main.add_key(StructureIdIndex, number_key(StructureIdIndex, spectrum.id), structure);
    main.add_key(StructureCasIndex, number_key(StructureCasIndex, spectrum.cas), structure);
    for (const FileKind index : {AlphabeticNameIndex, AlphanumericNameIndex}) {
      // The key leads to where the name's entry will start, so the offset has to be taken before
      // the entry is appended below.
      main.add_key(index, bytes_of(fmt::format("{:18}", spectrum.id)),
                   static_cast<std::uint32_t>(names.size()));
    }
    names.u32(spectrum.id).text(spectrum.name).text("\r\n");
    linked.add_keyed_record(IdIndex, id_key(spectrum.id, linked.kind()),
                            data_record_of(spectrum, linked.kind()));
  }
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the host opens the libraries.
  std::ofstream(main.path(NameSortData), std::ios::binary) << text_of(names.view());

  const Libraries libraries = {main.finish(), linked.finish()};
  EXPECT_EQ(host.open(libraries), RADIDA_OK);
  for (const int library : {0, 1}) {
    for (const std::uint32_t code :
         {RADIDA_BUILD_EXACT_MASS_INDEX, RADIDA_BUILD_LOSS_INDEX, RADIDA_BUILD_INCHIKEY_INDEX}) {
      run_on(host, code, library);
    }
  }
  return libraries;
}

/// Most of an index file is zeros that nothing reads, so this is near a byte that is not.
std::size_t telling_offset(const std::string& bytes, std::mt19937& random) {
  std::vector<std::size_t> used;
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    if (bytes[offset] != '\0') used.push_back(offset);
  }
  const std::size_t chosen = used.empty() ? 0 : used[random() % used.size()];
  return std::min<std::size_t>(chosen + random() % 4, bytes.size() - 1);
}

/// Says what it did.
std::string damage(const fs::path& file, int pass, std::mt19937& random) {
  std::string bytes = read_file(file.string());
  fs::remove(file);
  if (pass == 0) return "removed";

  std::string what;
  if (bytes.empty()) {
    // An emptied journal has nothing to cut or change; its removal is the damage that it can take.
    what = "left empty";
  } else if (pass % 4 == 1) {
    bytes.resize(pass == 1 ? 0 : telling_offset(bytes, random));
    what = fmt::format("cut to {} bytes", bytes.size());
  } else {
    what = "changed at";
    // One, two, four or eight changes.
    for (int flips = 1 << random() % 4; flips > 0; --flips) {
      const std::size_t offset = telling_offset(bytes, random);
      // One flipped bit, a random byte, all bits clear or all bits set. The last three can equal
      // what was there, and offsets can repeat, so fewer bytes may differ than were listed.
      const std::array<std::uint64_t, 4> values = {bytes[offset] ^ (1U << random() % 8), random(),
                                                   0x00, 0xFF};
      bytes[offset] = static_cast<char>(values[random() % values.size()]);
      what += fmt::format(" {}", offset);
    }
  }
  std::ofstream(file, std::ios::binary) << bytes;
  return what;
}

// Ignores all results: what matters is that reads, searches and the structure lookup come to an
// end on damaged files.
void read_in_every_way(const Host& host) {
  for (const Locator locator : all_spectra(host)) {
    for (const std::uint32_t code :
         {RADIDA_READ_SPECTRUM_WITH_FALLBACK, RADIDA_READ_LIGHT_WITH_COUNTS,
          RADIDA_READ_LIGHT_WITH_SUMMARY, RADIDA_READ_SYNONYMS_WITH_FALLBACK}) {
      // A new spectrum for each call, so that nothing is left over from the call before.
      OwnedSpectrum spectrum(kAllBuffers);
      spectrum->want_contributor = 1;
      spectrum->same_cas_count = RADIDA_MAX_SAME_CAS;
      host.read(locator, *spectrum, code);
    }
  }
  for (const char letter : {'N', 'E'}) {
    SearchCall search(host, letter, kStored[0].spectrum());
    search.request.options.product_tolerance = 1;
    search.run_one_pass();
  }
  is_structure_listed(host, kStored[0]);
}

/// Any result will do, but what could still be read of a spectrum survives the edits of others.
void use(Host& host, const Libraries& libraries) {
  // Refusing to open damaged libraries is a valid outcome and ends the trial.
  if (host.open(libraries) != RADIDA_OK) return;
  read_in_every_way(host);
  faults_of(host, {3});
  // Taken before the edits, as the measure for the comparison below.
  const Faults misread = misread_parts(host, {1});

  // Adds, replaces and removes other spectra, leaving spectrum 1 alone so that it can serve as the
  // witness.
  add(host, {5});
  replace_by(host, {3, 1});
  remove(host, {4});
  faults_of(host, {5});
  // If the record itself could not be read, there is nothing to compare. Otherwise the edits may
  // mend parts of spectrum 1 but not spoil any that were readable.
  if (std::ranges::count(misread, "record") == 0) {
    EXPECT_THAT(misread_parts(host, {1}), testing::IsSubsetOf(misread));
  }

  // The builds come last, so that the comparison above sees the effect of the edits alone. They go
  // to the first library only.
  for (const std::uint32_t code :
       {RADIDA_BUILD_STRUCTURE_INDEXES, RADIDA_BUILD_NAME_SORT, RADIDA_BUILD_EXACT_MASS_INDEX,
        RADIDA_BUILD_RI_INDEX, RADIDA_BUILD_LOSS_INDEX, RADIDA_BUILD_INCHIKEY_INDEX,
        RADIDA_BUILD_ACCURATE_MZ_INDEX}) {
    run_on(host, code, 0);
  }
}

std::vector<fs::path> files_in(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() != ".log") files.push_back(entry);
  }
  // Directory order is not specified. Sorting ties a trial number to the same file on each run.
  std::ranges::sort(files);
  return files;
}

/// Each pass damages every file once. The short form makes every so many trials of the long one.
void try_damaged(Libraries (*write)(Host&, const std::string&)) {
  constexpr int kPasses = 10;
  const TempFolder temp;
  Host host;
  const Libraries libraries = write(host, temp / "libraries");
  host.run(RADIDA_CLOSE_LIBRARIES);
  copy_folder(temp / "libraries", temp / "saved");
  const std::vector<fs::path> files = files_in(temp / "libraries");

  const int count = static_cast<int>(files.size());
  int made = 0;
  for (int trial = 0; trial < kPasses * count; trial += short_or_long(97, 1), ++made) {
    // Starts each trial from the saved files, so that damage and edits do not add up.
    copy_folder(temp / "saved", temp / "libraries");
    // The seed depends on the trial number and not on the trials made before it, so a single trial
    // can be repeated alone. Different values of the test seed give separate ranges of seeds.
    std::mt19937 random(trial + GTEST_FLAG_GET(random_seed) * kPasses * count);
    const fs::path& file = files[trial % count];
    const std::string what = damage(file, trial / count, random);
    SCOPED_TRACE(fmt::format("trial {}: {} {}", trial, file.filename().string(), what));
    // In a process of its own, a crash ends just that trial, and the loop can report it and go on.
    EXPECT_EQ(in_child_process([&] { use(host, libraries); }), Ending::Passed);
  }
  fmt::print("{} trials on {} files\n", made, count);
}

TEST(DamagedLibrary, User) { try_damaged(write_user); }
TEST(DamagedLibrary, WideUser) { try_damaged(write_wide); }
TEST(DamagedLibrary, Accurate) { try_damaged(write_accurate); }
TEST(DamagedLibrary, MainAndCasLinked) { try_damaged(write_main_and_linked); }

}  // namespace
}  // namespace radida::test
