// Sets of named bits.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace radida {

/// A set of the enumerators of `Flag`, each of which is a bit mask.
template <typename Flag>
class Flags {
 public:
  using Bits = std::underlying_type_t<Flag>;

  constexpr Flags() = default;
  constexpr Flags(Flag flag) : bits_(static_cast<Bits>(flag)) {}
  constexpr Flags(std::initializer_list<Flag> flags) {
    for (const Flag flag : flags) set(flag);
  }
  static constexpr Flags from_bits(Bits bits) { return Flags(static_cast<Flag>(bits)); }

  constexpr Bits bits() const { return bits_; }
  constexpr bool empty() const { return bits_ == 0; }
  /// Whether all of `other` are set.
  constexpr bool has(Flags other) const { return (bits_ & other.bits_) == other.bits_; }
  constexpr bool has_any(Flags other) const { return (bits_ & other.bits_) != 0; }

  constexpr void set(Flags other, bool on = true) {
    bits_ = static_cast<Bits>(on ? bits_ | other.bits_ : bits_ & ~other.bits_);
  }
  constexpr void clear(Flags other) { set(other, false); }

  friend constexpr Flags operator|(Flags a, Flags b) {
    a.set(b);
    return a;
  }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Bits bits_ = 0;
};

}  // namespace radida
