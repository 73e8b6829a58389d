// bString: sharing, the two forms, cat, comparison and substrings.  These run
// before InitNLS, so new strings carry no national options.
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises bString by looking at the pointer its conversion to const char* returns. Two equal
// Text() pointers under EXPECT_EQ mean two strings share one representation, while EXPECT_STREQ
// looks at the characters. Strings come in a plain form, made from a C string, whose BufferSize
// follows the length, and a buffer form, made with a capacity as second argument, whose BufferSize
// may exceed it; the parameterised suites run the same steps on both. Appending gives the changed
// string its own text, but case conversion writes into the shared one, so many tests keep a copy
// beside the string to see which of the two happened.
const char* Text(const bString& s) { return s; }

TEST(BString, EmptyStrings) {
    bString plain;
    bString null(nullptr);
    bString sized(nullptr, 0);
    for (const bString* s : {&plain, &null, &sized}) {
        EXPECT_STREQ("", Text(*s));
        EXPECT_EQ(0u, s->Length());
        EXPECT_EQ(1, s->IsBlank());
        EXPECT_EQ(0, s->GetOption(bStrNLS));
        EXPECT_EQ(0, s->GetOption(bStrDBCS));
    }
    // Without a text a capacity of 0 stays 0; with one, as in bString("abc", 0), room for one byte
    // more than the text is made.
    EXPECT_EQ(0u, sized.BufferSize());
}

TEST(BString, CopiesShareUntilCatChangesOne) {
    bString a("text");
    bString b(a);
    bString c;
    c = a;
    EXPECT_EQ(Text(a), Text(b));
    EXPECT_EQ(Text(a), Text(c));

    // The append must detach b first: a and c still point at the old text and have to keep reading
    // "text".
    b += "x";
    EXPECT_STREQ("text", Text(a));
    EXPECT_STREQ("textx", Text(b));
    EXPECT_EQ(Text(a), Text(c));

    c.SetToUpper();  // in place on the shared representation
    EXPECT_STREQ("TEXT", Text(a));
    EXPECT_STREQ("textx", Text(b));

    // Self-assignment has to leave the text at the same address, and a must remain a sharer of c's
    // representation.
    const char* before = Text(a);
    const bString& same = a;
    a = same;
    EXPECT_EQ(before, Text(a));
    EXPECT_STREQ("TEXT", Text(a));
    c.SetToUpper();
    EXPECT_EQ(Text(a), Text(c));  // still shared after the self-assignment
}

// The parameter picks the form under test: false for plain, true for buffer.
class BStringSharers : public ::testing::TestWithParam<bool> {
protected:
    // The original and 1022 copies: the count field is then full.
    void Fill(const bString& original) {
        // The original and 1022 copies make 1023 holders, the largest number ten bits can hold.
        for (int i = 0; i < 1022; ++i) copies.emplace_back(original);
    }
    std::vector<bString> copies;
};

TEST_P(BStringSharers, FullCountMakesAPrivateCopy) {
    bool buffer = GetParam();
    bString original = buffer ? bString("shared", 40) : bString("shared");
    // Reserving more than the 1022 copies keeps the vector from reallocating during Fill. A
    // reallocation that copied the strings would add holders for a moment and run into the full
    // count, and the address check below would fail.
    copies.reserve(1100);
    Fill(original);
    for (const bString& copy : copies) ASSERT_EQ(Text(original), Text(copy));

    // With the count full, neither the copy constructor nor assignment can add a holder, so both
    // must duplicate the text. The duplicate keeps length and buffer size: 6 and 40 in the buffer
    // form, 6 and 6 in the plain one.
    bString extra(original);
    bString assigned;
    assigned = original;
    EXPECT_NE(Text(original), Text(extra));
    EXPECT_NE(Text(original), Text(assigned));
    EXPECT_STREQ("shared", Text(extra));
    EXPECT_STREQ("shared", Text(assigned));
    EXPECT_EQ(original.BufferSize(), extra.BufferSize());
    EXPECT_EQ(original.Length(), extra.Length());

    // Upper-casing in place reaches the last of the 1022 sharers but not the private copy, which
    // proves that extra is really detached.
    original.SetToUpper();
    EXPECT_STREQ("SHARED", Text(copies.back()));
    EXPECT_STREQ("shared", Text(extra));

    // Releasing one sharer makes room again.
    copies.pop_back();
    // The original and 1021 copies hold 1022 places now, so this copy takes the 1023rd and shares
    // again.
    bString again(original);
    EXPECT_EQ(Text(original), Text(again));
}

