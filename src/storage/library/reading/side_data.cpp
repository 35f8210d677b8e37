// What a library keeps about a spectrum outside its data record.
#include "storage/library/reading/side_data.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/records/side_text.h"
#include "storage/spectrum/text_list.h"

namespace radida {
namespace {

/// Of so many keys, the first three measured indexes and the estimate are taken.
constexpr int kMaxRiKeys = 5;

bool is_measured_type(char column_type) { return contains("MNPSU", column_type); }

/// Gives the count and the bytes used. A string that the text does not end is dropped.
std::pair<std::int32_t, std::size_t> tidy_ridata_list(std::span<char> text) {
  constexpr std::string_view kNotAvailable = "01NA";
  std::int32_t count = 0;
  std::size_t used = 0;
  ByteReader strings(std::as_bytes(text));
  for (std::string_view entry = strings.c_string(); !entry.empty(); entry = strings.c_string()) {
    if (entry == kNotAvailable) entry.remove_suffix(2);
    copy_bounded(text.subspan(used, entry.size() + 1), entry);
    used += entry.size() + 1;
    ++count;
  }
  std::ranges::fill(text.subspan(used), '\0');
  return {count, std::min(used + 1, text.size())};
}

}  // namespace

Result<FixedPart> read_fixed_part(LibrarySet& libraries, Locator locator) {
  const DataFile file = libraries.data_file(locator);
  if (!file) return Status::MalformedRecord;
  std::array<std::byte, FixedPart::kSize> bytes{};
  const Result<std::size_t> length = file->read_start(locator.position, bytes);
  if (!length) return length.error();
  if (*length < bytes.size()) return Status::MalformedRecord;
  ByteReader reader(bytes);
  return read_fixed_part(reader);
}

bool read_side_record(LibrarySet& libraries, int library, FileKind index, std::uint32_t id,
                      Bytes& record) {
  const std::optional<Locator> found =
      exact_key_search(libraries, index, number_key(index, id), library);
  return found && libraries.read_record(*found, record) == Status::Ok;
}

PackedRiSet read_ri_values(LibrarySet& libraries, int library, std::uint32_t id) {
  PackedRiSet found;
  if (!libraries.features_of(library).has(Feature::RetentionIndexes)) return found;
  std::optional<isam::Index> index = libraries.index(library, FileKind::RiIndex);
  for (int seen = 0; index && seen < kMaxRiKeys; ++seen) {
    const isam::Entry entry =
        seen == 0 ? index->at_or_after(number_key(FileKind::RiIndex, id)) : index->next();
    const RiKey key = RiKey::decode(entry.key);
    if (!entry || key.id != id) break;
    if (PackedRi::from_word(entry.position).value == 0) continue;
    const auto type = static_cast<RiType>(key.column_type);
    if (type == RiType::Estimated) found.estimated = entry.position;
    if (is_measured_type(key.column_type)) add_ri_slot(found.block, type, entry.position);
  }
  return found;
}

void read_ridata(LibrarySet& libraries, const Library& library, SpectrumRecord& spectrum) {
  const std::span<char> buffer = buffer_of(spectrum.ridata, spectrum.ridata_size);
  if (buffer.empty() || spectrum.ridata_count != 0) return;

  Bytes record;
  const std::uint32_t id = spectrum_record_id(spectrum, library.kind);
  const bool found = read_side_record(libraries, library.number, FileKind::RiTextIndex, id, record);
  const SideText text = found ? decode_side_text(record, buffer) : SideText();
  if (text.absent() || text.is_unusable()) {
    buffer.front() = '\0';
    spectrum.ridata_count = text.absent() ? 0 : -1;
    return;
  }
  const auto [count, used] = tidy_ridata_list(buffer.first(text.length));
  spectrum.ridata_count = count;
  spectrum.ridata_size = static_cast<std::int32_t>(used);
}

std::vector<std::string> read_evaluation_texts(LibrarySet& libraries, int library,
                                               std::uint32_t id) {
  std::vector<std::string> texts;
  if (!libraries.features_of(library).has(Feature::EvaluationTexts)) return texts;
  std::optional<isam::Index> index = libraries.index(library, FileKind::EvaluationIndex);
  const DataFile file = libraries.data_file(library, FileKind::EvaluationData);
  if (!index || !file) return texts;

  Bytes record;
  for (isam::Entry entry = index->at_or_before(number_key(FileKind::EvaluationIndex, id));
       entry && EvaluationKey::decode(entry.key).id == id; entry = index->previous()) {
    if (file->read(entry.position, record) != Status::Ok) break;
    const std::string_view text = field_text(text_of(record));
    if (!text.empty()) texts.emplace_back(text);
  }
  return texts;
}

std::size_t fill_text_list(std::span<const std::string> texts, std::span<char> out) {
  TextListWriter list(out);
  for (const std::string& text : texts) {
    if (!list.append(text)) break;
  }
  return static_cast<std::size_t>(list.count());
}

void read_contributor_text(LibrarySet& libraries, SpectrumRecord& spectrum) {
  Bytes record;
  const bool found =
      read_side_record(libraries, spectrum.locator.library, FileKind::ContributorIndex,
                       spectrum_record_id(spectrum, libraries), record);
  copy_bounded(spectrum.comment, found ? field_text(text_of(record)) : "");
}

std::size_t find_cas_linked_spectra(LibrarySet& libraries, std::uint32_t cas,
                                    std::span<Locator> out) {
  const Library* linked = libraries.first_of_kind(LibraryKind::CasLinked);
  if (linked == nullptr || cas == 0 || out.empty()) return 0;
  // Opened directly, because key searches pass over the CAS index of such a library.
  std::optional<isam::Index> index = libraries.index(linked->number, FileKind::CasIndex);
  if (!index) return 0;

  const isam::Key key = number_key(FileKind::CasIndex, cas);
  std::size_t count = 0;
  for (isam::Entry entry = index->at_or_after(key);
       entry && count < out.size() && isam::compare_keys(entry.key, key) == 0;
       entry = index->next()) {
    out[count++] = make_locator(entry.position, FileKind::CasIndex, linked->number);
  }
  return count;
}

std::uint32_t cas_to_id(LibrarySet& libraries, int library, std::uint32_t cas) {
  std::optional<isam::Index> index = libraries.index(library, FileKind::CasIndex);
  const isam::Entry entry =
      index ? index->find(number_key(FileKind::CasIndex, cas)) : isam::Entry();
  if (!entry) return 0;
  const Result<FixedPart> fixed =
      read_fixed_part(libraries, make_locator(entry.position, FileKind::CasIndex, library));
  return fixed ? fixed->id(libraries.kind_of(library)) : 0;
}

}  // namespace radida
