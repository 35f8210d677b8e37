// The coded groups that a derivative was made with, as text: "TMS 2".
#include "chem/main_structures/derivatization.h"

#include <array>
#include <string_view>

namespace radida::chem {
namespace {

/// From code 1 on.
constexpr std::array<std::string_view, 22> kGroups = {
    "Acetonide", "Benzylidene", "BenzOX",     "BuBoronate",  "Dansyl",     "DEOX",
    "DMOX",      "EtBoronate",  "EtOX",       "HFB",         "MeBoronate", "MOX",
    "PFB",       "PFP",         "Piperidide", "Pyrrolidide", "TBDMS",      "TFA",
    "TMS",       "???",         "Acetate",    "Benzoate"};
constexpr unsigned kLastGroupCode = 64;
constexpr int kCountOffset = 63;
/// Set in the first and in the last character of a word that is spelt out.
constexpr unsigned kWordBound = 0x80;

std::string read_spelt_word(unsigned first, ByteReader& reader) {
  std::string word(1, static_cast<char>(first & ~kWordBound));
  for (unsigned byte = 0; byte < kWordBound && !reader.at_end();) {
    byte = reader.u8();
    word += static_cast<char>(byte & ~kWordBound);
  }
  return word;
}

/// Empty for a byte that has no meaning.
std::string read_word(ByteReader& reader) {
  const unsigned byte = reader.u8();
  if (byte >= kWordBound + ' ') return read_spelt_word(byte, reader);
  if (byte >= kWordBound) return {};
  if (byte == 0 || byte > kLastGroupCode) {
    return std::to_string(static_cast<int>(byte) - kCountOffset);
  }
  return std::string(byte <= kGroups.size() ? kGroups[byte - 1] : "Unknown");
}

}  // namespace

std::string format_derivatization_text(ByteView code, std::size_t max_length) {
  std::string text;
  for (ByteReader reader(code); !reader.at_end();) {
    std::string word = read_word(reader);
    if (!text.empty() && !word.empty()) word.insert(word.begin(), ' ');
    if (text.size() + word.size() > max_length) break;
    text += word;
  }
  return text;
}

}  // namespace radida::chem
