// Reading glycans in the KEGG Chemical Function (KCF) format.
#include "chem/molfile/kcf_reader.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "chem/structure/record.h"

namespace radida::chem {
namespace {

using enum ReadError;

/// 0 unless all of the text is a positive number.
std::size_t parse_ordinal(std::string_view text) {
  const std::optional<std::int32_t> number = take_int(text);
  // An empty optional compares less than 0, so text without a number fails here as well; "12x"
  // fails because "x" is left over.
  return number > 0 && text.empty() ? static_cast<std::size_t>(*number) : 0;
}

std::optional<double> parse_real(std::string_view text) {
  const std::optional<double> number = take_double(text);
  return text.empty() ? number : std::nullopt;
}

std::optional<float> parse_coordinate(std::string_view text) {
  const std::optional<double> number = parse_real(text);
  // The range is checked first because casting a double that a float cannot hold is undefined
  // behaviour.
  if (!number || std::abs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*number);
}

/// The count in a line such as "NODE  3"; 0 for any other line.
std::size_t parse_count_line(std::string_view line, std::string_view keyword) {
  // The column after the keyword's own separator must be a space too: "NODE  3" gives 3, but "NODE
  // 3" has its digit there and gives 0.
  if (!line.starts_with(keyword) || !is_space(char_at(line, 5))) return 0;
  return parse_ordinal(trim(line.substr(5)));
}

/// The words of a node or an edge line, which is indented.
std::vector<std::string_view> words_of(std::string_view line) {
  // A line that is not indented yields no words, so the callers' checks on the number of words
  // reject it.
  if (!is_blank(char_at(line, 0))) return {};
  return split_tokens(line, " \t");
}

/// A node or an edge with the number that its line gives it.
template <typename Item>
struct Numbered {
  std::size_t number;
  Item item;
};

std::optional<Numbered<GlycanNode>> parse_node_line(std::string_view line) {
  const std::vector<std::string_view> words = words_of(line);
  // The words are number, name, x and y. A name that reads as a number as a whole is refused, so
  // four numbers in a row never pass for a node.
  if (words.size() != 4 || parse_real(words[1])) return std::nullopt;
  const std::size_t number = parse_ordinal(words[0]);
  const std::optional<float> x = parse_coordinate(words[2]);
  const std::optional<float> y = parse_coordinate(words[3]);
  if (number == 0 || !x || !y) return std::nullopt;
  return {{number, {std::string(words[1]), *x, *y}}};
}

/// Such as "2", "2:4" or "2:a1".
struct EdgeEnd {
  // Counted from 0, while the text counts from 1.
  std::size_t node = 0;
  std::uint8_t anomer = 0;
  std::uint8_t position = 0;

  static std::optional<EdgeEnd> parse(std::string_view word, std::size_t node_count) {
    // A missing number or "0" makes parse_ordinal give 0, and subtracting 1 wraps it to the
    // largest size_t. The comparison with node_count below then rejects it.
    EdgeEnd end{.node = parse_ordinal(take_while(word, is_digit)) - 1};
    // Takes at most one character. When the wanted kind is not next, the word is left alone and
    // the value is 0, which is why the anomer and the position are both optional.
    const auto take_as_number = [&](bool (*is_wanted)(char), char zero) {
      if (!is_wanted(char_at(word, 0))) return std::uint8_t{0};
      const auto number = static_cast<std::uint8_t>(word.front() - zero);
      word.remove_prefix(1);
      return number;
    };
    if (consume(word, ":")) {
      // The zero is the character before 'a', so "2:b4" gives node 1, anomer 2 and position 4.
      end.anomer = take_as_number(is_lower, 'a' - 1);
      end.position = take_as_number(is_digit, '0');
    }
    // Leftover characters fail the whole end: "2:14" takes 1 as the position and stops at "4".
    if (!word.empty() || end.node >= node_count) return std::nullopt;
    return end;
  }
};

std::optional<Numbered<GlycanEdge>> parse_edge_line(std::string_view line, std::size_t node_count) {
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() != 3) return std::nullopt;
  const std::size_t number = parse_ordinal(words[0]);
  const std::optional<EdgeEnd> first = EdgeEnd::parse(words[1], node_count);
  const std::optional<EdgeEnd> second = EdgeEnd::parse(words[2], node_count);
  // An edge stores a single anomer, that of its first end, so one at the second end is refused.
  if (number == 0 || !first || !second || second->anomer != 0) return std::nullopt;
  // A position is one digit and fits a nibble: positions 1 and 4 give 0x14, and the highest value
  // is 0x99.
  const auto linkage = static_cast<std::uint8_t>(first->position << 4 | second->position);
  return {{number, {first->node, second->node, first->anomer, linkage}}};
}

/// The nodes or the edges: a line with their count, then a line for each, in any order.
struct Block {
  // Carries what differs between the two blocks, so that read_block can serve both and still
  // report separate errors.
  std::string_view keyword;
  ReadError no_count;
  ReadError bad_count;
  ReadError no_item;
  ReadError bad_item;
  ReadError beyond_count;
};

constexpr Block kNodes = {"NODE",    KcfNoNodeCount, KcfBadNodeCount,
                          KcfNoNode, KcfBadNode,     KcfNodeBeyondCount};
constexpr Block kEdges = {"EDGE",    KcfNoEdgeCount, KcfBadEdgeCount,
                          KcfNoEdge, KcfBadEdge,     KcfEdgeBeyondCount};

// Reads one glycan in a fixed order of blocks and stops at the first error. Use an instance for
// one glycan, since the line counter is not reset.
class GlycanReader {
 public:
  GlycanReader(LineSource& lines, std::size_t line_limit) : lines_(lines), limit_(line_limit) {}

