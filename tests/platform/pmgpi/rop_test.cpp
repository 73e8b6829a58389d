// The ternary raster operations against their definition, bit by bit.
#include <gtest/gtest.h>

#include <random>

#include "platform/pmgpi/internal.h"

namespace {

using tsr::gpi::RopPel;

// Each bit of the result from bit (p << 2 | s << 1 | d) of rop.
ULONG ByBits(unsigned rop, ULONG p, ULONG s, ULONG d) {
    ULONG result = 0;
    // The three operand bits form an index from 0 to 7 into the eight bits of rop. In 0xCC the
    // bits 2, 3, 6 and 7 are set, those whose index has the source bit, so the result is s.
    for (int bit = 0; bit < 24; ++bit) {
        unsigned m = (p >> bit & 1) << 2 | (s >> bit & 1) << 1 | (d >> bit & 1);
        result |= ULONG(rop >> m & 1) << bit;
    }
    return result;
}

TEST(Rop, EveryOperationMatchesItsDefinitionOnEveryBit) {
    // The fixed seed makes a failing triple come up again on the next run.
    std::mt19937 random(12345);
    for (unsigned rop = 0; rop < 256; ++rop)
        for (int i = 0; i < 64; ++i) {
            // The operands are full 32-bit values, while ByBits stops at bit 23, so RopPel must
            // also return the bits above the colour as zero.
            const ULONG p = random(), s = random(), d = random();
            ASSERT_EQ(RopPel(uint8_t(rop), p, s, d), ByBits(rop, p, s, d))
                << "rop " << rop << " p " << p << " s " << s << " d " << d;
        }
}

TEST(Rop, NamedOperations) {
    const ULONG p = 0x0F0FF0, s = 0x123456, d = 0x654321;
    struct Case {
        LONG rop;
        ULONG expected;
    } cases[] = {
        {ROP_SRCCOPY, s},
        {ROP_SRCPAINT, s | d},
        {ROP_SRCAND, s & d},
        {ROP_SRCINVERT, s ^ d},
        {ROP_SRCERASE, s & ~d & 0xFFFFFF},
        {ROP_NOTSRCCOPY, ~s & 0xFFFFFF},
        {ROP_NOTSRCERASE, ~(s | d) & 0xFFFFFF},
        {ROP_MERGECOPY, p & s},
        {ROP_MERGEPAINT, (~s | d) & 0xFFFFFF},
        {ROP_PATCOPY, p},
        {ROP_PATPAINT, (p | ~s | d) & 0xFFFFFF},
        {ROP_PATINVERT, p ^ d},
        {ROP_DSTINVERT, ~d & 0xFFFFFF},
        {ROP_ZERO, 0},
        {ROP_ONE, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(RopPel(uint8_t(c.rop), p, s, d), c.expected) << c.rop;
}

// An operand is used when changing it alone changes some result.
TEST(Rop, OperandsUsedAreThoseTheResultDependsOn) {
    for (unsigned rop = 0; rop < 256; ++rop) {
        bool pattern = false, source = false, destination = false;
        for (unsigned m = 0; m < 8; ++m) {
            const bool bit = rop >> m & 1;
            // Flipping bit 2 of the index changes the pattern operand alone, bit 1 the source and
            // bit 0 the destination. For 0xCC just the source flip changes the result.
            pattern |= bit != bool(rop >> (m ^ 4) & 1);
            source |= bit != bool(rop >> (m ^ 2) & 1);
            destination |= bit != bool(rop >> (m ^ 1) & 1);
        }
        EXPECT_EQ(tsr::gpi::RopUsesPattern(uint8_t(rop)), pattern) << rop;
        EXPECT_EQ(tsr::gpi::RopUsesSource(uint8_t(rop)), source) << rop;
        EXPECT_EQ(tsr::gpi::RopUsesDestination(uint8_t(rop)), destination) << rop;
    }
}

}  // namespace