INSTANTIATE_TEST_SUITE_P(BothForms, BStringSharers, ::testing::Bool());

TEST(BString, BufferFormGrowsInPlaceWhileItFits) {
    // Capacity 0 becomes 3 + 1 = 4. Adding "d" fills that exactly, so the text stays at its
    // address; adding "e" needs 5 and grows the buffer to just 5.
    bString s("abc", 0);
    EXPECT_EQ(3u, s.Length());
    EXPECT_EQ(4u, s.BufferSize());
    const char* before = Text(s);
    s += "d";
    EXPECT_EQ(before, Text(s));
    EXPECT_EQ(4u, s.Length());
    s += "e";
    EXPECT_STREQ("abcde", Text(s));
    EXPECT_EQ(5u, s.Length());
    EXPECT_EQ(5u, s.BufferSize());
}

TEST(BString, FixedCapacityTruncates) {
    bString s("abc", 5);
    s.SetOption(bStrFixedSize, 1);
    EXPECT_EQ(1, s.GetOption(bStrFixedSize));
    // Two of the five characters fit, 5 - 3 = 2, and the rest is dropped without growing. The next
    // append finds no room and changes nothing, and assigning a longer text is cut to the same 5.
    s += "defgh";
    EXPECT_STREQ("abcde", Text(s));
    EXPECT_EQ(5u, s.Length());
    s += "xyz";
    EXPECT_STREQ("abcde", Text(s));
    s = "123456789";
    EXPECT_STREQ("12345", Text(s));
    EXPECT_EQ(5u, s.BufferSize());

    // A shared fixed string keeps its capacity in the private copy.
    bString other(s);
    other.Set("ABCDEFGH", -1);
    EXPECT_STREQ("ABCDE", Text(other));
    EXPECT_EQ(5u, other.BufferSize());
    EXPECT_STREQ("12345", Text(s));
}

TEST(BString, BufferWrittenThroughItsText) {
    bString s(nullptr, 20);
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(20u, s.BufferSize());
    // Writing through the text pointer bypasses bString, so AdjustLength must follow to record the
    // new length. It suits a string with a single holder, as here, since sharers read the same
    // bytes.
    std::strcpy(const_cast<char*>(Text(s)), "hello");
    s.AdjustLength(5);
    EXPECT_EQ(5u, s.Length());
    s.AdjustLength(21);  // beyond the capacity: ignored
    EXPECT_EQ(5u, s.Length());
    s += " world";
    EXPECT_STREQ("hello world", Text(s));

    bString plain("hello");
    plain.AdjustLength(2);
    EXPECT_STREQ("he", Text(plain));
    // A plain string has no spare room behind its text, so a length above the current one is
    // ignored.
    plain.AdjustLength(10);
    EXPECT_STREQ("he", Text(plain));
}

TEST(BString, FromTextTakesExactlyTheLength) {
    const char text[] = "2026-12-22 and more";
    // The source has no NUL after the tenth byte, so the length alone decides where the copy ends.
    bString part = bString::FromText(text, 10);
    EXPECT_STREQ("2026-12-22", Text(part));
    EXPECT_EQ(10u, part.Length());
    EXPECT_EQ(10u, part.BufferSize());  // the plain form, as from a C string
    // The string owns its bytes and doesn't point into the caller's array.
    EXPECT_NE(static_cast<const void*>(text), static_cast<const void*>(Text(part)));
    bString copy(part);
    copy += "!";
    EXPECT_STREQ("2026-12-22", Text(part));

    bString empty = bString::FromText(nullptr, 0);
    EXPECT_STREQ("", Text(empty));
    EXPECT_EQ(1, empty.IsBlank());
}

