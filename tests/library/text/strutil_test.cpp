// String utilities: in-place editing, searching, classes and tokens.
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs an in-place routine on a copy of the text in a roomy buffer.
std::string Edited(const char* text, char* (*routine)(char*)) {
    // The length plus one takes in the terminating zero, so the filler added below lies behind the
    // end of the text, where a routine that runs too far meets '#' and not another zero.
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    buffer.resize(buffer.size() + 16, '#');
    // The routine has to answer the start of the buffer, so text stripped at the front must be
    // moved down and not merely pointed into.
    EXPECT_EQ(buffer.data(), routine(buffer.data()));
    return buffer.data();
}

// One input with the text expected from each routine: strstrip cuts white space in front,
// strestrip cuts it behind, and strzstrip cuts zeros behind a decimal point. For "10.500" only the
// last gives something new, "10.5". "10.000" loses the point as well and becomes "10", while
// "1000" has no point and keeps its zeros.
struct StripCase {
    const char* text;
    const char* stripped;
    const char* estripped;
    const char* zstripped;
};

TEST(StrUtil, StripRoutines) {
    const StripCase cases[] = {
        {"", "", "", ""},
        {"  \t\r\nab c \n ", "ab c \n ", "  \t\r\nab c", "  \t\r\nab c \n "},
        {" \v\f", "", "", " \v\f"},
        {"10.500", "10.500", "10.500", "10.5"},
        {"10.000", "10.000", "10.000", "10"},
        {"0.000", "0.000", "0.000", "0"},
        {".000", ".000", ".000", ""},
        {"1000", "1000", "1000", "1000"},
        {"100", "100", "100", "100"},
        {"1.0.20", "1.0.20", "1.0.20", "1.0.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stripped, Edited(c.text, strstrip)) << '"' << c.text << '"';
        EXPECT_EQ(c.estripped, Edited(c.text, strestrip)) << '"' << c.text << '"';
        EXPECT_EQ(c.zstripped, Edited(c.text, strzstrip)) << '"' << c.text << '"';
    }
}

TEST(StrUtil, BlankAndClasses) {
    EXPECT_EQ(1, strblank(""));
    EXPECT_EQ(1, strblank(" \t\r\n"));
    EXPECT_EQ(0, strblank(" x "));
    EXPECT_EQ(0, strblank("\xA0"));  // bytes above 127 are in no class

    // An empty text belongs to no class, even with every bit of the mask set, so strval does not
    // answer 1 merely because no character fails.
    EXPECT_EQ(0, strval("", 0xFF));
    EXPECT_EQ(0, strisc("", 0xFF));
    EXPECT_EQ(1, strval("123", strDigit));
    EXPECT_EQ(0, strval("12a4", strDigit));
    EXPECT_EQ(1, strisc("12a4", strDigit));
    EXPECT_EQ(1, strval("12aF", strDigit | strHexDigit));
    EXPECT_EQ(1, strval("Ab", strUpper | strLower));
    EXPECT_EQ(1, strval(" ", strBlank));
    EXPECT_EQ(0, strval("\t", strBlank));
    EXPECT_EQ(1, strval("\t\x7f", strControl));
    EXPECT_EQ(1, strval("!/:@[`{~", strPunct));
    // Only 'a' and the final \x62, which is 'b', count. The 'b' is written as an escape because a
    // plain b after \xFF would be read as one more hex digit.
    EXPECT_EQ(2, strisc("a\xE9\xFF\x62", strLower));
    EXPECT_EQ(1, strval("123", 0x102));  // only the low eight bits of the mask count
}

TEST(StrUtil, InsertDeleteAndPad) {
    char text[32] = "world";
    // strins answers the place just behind the inserted text: six characters go in, so the result
    // is text + 6, where "world" now starts.
    char* end = strins(text, "hello ");
    EXPECT_STREQ("hello world", text);
    EXPECT_EQ(text + 6, end);

    EXPECT_STREQ("lo world", strdel(text, 3));
    EXPECT_STREQ("lo world", strdel(text, 0));
    EXPECT_STREQ("", strdel(text, 100));

    char padded[16] = "ab";
    EXPECT_EQ(padded + 5, strpad(padded, 5));
    EXPECT_STREQ("ab   ", padded);
    // The text is already five characters long, so padding to 3 neither cuts it nor moves the
    // answered end.
    EXPECT_EQ(padded + 5, strpad(padded, 3));
    EXPECT_STREQ("ab   ", padded);

    char filled[8] = "abcdefg";
    EXPECT_EQ(filled, strsetn(filled, '*', 3));
    // The fill count also sets the new length: three stars are followed by a terminator and "defg"
    // is gone. A count of 0 therefore empties the text.
    EXPECT_STREQ("***", filled);
    EXPECT_STREQ("", strsetn(filled, '*', 0));
}

TEST(StrUtil, CopyRoutines) {
    char dst[16] = "keep";
    // An empty source yields an empty string but leaves the destination as it was, so the answer
    // here cannot be dst itself.
    EXPECT_STREQ("", strnccp(dst, "", 5));
    EXPECT_STREQ("keep", dst);
    EXPECT_EQ(dst, strnccp(dst, "ab", 3));
    EXPECT_STREQ("ab", dst);

    char out[16];
    char* end = strccpy(out, "key=value", '=');
    EXPECT_STREQ("key", out);
    // The answer points at the terminator of the copy, behind "key", and not into the source.
    EXPECT_EQ(out + 3, end);
    end = strccpy(out, "novalue", '=');
    EXPECT_STREQ("novalue", out);
    EXPECT_EQ(out + 7, end);

    end = strcpytok(out, "name, rest", ", ");
    EXPECT_STREQ("name", out);
    EXPECT_EQ(out + 4, end);
    end = strcpytok(out, "", ",");
    EXPECT_STREQ("", out);
    EXPECT_EQ(out, end);
}

TEST(StrUtil, RemoveCharacterOfAnyLength) {
    char text[] = "a,b,,c,";
    EXPECT_STREQ("abc", strcstrp(text, ','));
    // Beyond 32,767 bytes every position still counts.
    std::string big(100000, 'x');
    // Positions 0, 3, 6 up to 99,999 become '-', which is 33,334 removals and leaves 66,666
    // characters.
    for (size_t i = 0; i < big.size(); i += 3) big[i] = '-';
    std::string expected;
    for (char c : big)
        if (c != '-') expected += c;
    EXPECT_EQ(expected, strcstrp(big.data(), '-'));
}

TEST(StrUtil, Searching) {
    const char* list[] = {"alpha", "beta", "gamma", "beta"};
    // "beta" stands at 1 and 3, and the first match wins. The last argument bounds the search, so
    // "gamma" at index 2 is not found among two entries.
    EXPECT_EQ(1, strlist(list, "beta", 4));
    EXPECT_EQ(-1, strlist(list, "gamma", 2));
    EXPECT_EQ(-1, strlist(list, "delta", 4));

    EXPECT_EQ(3, strcnt("a,b,c,", ','));
    EXPECT_EQ(0, strcnt("", ','));
    EXPECT_EQ(2, stridx("ab\xE9", '\xE9'));
    EXPECT_EQ(-1, stridx("abc", 'x'));
    // The earliest place in the text decides, not the order of the set: 'b' at 1 comes before 'c'
    // at 2, though the set names 'c' first.
    EXPECT_EQ(1, stridxs("abc", "xcb"));
    EXPECT_EQ(-1, stridxs("abc", "xyz"));

    char commas[] = "a,b,c";
    // Occurrences count from 1, so 0 finds nothing, just like a number beyond the two commas
    // present.
    EXPECT_EQ(commas + 3, strchrn(commas, ',', 2));
    EXPECT_EQ(commas + 1, strchrn(commas, ',', 1));
    EXPECT_EQ(nullptr, strchrn(commas, ',', 0));
    EXPECT_EQ(nullptr, strchrn(commas, ',', 3));

    char text[] = "abc";
    // strend answers the last character and not the terminator; an empty text has none and answers
    // its own start.
    EXPECT_EQ(text + 2, strend(text));
    char empty[] = "";
    EXPECT_EQ(empty, strend(empty));

    EXPECT_STREQ("lo world", __strstr("hello world", "lo"));
    EXPECT_EQ(nullptr, __strstr("hello", "xyz"));
}

TEST(StrUtil, TokensWithAMovableCursor) {
    char text[] = "  a  b ";
    char* cursor = text;
    EXPECT_STREQ("a", strtoken(&cursor, " "));
    EXPECT_STREQ("b", strtoken(&cursor, " "));
    EXPECT_EQ(nullptr, strtoken(&cursor, " "));
    // The cursor stops on the terminator, seven characters in, so that asking again keeps
    // answering null.
    EXPECT_EQ(text + 7, cursor);
    EXPECT_EQ(nullptr, strtoken(&cursor, " "));

    char last[] = "x,y";
    cursor = last;
    EXPECT_STREQ("x", strtoken(&cursor, ","));
    EXPECT_STREQ("y", strtoken(&cursor, ","));
    EXPECT_EQ(last + 3, cursor);
    EXPECT_EQ(nullptr, strtoken(&cursor, ","));
}

}  // namespace
