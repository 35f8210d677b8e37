// The sample references of a consensus spectrum.
#include "storage/library/reading/references.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/file_reader.h"
#include "platform/path.h"
#include "storage/library/reading/sample_items.h"
#include "storage/spectrum/text_list.h"

namespace radida {
namespace {

constexpr std::string_view kFileName = "references.txt";
constexpr std::size_t kMaxLineLength = 4095;

/// What spelling out the counts of an item can add to its length.
constexpr std::size_t kRoomForCounts = 30;

struct Reference {
  SampleItem item;
  std::string line;  ///< without its end
};

bool is_line_of(std::string_view line, const SampleItem& item) {
  if (!starts_with_ignoring_case(line, item.key)) return false;
  return line.size() == item.key.size() || contains(":\t", line[item.key.size()]);
}

/// Moves the items that the file has a line for from `missing` to `found`.
void search_folder(std::string_view folder, std::vector<SampleItem>& missing,
                   std::vector<Reference>& found) {
  std::optional<platform::FileReader> file =
      platform::FileReader::open(platform::join_path(folder, kFileName));
  std::string line;
  while (file && !missing.empty() && file->read_raw_line(line, kMaxLineLength) &&
         line.ends_with('\n')) {
    line.resize(line.size() - (line.ends_with("\r\n") ? 2 : 1));
    line.resize(field_text(line).size());
    const auto item = std::ranges::find_if(
        missing, [&](const SampleItem& wanted) { return is_line_of(line, wanted); });
    if (item == missing.end()) continue;
    found.push_back({*item, line});
    missing.erase(item);
  }
}

/// In the order of the files: the library's first, then the user's own.
std::vector<Reference> find_references(const LibrarySet& libraries, int library,
                                       std::vector<SampleItem> items) {
  std::vector<Reference> found;
  if (const Library* owner = libraries.find(library)) search_folder(owner->folder, items, found);
  const std::string& user_folder = libraries.settings().user_folder;
  if (user_folder.size() >= 2) search_folder(user_folder, items, found);
  return found;
}

/// ",3,2" is spelled out; any other extra text stays as it is.
std::string extra_text(std::string_view extra) {
  std::string_view rest = extra;
  const std::optional<std::int32_t> used = consume(rest, ",") ? take_int(rest) : std::nullopt;
  const std::optional<std::int32_t> good = consume(rest, ",") ? take_int(rest) : std::nullopt;
  if (!used || !good || !rest.empty()) return std::string(extra);
  return fmt::format(" ({} spectr{} used, {} good quality)", *used, *used == 1 ? "um" : "a", *good);
}

std::string reference_text(const Reference& reference) {
  std::string text = reference.line;
  const std::size_t key_end = reference.item.key.size();
  if (char_at(text, key_end) == ':') text[key_end] = ' ';
  const std::size_t first_field_end = std::min(text.find('\t', key_end), text.size());
  return text.insert(first_field_end, extra_text(reference.item.extra));
}

}  // namespace

void read_references(const LibrarySet& libraries, SpectrumRecord& spectrum) {
  const std::span<char> buffer = buffer_of(spectrum.references, spectrum.references_size);
  spectrum.references_count = 0;
  if (buffer.empty()) return;
  std::ranges::fill(buffer, '\0');
  TextListWriter list(buffer);
  for (const Reference& reference : find_references(libraries, spectrum.locator.library,
                                                    sample_items(field_text(spectrum.comment)))) {
    list.append(reference_text(reference));
  }
  spectrum.references_count = list.count();
}

void measure_references(const LibrarySet& libraries, SpectrumRecord& spectrum) {
  const std::vector<SampleItem> items = sample_items(field_text(spectrum.comment));
  spectrum.references_count = 0;
  if (items.empty()) return;
  std::size_t size = 0;
  for (const auto& [item, line] : find_references(libraries, spectrum.locator.library, items)) {
    size += line.size() + item.extra.size() + (item.extra.empty() ? 0 : kRoomForCounts) + 1;
    spectrum.references_count += 1;
  }
  spectrum.references_size = saturate<std::int32_t>(size == 0 ? 0 : size + 1);
}

}  // namespace radida
