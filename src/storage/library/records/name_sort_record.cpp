// One name of a library's sorted name list.
#include "storage/library/records/name_sort_record.h"

namespace radida {

Bytes NameSortRecord::encode() const { return ByteWriter().u32(id).text(name).take(); }

std::optional<NameSortRecord> NameSortRecord::decode(ByteView bytes) {
  ByteReader reader(bytes);
  NameSortRecord record{.id = reader.u32()};
  if (!reader.ok()) return std::nullopt;
  const std::string_view rest = text_of(reader.rest());
  record.name = rest.substr(0, rest.find('\0'));

  // The value stands between two NULs.
  constexpr std::size_t kValueItemSize = 4;
  if (!record.name.empty() && rest.size() == record.name.size() + kValueItemSize &&
      rest.back() == '\0') {
    reader.skip(record.name.size() + 1);
    record.value = reader.i16();
  }
  return record;
}

}  // namespace radida
