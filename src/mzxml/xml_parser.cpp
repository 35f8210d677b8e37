// XML events from any position in a file.
#include "mzxml/xml_parser.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>

namespace radida::mzxml {
namespace {

/// What expat's callbacks work on.
struct Parse {
  XML_Parser parser;
  XmlHandler& handler;
  bool stopped = false;
  std::exception_ptr failure{};
};

/// Keeps exceptions out of expat's frames, and events that it delivers late from the handler.
template <typename Event>
void deliver(void* user_data, Event event) {
  Parse& parse = *static_cast<Parse*>(user_data);
  if (parse.stopped) return;
  try {
    if (event(parse.handler) == Flow::Continue) return;
  } catch (...) {
    parse.failure = std::current_exception();
  }
  parse.stopped = true;
  XML_StopParser(parse.parser, XML_FALSE);
}

void on_start(void* parse, const char* name, const char** pairs) {
  deliver(parse,
          [&](XmlHandler& handler) { return handler.start_element(name, Attributes(pairs)); });
}

void on_end(void* parse, const char* name) {
  deliver(parse, [&](XmlHandler& handler) { return handler.end_element(name); });
}

void on_text(void* parse, const char* text, int length) {
  deliver(parse, [&](XmlHandler& handler) {
    handler.text({text, static_cast<std::size_t>(length)});
    return Flow::Continue;
  });
}

void on_doctype(void* parse, const char* /*name*/, const char* /*system_id*/,
                const char* /*public_id*/, int /*has_internal_subset*/) {
  deliver(parse, [](XmlHandler& /*handler*/) { return Flow::Stop; });
}

}  // namespace

std::optional<std::string_view> Attributes::find(std::string_view name) const {
  for (const char** pair = pairs_; *pair != nullptr; pair += 2) {
    if (name == pair[0]) return pair[1];
  }
  return std::nullopt;
}

void parse_xml(platform::FileReader& file, XmlHandler& handler, std::uint64_t max_bytes) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("ISO-8859-1"), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  Parse parse{parser.get(), handler};
  XML_SetUserData(parser.get(), &parse);
  XML_SetElementHandler(parser.get(), on_start, on_end);
  XML_SetCharacterDataHandler(parser.get(), on_text);
  XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);

  // Pieces grow with what has been read, so that a header costs little and a long list few calls.
  constexpr std::uint64_t kFirstPiece = 1024;
  std::uint64_t done = 0;
  while (true) {
    const std::string_view piece =
        file.peek().substr(0, std::min(std::max(done, kFirstPiece), max_bytes - done));
    const int is_final = piece.empty() ? 1 : 0;
    const XML_Status status =
        XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()), is_final);
    if (status != XML_STATUS_OK || piece.empty()) break;
    file.advance(piece.size());
    done += piece.size();
  }
  if (parse.failure) std::rethrow_exception(parse.failure);
}

}  // namespace radida::mzxml