  std::size_t lines_read() const { return lines_read_; }

  ReadResult<Glycan> read() {
    const auto entry_line = next_line(KcfNoEntryLine);
    if (!entry_line) return entry_line.error();
    const std::optional<std::string_view> name = parse_kcf_entry_line(*entry_line);
    if (!name) return KcfBadEntryLine;

    // The name is a view into the source's current line, so it is copied before the next line is
    // read. A KCF line may be longer than a molfile allows, hence the cut.
    Glycan glycan{.name = std::string(name->substr(0, kMaxLineLength))};
    // The node count is looked up when an edge is parsed, not when the lambda is made, as the
    // nodes are still empty at this point.
    const auto parse_edge = [&](std::string_view line) {
      return parse_edge_line(line, glycan.nodes.size());
    };
    ReadError error = read_block(kNodes, parse_node_line, glycan.nodes);
    // Edges must come second: their ends are checked against the nodes just read.
    if (error == None) error = read_block(kEdges, parse_edge, glycan.edges);
    if (error != None) return error;

    const auto end_line = next_line(KcfNoEndLine);
    if (!end_line) return end_line.error();
    if (trim_right(*end_line) != "///") return KcfBadEndLine;
    return glycan;
  }

 private:
  ReadResult<std::string_view> next_line(ReadError if_missing) {
    // Checked before reading, so the line after the limit stays in the source for the caller. An
    // attempt that meets the end of the text still counts as a line.
    if (lines_read_ == limit_) return KcfBeyondLineLimit;
    ++lines_read_;
    const std::optional<std::string_view> line = lines_.next(kMaxKcfLineLength);
    if (!line) return if_missing;
    return *line;
  }

  // Exactly `count` lines are read, and each number must lie in 1 to `count` and occur once, so
  // every slot is filled when this succeeds. With a count of 3, the order 3, 1, 2 is fine, while
  // 1, 1 fails at the second line.
  template <typename Item, typename Parse>
  ReadError read_block(const Block& block, Parse parse, std::vector<Item>& items) {
    const auto count_line = next_line(block.no_count);
    if (!count_line) return count_line.error();
    const std::size_t count = parse_count_line(*count_line, block.keyword);
    // The limit also keeps a huge count from reaching resize. Zero is an error for edges as for
    // nodes, so a glycan needs at least one edge.
    if (count == 0 || count > kMaxPoints) return block.bad_count;

    items.resize(count);
    std::vector<bool> seen(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto line = next_line(block.no_item);
      if (!line) return line.error();
      std::optional<Numbered<Item>> parsed = parse(*line);
      if (!parsed) return block.bad_item;
      // Must come before `seen` is indexed; the parser has already ruled out 0.
      if (parsed->number > count) return block.beyond_count;
      if (seen[parsed->number - 1]) return KcfNumberTwice;
      seen[parsed->number - 1] = true;
      items[parsed->number - 1] = std::move(parsed->item);
    }
    return None;
  }

  LineSource& lines_;
  std::size_t limit_;
  std::size_t lines_read_ = 0;
};

}  // namespace

std::optional<std::string_view> parse_kcf_entry_line(std::string_view line) {
  constexpr std::string_view kClass = "Glycan";
  // "ENTRY  G00001  Glycan" leaves " G00001  Glycan" here; cutting the class and trimming gives
  // "G00001".
  std::string_view name = trim_right(drop(line, 6));
  if (!line.starts_with("ENTRY") || !is_space(char_at(name, 0))) return std::nullopt;
  if (!ends_with_ignoring_case(name, kClass)) return std::nullopt;
  name.remove_suffix(kClass.size());
  // The text began with a space and the class does not, so at least that space remains for back()
  // to look at. The test keeps "G1Glycan" from passing.
  if (!is_space(name.back())) return std::nullopt;
  return trim(name);
}

bool is_kcf_node_count_line(std::string_view line) {
  return parse_count_line(line, kNodes.keyword) > 0;
}

bool is_kcf_node_line(std::string_view line) { return parse_node_line(line).has_value(); }

GlycanReading read_kcf_glycan(LineSource& lines, std::size_t line_limit) {
  GlycanReader reader(lines, line_limit);
  // Braced initialisers are evaluated from left to right, so the lines are counted after read()
  // has run.
  return {reader.read(), reader.lines_read()};
}

}  // namespace radida::chem
