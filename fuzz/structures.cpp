// Fuzzes molfiles, SD files and KCF glycans, through perception, writing and the InChIKey.
// The body is the content of a file.
#include <optional>
#include <string>
#include <vector>

#include "chem/inchi/inchikey.h"
#include "chem/molfile/molfile_writer.h"
#include "chem/molfile/to_structure.h"
#include "chem/perception/perception.h"
#include "chem/stores/sd_file.h"
#include "chem/structure/record.h"
#include "ring_search.h"
#include "support/temp_folder.h"
#include "target.h"

namespace radida::fuzz {
namespace {

using namespace chem;

// Takes the entries of an SD file through conversion, perception, writing and the InChIKey,
// checking that the structure stays well formed. run walks the file and calls draw for each entry,
// then copies the entry and makes a key from its stored molfile text as well. The options and the
// formula buffer are drawn once and shared by the entries.
void draw(const SdEntry& entry, Flags<Perception> options, std::span<char> formula) {
  StructureRecord structure{};
  if (molfile_to_structure_record(entry.molfile, structure) != ReadError::None) return;
  require(is_well_formed(structure), "a drawn structure is well formed");
  if (!has_long_ring_search(structure)) (void)perceive_structure(structure, options, formula);
  // Checked even when perception was skipped, in which case the structure is as it was drawn.
  require(is_well_formed(structure), "a perceived structure is well formed");
  if (const auto text = write_structure_sd_entry(structure, entry.name.name, entry.name.comment)) {
    molfile_to_inchikey(*text);
  }
}

void run(Input input) {
  static const test::TempFolder folder;
  const auto options = Flags<Perception>::from_bits(input.integer<std::uint32_t>());
  std::vector<char> formula(input.below(64));
  SdFile file = SdFile::open(folder.write("structures.sdf", input.body())).value();

  // Each entry tells where the next one starts, and the first read that yields none ends the walk.
  for (auto entry = file.read(kFirstEntry); entry; entry = file.read(entry->next)) {
    draw(*entry, options, formula);
    file.copy_sd_entry(*entry, entry->name);
    if (const std::optional<std::string> text = file.molfile_text(*entry)) {
      molfile_to_inchikey(*text);
    }
  }
}

}  // namespace
}  // namespace radida::fuzz

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  radida::fuzz::run({data, size});
  return 0;
}
