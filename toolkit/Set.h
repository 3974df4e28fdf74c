/*
 * Stores a set as one 64-bit word, with a value's ordinal as its bit position. Membership tests,
 * changes and set operators are therefore single bit operations, and Bits and FromBits carry the
 * word in and out unchanged.
 */
#pragma once
// A small set of enumeration values, the shape of ControlStyle, TShiftState,
// TFontStyles and the other flag sets the controls are described with.
#include <cstdint>
#include <initializer_list>

template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E item : items) FBits |= Bit(item);
  }

  constexpr bool Contains(E item) const { return (FBits & Bit(item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E item) {
    FBits |= Bit(item);
    return *this;
  }
  constexpr TSet& Exclude(E item) {
    FBits &= ~Bit(item);
    return *this;
  }
  constexpr uint64_t Bits() const { return FBits; }
  // Takes the word unchecked, bits without an enumerator included.
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }

  constexpr TSet operator+(TSet other) const { return FromBits(FBits | other.FBits); }
  constexpr TSet operator-(TSet other) const { return FromBits(FBits & ~other.FBits); }
  // Intersection: {0, 2} * {2, 3} is 5 & 12 = 4, which is {2}.
  constexpr TSet operator*(TSet other) const { return FromBits(FBits & other.FBits); }
  constexpr TSet& operator+=(TSet other) {
    FBits |= other.FBits;
    return *this;
  }
  constexpr TSet& operator-=(TSet other) {
    FBits &= ~other.FBits;
    return *this;
  }
  constexpr bool operator==(const TSet&) const = default;

private:
  // Ordinals must be 0 to 63, as a wider shift is undefined. The 64-bit one keeps ordinals above
  // 31 valid.
  static constexpr uint64_t Bit(E item) { return uint64_t(1) << static_cast<unsigned>(item); }
  uint64_t FBits = 0;
};
