// XML events from any position in a file. The only place that knows expat.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_reader.h"

namespace radida::mzxml {

/// Valid during the call that hands it over.
class Attributes {
 public:
  explicit Attributes(const char** pairs) : pairs_(pairs) {}

  /// In UTF-8.
  std::optional<std::string_view> find(std::string_view name) const;
  /// Empty when there is no such attribute.
  std::string_view operator[](std::string_view name) const { return find(name).value_or(""); }

 private:
  const char** pairs_;
};

enum class Flow : std::uint8_t { Continue, Stop };

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual Flow start_element(std::string_view name, const Attributes& attributes) = 0;
  virtual Flow end_element(std::string_view /*name*/) { return Flow::Continue; }
  /// The text of an element may come in several pieces.
  virtual void text(std::string_view /*piece*/) {}
};

/// Parses from the file's position until the handler stops, the XML is malformed, a document type
/// is declared, or `max_bytes` are read. No entity is ever defined or fetched. Bytes are
/// taken as Latin-1, which no file can contradict. Leaves the position anywhere.
void parse_xml(platform::FileReader& file, XmlHandler& handler, std::uint64_t max_bytes);

}  // namespace radida::mzxml
