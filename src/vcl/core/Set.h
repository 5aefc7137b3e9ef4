#pragma once
// TSet: a small set of enumerators, the way the class library passes styles and states
// (font styles, shift states, control styles). Enumerators are bit positions 0 to 31.
//
//   TFontStyles style{fsBold};
//   style.Include(fsItalic);
//   if (style.Contains(fsBold)) ...

#include <cstdint>
#include <initializer_list>

namespace vcl {

template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E item : items)
            m_bits |= Bit(item);
    }

    constexpr bool Contains(E item) const { return (m_bits & Bit(item)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    TSet& Include(E item) {
        m_bits |= Bit(item);
        return *this;
    }
    TSet& Exclude(E item) {
        m_bits &= ~Bit(item);
        return *this;
    }
    constexpr TSet With(E item) const { return FromBits(m_bits | Bit(item)); }
    constexpr TSet Without(E item) const { return FromBits(m_bits & ~Bit(item)); }

    constexpr std::uint32_t Bits() const { return m_bits; }
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet set;
        set.m_bits = bits;
        return set;
    }

    friend constexpr bool operator==(TSet a, TSet b) { return a.m_bits == b.m_bits; }
    friend constexpr bool operator!=(TSet a, TSet b) { return a.m_bits != b.m_bits; }

private:
    static constexpr std::uint32_t Bit(E item) {
        return std::uint32_t{1} << static_cast<unsigned>(item);
    }

    std::uint32_t m_bits = 0;
};

} // namespace vcl