TEST(BString, SetTakesACountAsStrncpy) {
    bString s("old");
    s.Set("abcdef", 3);
    EXPECT_STREQ("abc", Text(s));
    s.Set("xy", 6);  // shorter source: NUL bytes fill the count
    EXPECT_STREQ("xy", Text(s));
    EXPECT_EQ(2u, s.Length());
    s.Set(nullptr, -1);
    EXPECT_STREQ("", Text(s));

    bString self("abcdef");
    self = Text(self) + 2;  // the source lies in the replaced text
    EXPECT_STREQ("cdef", Text(self));
    bString buffer("abcdef", 10);
    // The source starts two bytes into the buffer being rewritten, so source and target overlap
    // and the text must not be cleared before it is read.
    buffer.Set(Text(buffer) + 2, -1);
    EXPECT_STREQ("cdef", Text(buffer));
    EXPECT_EQ(4u, buffer.Length());
}

TEST(BString, AppendingItself) {
    bString plain("ab");
    plain += plain;
    EXPECT_STREQ("abab", Text(plain));
    bString buffer("ab", 3);
    buffer += buffer;  // grows: the source is the old text
    EXPECT_STREQ("abab", Text(buffer));
    bString roomy("ab", 10);
    // The first appended character lands on the NUL that ended the source. A copy that ran until
    // it met a NUL would never find one, so the length has to be fixed beforehand.
    roomy += roomy;  // in place
    EXPECT_STREQ("abab", Text(roomy));
}

TEST(BString, PlusLeavesTheLeftOperand) {
    bString left("ab");
    bString sum = left + "cd";
    EXPECT_STREQ("ab", Text(left));
    EXPECT_STREQ("abcd", Text(sum));
    EXPECT_STREQ("abab", Text(left + left));

    bString buffer("ab", 8);
    bString longer = buffer + "cdefghijk";
    EXPECT_STREQ("abcdefghijk", Text(longer));
    // The sum needs 2 + 9 = 11 bytes, more than the left operand's 8, and grows to exactly that; a
    // sum that fits, such as "abc", keeps 8.
    EXPECT_EQ(11u, longer.BufferSize());
    EXPECT_EQ(8u, (buffer + "c").BufferSize());

    buffer.SetOption(bStrFixedSize, 1);
    // The sum takes over the fixed-size option as well as the capacity, so it is cut at 8
    // characters, while the left operand stays "ab".
    bString capped = buffer + "cdefghijk";
    EXPECT_STREQ("abcdefgh", Text(capped));
    EXPECT_EQ(8u, capped.Length());
    EXPECT_EQ(1, capped.GetOption(bStrFixedSize));
    EXPECT_STREQ("ab", Text(buffer));
}

TEST(BString, Indexing) {
    bString s("hello");
    EXPECT_EQ('e', s[1].First());
    // Second() is the byte after the indexed one, which at the last character is the terminating
    // NUL. Indexes outside the text, -1 and 5 here, give a zero character.
    EXPECT_EQ('l', s[1].Second());
    EXPECT_EQ('o', s[4].First());
    EXPECT_EQ(0, s[4].Second());
    EXPECT_EQ(0, s[-1].First());
    EXPECT_EQ(0, s[5].First());
    EXPECT_EQ(5u, s.CharCount());
    // Turning the option on by hand doesn't change how these plain letters are counted or indexed.
    s.SetOption(bStrDBCS, 1);
    EXPECT_EQ(5u, s.CharCount());
    EXPECT_EQ('l', s[3].First());
    EXPECT_EQ(0, s[5].First());
}

