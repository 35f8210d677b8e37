// The stereo block of a packed structure.
#include "chem/main_structures/bond_stereo.h"

#include <array>

#include "chem/structure/record.h"

namespace radida::chem {
namespace {

constexpr unsigned kCodeBits = 0x3;
constexpr unsigned kReversed = 0x4;
constexpr unsigned kJumpFollows = 0x8;

/// The low one of each byte first; 0 beyond the end.
class Nibbles {
 public:
  explicit Nibbles(ByteView bytes) : bytes_(bytes) {}

  bool at_end() const { return taken_ == 2 * bytes_.size(); }

  unsigned take() {
    if (at_end()) return 0;
    const std::size_t index = taken_++;
    return std::to_integer<unsigned>(bytes_[index / 2]) >> (index % 2 * 4) & 0xFU;
  }

 private:
  ByteView bytes_;
  std::size_t taken_ = 0;
};

/// The molfile's value; 0 where the code does not apply to such a bond.
int stereo_value(unsigned nibble, std::uint8_t bond_code) {
  constexpr std::uint8_t kSingle = 0;
  constexpr std::uint8_t kDouble = 1;
  constexpr unsigned kEitherCode = 3;
  constexpr int kCisOrTrans = 3;
  constexpr std::array kNoneWedgeHashEither = {0, 1, 6, 4};

  if (bond_code == kDouble) return (nibble & ~kJumpFollows) == kEitherCode ? kCisOrTrans : 0;
  if (bond_code != kSingle) return 0;
  return kNoneWedgeHashEither[nibble & kCodeBits] * ((nibble & kReversed) != 0 ? -1 : 1);
}

/// Jumps of 6 to 14 bonds take one nibble, longer ones two.
std::size_t take_jump(Nibbles& nibbles) {
  const unsigned first = nibbles.take();
  return first < 9 ? first + 6 : 16 * first + nibbles.take() - 129;
}

}  // namespace

void unpack_bond_stereo(ByteView block, StructureRecord& structure) {
  ByteReader reader(block);
  std::size_t bond = reader.u8();
  for (Nibbles nibbles(reader.rest()); !nibbles.at_end() && bond < bond_count(structure);) {
    const unsigned nibble = nibbles.take();
    if ((nibble & kCodeBits) == 0) {
      bond += (nibble >> 2) + 1;
      continue;
    }
    structure.bond_stereo[bond] =
        static_cast<std::int8_t>(stereo_value(nibble, structure.bond_code[bond]));
    bond += (nibble & kJumpFollows) != 0 ? take_jump(nibbles) : 1;
  }
}

}  // namespace radida::chem
