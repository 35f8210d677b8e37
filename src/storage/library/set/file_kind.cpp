// The file kind table.
#include "storage/library/set/file_kind.h"

#include <algorithm>
#include <string_view>

#include "base/flags.h"
#include "base/text.h"
#include "platform/path.h"

namespace radida {
namespace {

using enum FileKind;
using Kinds = Flags<LibraryKind>;

constexpr Kinds kMain = LibraryKind::Main;
constexpr Kinds kLinked = LibraryKind::CasLinked;
constexpr Kinds kUser = {LibraryKind::User, LibraryKind::WideUser};
constexpr Kinds kAll = kMain | kLinked | kUser;

// `data` is filled in for a kind whose positions point into another file, and that is what
// data_kind_of() returns. Rows that leave it out give nothing: most data files, and RiIndex, whose
// positions lead to no record.
struct Row {
  FileKind kind;
  std::string_view base_name;
  Kinds libraries;
  // The default lets a row stop after its libraries. TemporaryData names itself here, so a locator
  // that carries that kind resolves to temp.db itself.
  std::optional<FileKind> data{};
};

// The rows stand in the order of the FileKind numbers, because row_of() uses the number as the
// subscript. A new kind needs its number, its row at the same place and a higher kFileKindCount.
// The names here lack the letter or digit that file_name() appends for a kind of library.
constexpr Row kRows[] = {
    {SpectrumData, "zirk.db", kMain | kLinked},
    {PeakData, "peak.db", kAll},
    {LossData, "loss.db", kAll},
    {MaxMassData, "maxmass.db", kAll},
    {SynonymData, "synonym.db", kMain},
    {ContributorData, "contrib.db", kMain | kLinked},
    {MainStructureData, "struct.db", kMain},
    {NameSortData, "namesort.db", kUser},
    {IdIndex, "zirk.in", kAll, SpectrumData},
    {StructureIdIndex, "struct.in", kMain, MainStructureData},
    {StructureCasIndex, "stcas.in", kMain, MainStructureData},
    {CasIndex, "registry.in", kMain | kUser, SpectrumData},
    {CatalogueNumberIndex, "specno.in", kAll, SpectrumData},
    {NameIndex, "name.in", kUser, SpectrumData},
    {FormulaIndex, "form.in", kMain | kUser, SpectrumData},
    {WeightIndex, "mw.in", kMain | kUser, SpectrumData},
    {PeakIndex, "peak.in", kAll, PeakData},
    {LossIndex, "loss.in", kAll, LossData},
    {MaxMassIndex, "maxmass.in", kAll, MaxMassData},
    {SynonymIndex, "synonym.in", kMain, SynonymData},
    {ContributorIndex, "contrib.in", kMain | kLinked, ContributorData},
    {PeakAm2Data, "peak_am2.db", kAll},
    {PeakAm2Index, "peak_am2.in", kAll, PeakAm2Data},
    {PeakAm0Data, "peak_am0.db", kAll},
    {PeakAm0Index, "peak_am0.in", kAll, PeakAm0Data},
    {AlphabeticNameIndex, "alphanam.in", kMain | kUser, NameSortData},
    {AlphanumericNameIndex, "alnumnam.in", kMain | kUser, NameSortData},
    {TemporaryData, "temp.db", LibraryKind::User, TemporaryData},
    {UserStructureData, "usrstruc.db", kUser},
    {UserStructureCrcIndex, "usrstcrc.in", kUser, UserStructureData},
    {UserStructurePointerData, "usrstptr.db", kUser},
    {PeakTextData, "mztxt.db", kUser},
    {PeakTextIndex, "mztxt.in", kUser, PeakTextData},
    {PrecursorIndex, "precmz.in", kUser, SpectrumData},
    {PeakPm0Data, "peak_pm0.db", kLinked | kUser},
    {PeakPm0Index, "peak_pm0.in", kLinked | kUser, PeakPm0Data},
    {MzbinData, "mzbin.db", kUser},
    {MzbinIndex, "mzbin.in", kUser, MzbinData},
    {MzbinPrecursorIndex, "precmzb.in", kUser, MzbinData},
    {ExactMassIndex, "exactmw.in", kMain | kUser, SpectrumData},
    {SecondCasIndex, "registry2.in", kMain | kUser, SpectrumData},
    {PeakEmData, "peak_em.db", kAll},
    {PeakEmIndex, "peak_em.in", kAll, PeakEmData},
    {PeakEm0Data, "peak_em0.db", kUser},
    {PeakEm0Index, "peak_em0.in", kUser, PeakEm0Data},
    {RiIndex, "rivalues.in", kAll},
    {PeakEm1Data, "peak_em1.db", kUser},
    {PeakEm1Index, "peak_em1.in", kUser, PeakEm1Data},
    {LossEm1Data, "loss_em1.db", kUser},
    {LossEm1Index, "loss_em1.in", kUser, LossEm1Data},
    {LossEm0Data, "loss_em0.db", kUser},
    {LossEm0Index, "loss_em0.in", kUser, LossEm0Data},
    {PeakEm2Data, "peak_em2.db", kUser},
    {PeakEm2Index, "peak_em2.in", kUser, PeakEm2Data},
    {LossAm0Data, "loss_am0.db", kAll},
    {LossAm0Index, "loss_am0.in", kAll, LossAm0Data},
    {InchikeyIndex, "inchikey.in", kAll, SpectrumData},
    {RiTextData, "ridata.db", kUser},
    {RiTextIndex, "ridata.in", kUser, RiTextData},
    {EvaluationData, "evalinfo.db", kUser},
    {EvaluationIndex, "evalinfo.in", kUser, EvaluationData},
    {CompoundIdIndex, "cpdid.in", kUser, SpectrumData},
    {CompoundHashIndex, "cpdhash.in", kUser, SpectrumData},
    {NameSuffixData, "namesfx2.db", kAll},
    {LongNameSortData, "namesrt2.db", kAll, NameSuffixData},
    {LongAlphabeticNameIndex, "alphana2.in", kAll, LongNameSortData},
    {LongAlphanumericNameIndex, "alnumna2.in", kAll, LongNameSortData},
};

// There is no range check, so the kind must be one of the enumerators. A byte from a locator has
// to pass through file_kind_of() first.
constexpr const Row& row_of(FileKind file) { return kRows[static_cast<std::size_t>(file)]; }

// This catches rows missing at the end, which the next check would not notice, since it visits
// only the rows that exist.
static_assert(std::size(kRows) == kFileKindCount);
// Each row must be the very one that its own kind looks up. PeakIndex is 16, so its row has to be
// kRows[16]; swapping two rows stops the build.
static_assert(std::ranges::all_of(kRows, [](const Row& row) { return &row_of(row.kind) == &row; }));

}  // namespace

// The ending of the table's name decides, not the enumerator's name. It is the bare name that is
// tested, so "zirk.in" counts as an index although the file on disk may be "zirk.in6" or
// "user.inu".
bool is_index(FileKind file) { return row_of(file).base_name.ends_with(".in"); }

// For example, SecondCasIndex is listed for main and user libraries, so the answer for a CasLinked
// library is false. file_name() does not ask this and will name a file for a library that has
// none.
bool belongs_to(FileKind file, LibraryKind library) {
  return row_of(file).libraries.has_any(library);
}

std::optional<FileKind> data_kind_of(FileKind file) { return row_of(file).data; }

std::optional<FileKind> data_kind_of(Locator locator) {
  // A byte of 67 or more ends here as nothing and never reaches the table. A byte of 16,
  // PeakIndex, gives PeakData.
  const std::optional<FileKind> file = file_kind_of(locator);
  return file ? data_kind_of(*file) : std::nullopt;
}

std::string file_name(FileKind file, LibraryKind library) {
  std::string name(row_of(file).base_name);
  if (library == LibraryKind::Main) {
    // This is the one name that does not come from the table, so it must be returned before the
    // suffix rule. Other data files of a main library keep their bare name, and indexes gain a
    // '6': "peak.db" but "peak.in6".
    if (file == NameSortData) return "namesort.asc";
    return is_index(file) ? name + '6' : name;
  }
  if (library == LibraryKind::CasLinked) return name + 'r';
  // An empty name is how an unknown kind is reported. Library::path() turns it into no path, and
  // opening then gives Absent.
  if (!is_user_library(library)) return {};

  // `extension` is a view into `name`, which must stay unchanged while it is used. For "zirk.in"
  // the view is left as ".in", and the result is "user" + ".in" + "u", or "user.inu".
  if (std::string_view extension = name; consume(extension, "zirk")) {
    return std::string("user").append(extension) + 'u';
  }
  // User and WideUser get the same names, so a library's files can be found before its ID index
  // has told which of the two it is.
  return file == UserStructureData ? name : name + 'u';
}

std::string user_file_path(std::string_view folder, FileKind file) {
  // Passing User is enough for either kind of user library, because their file names do not
  // differ.
  return platform::join_path(folder, file_name(file, LibraryKind::User));
}

}  // namespace radida