// n limits how many characters are compared: -1 takes the whole strings and 0 compares nothing, so
// any pair is equal.
struct CompareCase {
    const char* left;
    const char* right;
    short n;
    short compare;
    short icompare;  // sign only
};

TEST(BString, CompareAndICompare) {
    // "\xE9" must come after "e", which shows that bytes compare as unsigned. A count of 5 on
    // "abc" and "ab" still stops at the end of the shorter string.
    const CompareCase cases[] = {
        {"abc", "abd", -1, -1, -1}, {"abc", "abd", 2, 0, 0},   {"abc", "xyz", 0, 0, 0},
        {"abc", "abc", -1, 0, 0},   {"Abc", "aBC", -1, -1, 0}, {"\xE9", "e", -1, 1, 1},
        {"ab", "abc", -1, -1, -1},  {"abc", "ab", 5, 1, 1},    {"", "", -1, 0, 0},
    };
    for (const auto& c : cases) {
        bString s(c.left);
        EXPECT_EQ(c.compare, s.Compare(c.right, c.n)) << c.left << " / " << c.right << " / " << c.n;
        // The size of ICompare's result isn't fixed, so it is reduced to -1, 0 or 1; Compare is
        // held to the exact value.
        short icompare = s.ICompare(c.right, c.n);
        EXPECT_EQ(c.icompare, (icompare > 0) - (icompare < 0)) << c.left << " / " << c.right;
    }
}

TEST(BString, RelationalOperatorsFollowIgnoreCase) {
    bString s("Abc");
    EXPECT_FALSE(s == "aBC");
    EXPECT_TRUE(s != "aBC");
    EXPECT_TRUE(s < "abc");
    // Setting the option on the left operand is enough: the bString on the right below has it
    // unset and still compares equal.
    s.SetOption(bStrIgnoreCase, 1);
    EXPECT_TRUE(s == "aBC");
    EXPECT_TRUE(s == bString("ABC"));
    EXPECT_TRUE(s <= "abc");
    EXPECT_TRUE(s >= "ABC");
    EXPECT_TRUE(s < "abd");
    EXPECT_TRUE(s > bString("ABB"));
    s.SetOption(bStrIgnoreCase, 0);
    EXPECT_EQ(0, s.GetOption(bStrIgnoreCase));
    EXPECT_FALSE(s == "aBC");
}

TEST(BString, CompareFunctions) {
    bString a("Abc");
    bString b("abc");
    // These take the addresses of bString objects, as qsort passes its elements, and not the
    // texts.
    EXPECT_EQ(-1, cmp_BSTRING(&a, &b));
    EXPECT_EQ(1, cmp_BSTRING(&b, &a));
    EXPECT_EQ(0, cmpi_BSTRING(&a, &b));
}

struct SubCase {
    unsigned long pos;
    unsigned long n;
    const char* result;
};

