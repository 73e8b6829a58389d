// Packing values into message parameters and replies.
#include "support.h"

// Checks how the message parameter macros pack values into MPARAM and MRESULT and take them out
// again. Each test builds a parameter with one macro and reads it back with another, which pins
// down the order of halves and bytes, the zero extension of narrow values and the round trip of
// pointers.
TEST(MessageParameters, TwoShortsPutTheFirstInTheLowHalf) {
    MPARAM mp = MPFROM2SHORT(0x1234, 0xABCD);
    EXPECT_EQ(LONGFROMMP(mp), 0xABCD1234u);
    EXPECT_EQ(SHORT1FROMMP(mp), 0x1234);
    EXPECT_EQ(SHORT2FROMMP(mp), 0xABCD);
    // The half comes back unsigned, as 0xFFFE, and equals -2 only after the cast to SHORT.
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(MPFROM2SHORT(1, -2))), -2);
    MRESULT mr = MRFROM2SHORT(-1, 7);
    EXPECT_EQ(SHORT1FROMMR(mr), 0xFFFF);
    EXPECT_EQ(SHORT2FROMMR(mr), 7);
}

TEST(MessageParameters, NarrowValuesAreZeroExtended) {
    EXPECT_EQ(LONGFROMMP(MPFROMSHORT(-1)), 0xFFFFu);
    EXPECT_EQ(LONGFROMMP(MPFROMCHAR(-1)), 0xFFu);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(MPFROMLONG(-1)), uintptr_t{0xFFFFFFFFu})
        << "a 32-bit value fills only the low 32 bits";
    EXPECT_EQ(LONGFROMMR(MRFROMSHORT(-2)), 0xFFFEu);
    EXPECT_EQ(HWNDFROMMP(MPFROMHWND(0x80000001u)), 0x80000001u);
}

TEST(MessageParameters, CharactersAndPointersRoundTrip) {
    // The short fills the two low bytes, its own low byte first, so 0x0102 reads back as 0x02 and
    // then 0x01.
    MPARAM mp = MPFROMSH2CH(0x0102, 0x03, 0x04);
    EXPECT_EQ(CHAR1FROMMP(mp), 0x02);
    EXPECT_EQ(CHAR2FROMMP(mp), 0x01);
    EXPECT_EQ(CHAR3FROMMP(mp), 0x03);
    EXPECT_EQ(CHAR4FROMMP(mp), 0x04);
    int object = 0;
    EXPECT_EQ(PVOIDFROMMP(MPFROMP(&object)), &object);
    EXPECT_EQ(PVOIDFROMMR(MRFROMP(&object)), &object);
    EXPECT_EQ(MPVOID, nullptr);
}
