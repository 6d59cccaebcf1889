// CString: the exact edges the modules depend on, deep copies, and the
// results that must never share storage or be cut short.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Platform/CString.h"

namespace {

// One named extraction with its expected text; the loop below feeds each case the same "abc", and
// the name tags any failed expectation.
struct PieceCase {
    const char* name;
    std::function<CString(const CString&)> take;
    const char* expected;
};

TEST(CStringTest, PiecesFollowTheirExactEdges)
{
    const CString abc("abc");
    // Left clips a count past the end, so Left(10) gives all three characters. Mid does not clip:
    // Mid(1, 5) asks for five characters where only two remain and is expected to give "".
    // Right(3) of a three-character string is also expected to be empty.
    const PieceCase cases[] = {
        {"Right of the whole length is empty", [](const CString& s) { return s.Right(3); }, ""},
        {"Right inside", [](const CString& s) { return s.Right(2); }, "bc"},
        {"Right of 0", [](const CString& s) { return s.Right(0); }, ""},
        {"Left of the whole length", [](const CString& s) { return s.Left(3); }, "abc"},
        {"Left past the end", [](const CString& s) { return s.Left(10); }, "abc"},
        {"Left inside", [](const CString& s) { return s.Left(1); }, "a"},
        {"Mid of everything", [](const CString& s) { return s.Mid(0, 3); }, "abc"},
        {"Mid reaching past the end is empty", [](const CString& s) { return s.Mid(1, 5); }, ""},
        {"Mid inside", [](const CString& s) { return s.Mid(1, 1); }, "b"},
        {"Mid at the end", [](const CString& s) { return s.Mid(3, 0); }, ""},
    };
    for (const auto& c : cases) {
        const CString piece = c.take(abc);
        EXPECT_STREQ(piece, c.expected) << c.name;
        // Checking the length as well as the bytes catches a piece whose stored count disagrees
        // with its text. For "bc" both must be 2.
        EXPECT_EQ(piece.GetLength(), static_cast<int>(std::strlen(c.expected))) << c.name;
    }
    // None of the pieces may alter the string they were taken from.
    EXPECT_STREQ(abc, "abc");
}

TEST(CStringTest, SearchesAnswerAbsoluteIndexes)
{
    // Each case pairs a text with one search, since the searches differ in argument types (char, C
    // text, CString, with or without a start).
    struct Case {
        const char* text;
        std::function<int(const CString&)> search;
        int expected;
    } cases[] = {
        {"/abc", [](const CString& s) { return s.ReverseFind('/'); }, 0},
        {"a/b/c", [](const CString& s) { return s.ReverseFind('/'); }, 3},
        {"abc", [](const CString& s) { return s.ReverseFind('/'); }, -1},
        {"abc", [](const CString& s) { return s.Find(""); }, 0},
        {"abcabc", [](const CString& s) { return s.Find("ca"); }, 2},
        {"abc", [](const CString& s) { return s.Find("x"); }, -1},
        {"abc", [](const CString& s) { return s.Find(CString("c"), 5); }, -1},
        {"abc", [](const CString& s) { return s.Find(CString(""), 5); }, 5},
        {"abc", [](const CString& s) { return s.Find(CString("c"), 3); }, -1},
        {"abcb", [](const CString& s) { return s.Find('b', 2); }, 3},
        {"abcb", [](const CString& s) { return s.Find('b', 0); }, 1},
        {"abcb", [](const CString& s) { return s.Find(CString("a"), 1); }, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.search(CString(c.text)), c.expected) << c.text;
}

TEST(CStringTest, AStringWithoutTextActsAsTheEmptyText)
{
    // A default string and an emptied one point at the shared CString::m_pStrNull rather than at
    // storage of their own. Searching it behaves as for "". A Mid that comes out empty returns
    // that same pointer.
    const CString never;
    EXPECT_EQ(static_cast<const char*>(never), CString::m_pStrNull);
    EXPECT_TRUE(never == "");
    EXPECT_EQ(never.Find("a"), -1);
    EXPECT_EQ(never.Find(""), 0);
    EXPECT_TRUE(never.IsEmpty());

    CString emptied("abc");
    emptied.Empty();
    EXPECT_EQ(static_cast<const char*>(emptied), CString::m_pStrNull);
    EXPECT_EQ(static_cast<const char*>(CString("abc").Mid(1, 5)), CString::m_pStrNull);

    // Changing the case of a string with no text must leave it empty and must not need storage.
    CString lowered;
    lowered.MakeLower();
    lowered.MakeUpper();
    EXPECT_TRUE(lowered.IsEmpty());
}

TEST(CStringTest, TheByteZeroIsAOneCharacterString)
{
    // Assigning the byte '\0' makes a one-character string. Its length is 1, yet read as C text it
    // is "".
    CString zero;
    zero = '\0';
    EXPECT_EQ(zero.GetLength(), 1);
    EXPECT_STREQ(zero, "");
    EXPECT_EQ(zero.GetAt(0), 0);
    // -1 cast to unsigned is the largest unsigned value. GetAt answers 0 for it, as it does for
    // index 3, one past "abc".
    EXPECT_EQ(CString("abc").GetAt(static_cast<unsigned int>(-1)), 0);
    EXPECT_EQ(CString("abc").GetAt(2), 'c');
    EXPECT_EQ(CString("abc").GetAt(3), 0);
}

TEST(CStringTest, EditsInPlaceReturnTheNewLength)
{
    struct Case {
        const char* name;
        // The edit returns the new length as a long, and the string's text is checked after it.
        std::function<long(CString&)> edit;
        long returned;
        const char* expected;
    } cases[] = {
        {"Delete past the end cuts at pos", [](CString& s) { return s.Delete(1, 100); }, 1, "a"},
        {"Delete from past the end changes nothing", [](CString& s) { return s.Delete(5, 1); }, 3, "abc"},
        {"Delete inside", [](CString& s) { return s.Delete(1, 1); }, 2, "ac"},
        {"Delete at 0", [](CString& s) { return s.Delete(0, 2); }, 1, "c"},
        {"Insert past the end appends", [](CString& s) { return s.Insert(10, "d"); }, 4, "abcd"},
        {"Insert at 0", [](CString& s) { return s.Insert(0, "xy"); }, 5, "xyabc"},
        {"Insert inside", [](CString& s) { return s.Insert(1, "-"); }, 4, "a-bc"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh "abc", so no edit sees an earlier one's result.
        CString text("abc");
        EXPECT_EQ(c.edit(text), c.returned) << c.name;
        EXPECT_STREQ(text, c.expected) << c.name;
    }
}

TEST(CStringTest, TrimmingRemovesSpacesOnly)
{
    // Only spaces are trimmed: a leading tab stays. A string of only spaces trims to empty.
    CString tabbed("\tx ");
    tabbed.TrimLeft();
    EXPECT_STREQ(tabbed, "\tx ");
    CString padded("  x  ");
    padded.TrimRight();
    EXPECT_STREQ(padded, "  x");
    padded.TrimLeft();
    EXPECT_STREQ(padded, "x");
    CString spaces("   ");
    spaces.TrimLeft();
    EXPECT_TRUE(spaces.IsEmpty());
}

TEST(CStringTest, ComparisonsCarryTheLibrarySign)
{
    const char* pairs[][2] = {{"abc", "abd"}, {"abd", "abc"}, {"abc", "abc"}, {"ab", "abc"}, {"", "a"}, {"z", "A"}};
    for (const auto& pair : pairs) {
        const int expected = std::strcmp(pair[0], pair[1]);
        const int actual = CString(pair[0]).Compare(pair[1]);
        // Only the sign must agree with strcmp, so both results are reduced to -1, 0 or 1 by (v >
        // 0) - (v < 0). For "z" vs "A" both must be positive.
        EXPECT_EQ((actual > 0) - (actual < 0), (expected > 0) - (expected < 0)) << pair[0] << " vs " << pair[1];
    }
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    EXPECT_LT(CString("ABC").CompareNoCase("abd"), 0);
    EXPECT_TRUE(CString("abc") == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    CString upper("MiXeD 1");
    upper.MakeUpper();
    EXPECT_STREQ(upper, "MIXED 1");
}

TEST(CStringTest, AppendingToItselfDoublesTheText)
{
    CString text("ab");
    // The argument is the string's own text, which the append replaces while reading it.
    text += text;
    EXPECT_STREQ(text, "abab");
    // The pointer is offset 2 into "abab", giving its "ab" tail from inside the string's own
    // storage. The result is "ababab", length 6.
    text += static_cast<const char*>(text) + 2;
    EXPECT_STREQ(text, "ababab");
    EXPECT_EQ(text.GetLength(), 6);
}

TEST(CStringTest, CopiesNeverShareTheirText)
{
    CString original("shared?");
    CString copy(original);
    CString assigned;
    assigned = original;
    // Copy construction and assignment each get their own block, so editing one cannot show in
    // another.
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(original));
    EXPECT_NE(static_cast<const char*>(assigned), static_cast<const char*>(original));
    copy.MakeUpper();
    assigned += "!";
    EXPECT_STREQ(original, "shared?");
    EXPECT_STREQ(copy, "SHARED?");
    EXPECT_STREQ(assigned, "shared?!");
    // Self-assignment must keep the text.
    original = original;
    EXPECT_STREQ(original, "shared?");
}

TEST(CStringTest, DirectWritingKeepsOrDiscardsTheBlock)
{
    CString fresh("abc");
    // A request for 100 bytes leaves "abc" reporting length 0 until ReleaseBuffer(-1) recounts the
    // written text with strlen, giving 3.
    char* block = fresh.GetBuffer(100);
    EXPECT_EQ(fresh.GetLength(), 0);
    std::strcpy(block, "xyz");
    fresh.ReleaseBuffer(-1);
    EXPECT_STREQ(fresh, "xyz");
    EXPECT_EQ(fresh.GetLength(), 3);

    CString kept("abc");
    // A request of 2 bytes, smaller than the text, keeps "abc". ReleaseBuffer(1) then cuts it to
    // one character.
    kept.GetBuffer(2);
    EXPECT_STREQ(kept, "abc");
    kept.ReleaseBuffer(1);
    EXPECT_STREQ(kept, "a");

    CString unchanged("abc");
    // Releasing without a GetBuffer, with a count past the text, changes neither text nor length.
    unchanged.ReleaseBuffer(9);
    EXPECT_STREQ(unchanged, "abc");
    EXPECT_EQ(unchanged.GetLength(), 3);
}

TEST(CStringTest, FormattingIsCompleteAtAnyLength)
{
    // 511, 512 and 513 straddle the 512-character size of a formatted string's block. 5000 and
    // 100000 need several growths. 0 must replace the previous text with nothing.
    for (const int length : {0, 1, 511, 512, 513, 5000, 100000}) {
        CString text("previous text");
        const std::string expected(static_cast<size_t>(length), 'q');
        text.Format("%s", expected.c_str());
        EXPECT_EQ(text.GetLength(), length);
        EXPECT_EQ(std::string(static_cast<const char*>(text)), expected);
    }

    // The string's own text may be among the arguments, also when the
    // result outgrows the block.
    CString grows("ab");
    for (int i = 0; i < 10; ++i)
        grows.Format("%s%s(%s)", static_cast<const char*>(grows), static_cast<const char*>(grows), "x");
    // Each round maps a length L to 2L + 3. From 2, ten rounds give 1024 × (2 + 3) − 3 = 5117,
    // written here as 2 × 1024 + 3 × 1023.
    EXPECT_EQ(grows.GetLength(), 2 * 1024 + 3 * 1023);
    // Round one gives "abab(x)". Every later round starts with the previous text, so the first six
    // characters stay "abab(x".
    EXPECT_EQ(std::string(static_cast<const char*>(grows)).substr(0, 6), "abab(x");

    // A formatted string holds a block of 513 bytes: GetBuffer(512) keeps its text.
    CString small;
    small.Format("%d-%s", 42, "x");
    EXPECT_STREQ(small, "42-x");
    // 512 characters plus the terminator fit the formatted block of 513 bytes, so "42-x" must
    // survive.
    small.GetBuffer(512);
    EXPECT_STREQ(small, "42-x");
}

TEST(CStringTest, EveryConcatenationIsItsOwnString)
{
    const CString x("1");
    const CString y("2");
    // Both temporaries live until the end of the full expression. "a1" and "b2" must differ, which
    // fails if the two results shared one storage.
    EXPECT_FALSE(("a" + x) == ("b" + y));
    // Binding a temporary to a const reference extends its life to the end of the scope, so
    // `first` stays readable beside `second`.
    const CString& first = "a" + x;
    const CString second = "b" + y;
    EXPECT_STREQ(first, "a1");
    EXPECT_STREQ(second, "b2");
}

} // namespace
