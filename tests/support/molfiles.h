// Small structures for tests, as molfile text, as drawings and as entries of a main library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "storage/spectrum/record.h"

namespace radida::test {

/// `atoms` are symbols, as in "C C O". `bonds` join their numbers with '-', '=', '#', ':' for
/// aromatic or '?' for any, as in "1-2 2=3"; '>' is a wedge. The atoms lie on a circle.
struct Sketch {
  std::string atoms;
  std::string bonds{};
  std::string properties{};  ///< whole lines
  std::string name{};
  std::string comment{};

  /// Through "M  END".
  std::string molfile() const;
  /// With "$$$$".
  std::string entry() const { return molfile() + "$$$$\n"; }
  /// Throws when it has none.
  StructureRecord drawing() const;
};

/// An alkane with that many bonds.
Sketch chain(int bonds, std::string name = "");

/// Throws unless the text is an entry that can be drawn.
StructureRecord drawing_of(std::string_view entry);

std::vector<std::string> labels_of(const StructureRecord& structure);

/// One digit for each bond.
std::string bond_codes_of(const StructureRecord& structure);

/// A bare KCF entry with three nodes.
inline constexpr std::string_view kGlycan =
    "ENTRY       G00001                      Glycan\n"
    "NODE        3\n"
    "            1   Asn        10     0\n"
    "            3   Man       -10     5\n"
    "            2   GlcNAc      0     0\n"
    "EDGE        2\n"
    "            1     2:b1    1\n"
    "            2     3:a1    2:4\n"
    "///\n";

/// The bytes with these values; negative ones count as signed.
Bytes bytes_from(const std::vector<int>& values);

/// The body of a main library's entry for methanol, followed by `tail`.
Bytes packed_methanol(const std::vector<int>& tail = {});

}  // namespace radida::test
