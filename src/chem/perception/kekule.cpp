// Turning aromatic bonds into single and double ones, so that each of their atoms has one double.
#include "chem/perception/kekule.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "chem/perception/step_budget.h"

namespace radida::chem {
namespace {

using enum BondOrder;

/// A depth-first search along alternating paths. The order in which it tries bonds decides which of
/// several Kekule forms a structure is written in.
class KekuleSearch {
 public:
  /// Works on the bonds of `atoms`. Paths end at `anchors`, which take no double bond; where there
  /// are any, paths also begin only at them.
  KekuleSearch(AtomTable& table, const AtomSet& atoms, const AtomSet& anchors)
      : table_(table), input_(table.bonds), anchors_(anchors), stamps_(table.atoms.size()) {
    for (std::size_t atom = 0; atom < table.atoms.size(); ++atom) {
      if (atoms[atom]) atoms_.push_back(atom);
    }
  }

  bool run() {
    // Atoms that only one path leads through come first; branch points only if need be.
    if (!sweep([](int aromatic_bonds) { return aromatic_bonds == 2; })) return false;
    if (outcome() == Outcome::Unresolved &&
        !sweep([](int aromatic_bonds) { return aromatic_bonds > 0; })) {
      return false;
    }
    if (outcome() != Outcome::Solved) return false;
    for (const std::size_t atom : atoms_) make_open_bonds_single(atom);
    return true;
  }

 private:
  /// From best to worst.
  enum class Outcome : std::uint8_t { Solved, Unresolved, Conflict };

  const std::vector<Neighbour>& neighbours(std::size_t atom) const {
    return table_.atoms[atom].neighbours;
  }
  bool is_open(Neighbour neighbour) const { return table_.order(neighbour) == Aromatic; }
  bool was_aromatic(Neighbour neighbour) const { return input_[neighbour.bond].order == Aromatic; }

  Outcome outcome() const {
    Outcome worst = Outcome::Solved;
    for (const std::size_t atom : atoms_) {
      int aromatic = 0;
      int doubles = 0;
      for (const Neighbour neighbour : neighbours(atom)) {
        if (!was_aromatic(neighbour)) continue;
        ++aromatic;
        if (table_.order(neighbour) == Double) ++doubles;
      }
      if (aromatic == 0 || doubles == 1) continue;
      worst =
          std::max(worst, aromatic >= 2 && doubles == 0 ? Outcome::Unresolved : Outcome::Conflict);
    }
    return worst;
  }

  bool sweep(bool (*may_start)(int aromatic_bonds)) {
    return std::ranges::all_of(atoms_, [&](std::size_t atom) {
      return !may_start(table_.count_bonds(table_.atoms[atom], Aromatic)) || start_at(atom);
    });
  }

  bool start_at(std::size_t atom) {
    start_ = atom;
    if (anchors_.none()) return kekulize_from_atom(atom, kNoAtom, Single);
    for (const Neighbour neighbour : neighbours(atom)) {
      if (!anchors_[neighbour.atom] || !is_open(neighbour)) continue;
      if (!kekulize_from_atom(atom, neighbour.atom, Single)) return false;
      table_.order(neighbour) = Single;
    }
    return true;
  }

  /// Whether all beyond `atom` can be settled if the bond by which the path came has that order.
  bool kekulize_from_atom(std::size_t atom, std::size_t from, BondOrder incoming) {
    if (anchors_[atom]) return incoming == Single;
    if (!budget_.spend()) return false;
    on_path_.set(atom);
    visits_.push_back(atom);
    stamps_[atom] = visits_.size();

    const auto leads_on = [&](Neighbour next) { return next.atom != from && is_open(next); };
    const bool has_choice = incoming == Single && atom != start_ &&
                            std::ranges::count_if(neighbours(atom), leads_on) == 2;
    const bool settled =
        settle_bonds(atom, from, alternate(incoming), neighbours(atom)) ||
        (has_choice && settle_bonds(atom, from, Double, std::views::reverse(neighbours(atom))));
    on_path_.reset(atom);
    return settled;
  }

  /// Gives the first open bond among `candidates` that order, and makes the others single.
  template <typename Neighbours>
  bool settle_bonds(std::size_t atom, std::size_t from, BondOrder order, Neighbours&& candidates) {
    for (const Neighbour next : candidates) {
      if (next.atom == from || !is_open(next) || on_path_[next.atom]) continue;
      if (!kekulize_from_atom(next.atom, atom, order)) {
        undo_kekule_since(stamps_[atom]);
        return false;
      }
      table_.order(next) = order;
      if (atom == start_) return true;
      order = Single;
    }
    if (order == Double) return false;
    make_open_bonds_single(atom);
    return true;
  }

  void make_open_bonds_single(std::size_t atom) {
    for (const Neighbour neighbour : neighbours(atom)) {
      if (is_open(neighbour)) table_.order(neighbour) = Single;
    }
  }

  /// Opens again the bonds of the atoms that were visited after that stamp.
  void undo_kekule_since(std::size_t stamp) {
    for (; visits_.size() > stamp; visits_.pop_back()) {
      const std::size_t atom = visits_.back();
      if (stamps_[atom] <= stamp) continue;
      stamps_[atom] = 0;
      for (const Neighbour neighbour : neighbours(atom)) {
        if (was_aromatic(neighbour)) table_.order(neighbour) = Aromatic;
      }
    }
  }

  AtomTable& table_;
  const std::vector<Bond> input_;
  const AtomSet anchors_;
  std::vector<std::size_t> atoms_;

  std::size_t start_ = kNoAtom;
  AtomSet on_path_;
  std::vector<std::size_t> visits_;
  std::vector<std::size_t> stamps_;  ///< of each atom's last visit, its place in visits_ plus one
  StepBudget budget_;
};

}  // namespace

bool kekulize_aromatic_bonds(AtomTable& table) {
  return KekuleSearch(table, AtomSet().set(), AtomSet()).run();
}

bool check_fused_components(AtomTable& table, const AtomSet& component,
                            const AtomSet& aromatic_rings) {
  return KekuleSearch(table, component, aromatic_rings).run();
}

}  // namespace radida::chem
