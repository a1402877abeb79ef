#pragma once
// Delphi's small sets over an enumeration (ordinals 0 to 63), kept as bits: bit n stands for the
// element of ordinal n, which is also the set's ordinal value in the property system.

#include <cstdint>
#include <initializer_list>

namespace platform {

template <class E>
class TSet {
  public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E element : elements) Include(element);
    }
    static constexpr TSet FromBits(uint64_t bits) {
        TSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr uint64_t Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool Contains(E element) const { return (bits_ & Bit(element)) != 0; }
    constexpr TSet& Include(E element) {
        bits_ |= Bit(element);
        return *this;
    }
    constexpr TSet& Exclude(E element) {
        bits_ &= ~Bit(element);
        return *this;
    }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(TSet, TSet) = default;

  private:
    static constexpr uint64_t Bit(E element) { return uint64_t{1} << static_cast<unsigned>(element); }

    uint64_t bits_ = 0;
};

}  // namespace platform