TEST(BString, SubStrings) {
    bString s("hello");
    // A count past the end is clipped, so {2, 100} gives the remaining "llo"; a position at or
    // past the end, 5 or 9, gives an empty string.
    const SubCase cases[] = {
        {2, 100, "llo"}, {5, 1, ""}, {1, 0, ""},         {0, 5, "hello"},
        {1, 3, "ell"},   {9, 1, ""}, {0, ~0ul, "hello"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.result, Text(s.GetSubString(c.pos, c.n))) << c.pos << "," << c.n;
    // The pointer overload turns an address inside the text into a position, here 2, and -1 takes
    // the rest. A null or foreign pointer gives an empty string.
    EXPECT_STREQ("llo", Text(s.GetSubString(Text(s) + 2, -1)));
    EXPECT_STREQ("", Text(s.GetSubString("elsewhere", -1)));
    EXPECT_STREQ("", Text(s.GetSubString(nullptr, 3)));
    EXPECT_EQ(0, s.GetSubString(1, 2).GetOption(bStrDBCS));
}

struct ReplaceCase {
    unsigned long pos;
    const char* with;
    long n;
    const char* result;
};

TEST(BString, ReplaceSubString) {
    // Characters are overwritten, not inserted: "XY" at 1 replaces "el". Text may run past the old
    // end, so "XYZ" at 3 gives six characters, but a position at the end, 5, does nothing. With n
    // = 3 and the source "X", the filling NUL ends the text at "hX".
    const ReplaceCase cases[] = {
        {1, "XY", -1, "hXYlo"},  {3, "XYZ", -1, "helXYZ"}, {5, "X", -1, "hello"},
        {0, "", -1, "hello"},    {1, "XYZ", 2, "hXYlo"},   {1, "X", 3, "hX"},
        {4, "XY", -1, "hellXY"},
    };
    for (bool buffer : {false, true}) {
        for (const auto& c : cases) {
            // Capacity 6 just holds the longest results. The copy made next shares the text, so
            // each replacement has to detach s before writing.
            bString s = buffer ? bString("hello", 6) : bString("hello");
            bString other(s);
            s.ReplaceSubString(c.pos, c.with, c.n);
            EXPECT_STREQ(c.result, Text(s))
                << c.pos << " " << c.with << " " << c.n << " buffer " << buffer;
            EXPECT_STREQ("hello", Text(other));
        }
    }
    bString s("hello");
    s.ReplaceSubString(const_cast<char*>(Text(s)) + 1, "a", -1);
    EXPECT_STREQ("hallo", Text(s));
    s.ReplaceSubString(const_cast<char*>("elsewhere"), "x", -1);
    EXPECT_STREQ("hallo", Text(s));
}

TEST(BString, ReplaceWithItsOwnText) {
    bString s("hello");
    s.ReplaceSubString(3, Text(s) + 1, -1);  // "ello" from position 3: cut, then append
    EXPECT_STREQ("helello", Text(s));
    bString t("abcdef");
    // Two bytes, "cd", are taken from position 2 and written over "ab"; the tail "cdef" stays.
    t.ReplaceSubString(0, Text(t) + 2, 2);
    EXPECT_STREQ("cdcdef", Text(t));
}

TEST(BString, CopyTo) {
    bString s("hello");
    char out[8];
    std::memset(out, '#', sizeof out);
    // With the last argument 1 the count includes the NUL, so 4 gives "hel" and a terminator; with
    // 0 it gives four characters and no terminator. The '#' filling shows which bytes were left
    // alone.
    EXPECT_EQ(out, s.CopyTo(out, 4, 1));
    EXPECT_EQ(0, std::memcmp(out, "hel\0####", 8));
    std::memset(out, '#', sizeof out);
    s.CopyTo(out, 4, 0);
    EXPECT_EQ(0, std::memcmp(out, "hell####", 8));
    // A count beyond the text pads with NUL bytes up to 7 and leaves the eighth byte untouched; -1
    // below copies the text and one NUL.
    s.CopyTo(out, 7, 0);
    EXPECT_EQ(0, std::memcmp(out, "hello\0\0#", 8));
    std::memset(out, '#', sizeof out);
    s.CopyTo(out, -1, 0);
    EXPECT_EQ(0, std::memcmp(out, "hello\0##", 8));
    std::memset(out, '#', sizeof out);
    // A count of 0 writes nothing, not even the terminator.
    s.CopyTo(out, 0, 1);
    EXPECT_EQ('#', out[0]);
}

TEST(BString, CaseConversionWithoutNationalRules) {
    bString s("abc\xE9xyz");
    s.SetToUpper();
    // Before InitNLS just the ASCII letters change; the byte 0xE9 passes through both conversions.
    EXPECT_STREQ("ABC\xE9XYZ", Text(s));
    s.SetToLower();
    EXPECT_STREQ("abc\xE9xyz", Text(s));
}

TEST(BString, OptionsPassToStringsMadeByCat) {
    bString s("abc");
    s.SetOption(bStrIgnoreCase, 1);
    s += "def";
    EXPECT_EQ(1, s.GetOption(bStrIgnoreCase));
    bString sum = s + "x";
    EXPECT_EQ(1, sum.GetOption(bStrIgnoreCase));
    s.Set("q", -1);
    EXPECT_EQ(1, s.GetOption(bStrIgnoreCase));
}

// Long runs of appends of pieces of every length from 1 to 37 bytes cross
// many growth steps; after each one the text, its length and its buffer
// size are those of the same appends to a std::string, and a copy taken
// before stays as it was.
class BStringAppendRuns : public ::testing::TestWithParam<bool> {};

TEST_P(BStringAppendRuns, TextAndSizesFollowEveryAppend) {
    const bool buffer = GetParam();
    bString s = buffer ? bString("ab", 0) : bString("ab");
    std::string expected = "ab";
    // The start value is the length of "ab" plus one, the room a capacity of 0 gives.
    size_t capacity = 3;  // the buffer form's: it grows to each longer text
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
    for (int i = 0; i < 600; ++i) {
        const std::string piece = source.substr(0, 1 + i % 37);
        // This copy shares the text when the append comes, so the append must leave the old
        // characters and length to it.
        bString before(s);
        const std::string beforeText = expected;
        if (i % 50 == 0) {
            s += s;  // the source is the text that grows
            expected += expected;
        } else {
            s += piece.c_str();
            expected += piece;
        }
        capacity = std::max(capacity, expected.size());
        // The std::string on one side makes this compare characters and not addresses.
        ASSERT_EQ(expected, Text(s)) << "append " << i;
        ASSERT_EQ(expected.size(), s.Length()) << "append " << i;
        ASSERT_EQ(buffer ? capacity : expected.size(), s.BufferSize()) << "append " << i;
        ASSERT_EQ(beforeText, Text(before)) << "append " << i;
        ASSERT_EQ(beforeText.size(), before.Length()) << "append " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, BStringAppendRuns, ::testing::Bool());

TEST(BString, AGrownPlainTextStillAnswersAsThePlainForm) {
    bString s;
    for (int i = 0; i < 20; ++i) s += "abcde";
    ASSERT_EQ(100u, s.Length());
    s.AdjustLength(200);  // the plain form is only cut
    EXPECT_EQ(100u, s.Length());
    s.AdjustLength(10);
    EXPECT_STREQ("abcdeabcde", Text(s));
    // In the plain form the buffer size reported is the length after the cut, whatever room the
    // earlier appends needed.
    EXPECT_EQ(10u, s.BufferSize());
    s += "xy";
    EXPECT_STREQ("abcdeabcdexy", Text(s));
    s.ReplaceSubString(3, "Q\0\0\0", 4);  // a shorter source ends the text
    EXPECT_STREQ("abcQ", Text(s));
    EXPECT_EQ(4u, s.Length());
    s += "z";
    EXPECT_STREQ("abcQz", Text(s));
    s.SetOption(bStrFixedSize, 1);  // no meaning for the plain form
    s += "0123456789";
    EXPECT_STREQ("abcQz0123456789", Text(s));
    s = "new";
    EXPECT_STREQ("new", Text(s));
    EXPECT_EQ(3u, s.Length());
}

TEST(BString, AFixedBufferStopsAtItsCapacityAcrossManyAppends) {
    bString s("ab", 40);
    s.SetOption(bStrFixedSize, 1);
    for (int i = 0; i < 100; ++i) s += "xyz";
    EXPECT_EQ(40u, s.Length());
    EXPECT_EQ(40u, s.BufferSize());
    std::string expected = "ab";
    while (expected.size() < 40) expected += "xyz";
    // "ab" and twelve pieces make 38 characters, so the thirteenth is cut to "xy". The loop
    // overshoots to 41 and loses one character here.
    expected.resize(40);
    EXPECT_EQ(expected, Text(s));
}

}  // namespace
