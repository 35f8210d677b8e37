// A molfile or a KCF glycan as it was read, before it becomes a drawing.
#include "chem/molfile/parsed_molfile.h"

namespace radida::chem {
namespace {

int half_orders(int bond_type) {
  if (bond_type == kAromaticBondType) return 3;
  return bond_type >= 0 && bond_type < kAromaticBondType ? 2 * bond_type : 2;
}

}  // namespace

std::vector<int> ParsedMolfile::bond_order_sums() const {
  std::vector<int> sums(atoms.size());
  for (const ParsedBond& bond : bonds) {
    sums[bond.first] += half_orders(bond.type);
    if (bond.second != bond.first) sums[bond.second] += half_orders(bond.type);
  }
  for (int& sum : sums) sum /= 2;
  return sums;
}

}  // namespace radida::chem
