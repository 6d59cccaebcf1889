/*
 * Checks atoms, host errors and the quoting of values in messages. Atoms made from the same bytes
 * are equal, case counts, and any text, the empty one included, gives an atom other than NullAtom.
 * Errors carry a code and a message, are cut safely into small buffers, and guardBoundary turns
 * whatever escapes into a report. Area versions are process-wide: lowering one hides the function
 * tables that need a newer version until resetAreaVersions restores them.
 */
#include <gtest/gtest.h>

#include <new>

#include "host/core.h"
#include "host/quoted_value.h"

using namespace host;

TEST(Atoms, SameTextSameAtomAndCaseMatters)
{
    const ASAtom page = atomFromString("Page");
    EXPECT_EQ(page, atomFromString(std::string("Pa") + "ge"));
    EXPECT_NE(page, atomFromString("page"));
    EXPECT_NE(page, NullAtom);
    EXPECT_STREQ(atomToString(page), "Page");
}

TEST(Atoms, AnyBytesAreAllowedAndNullAtomAnswersEmptyText)
{
    for (const char* text : {"Tolvek::OrvindalePlugin", "Content Assembly", "1.3", "", "ca", "CA"}) {
        const ASAtom atom = atomFromString(text);
        EXPECT_NE(atom, NullAtom) << text;
        EXPECT_STREQ(atomToString(atom), text);
    }
    // NullAtom and the atom of "" both read as empty text, yet they are different atoms.
    EXPECT_STREQ(atomToString(NullAtom), "");
    // atomExists only looks text up and never makes an atom, so text no test has made answers
    // NullAtom.
    EXPECT_EQ(atomExists("never made as an atom 8f2c"), NullAtom);
}

TEST(Errors, HostErrorCarriesCodeAndMessage)
{
    try {
        raise(errors::FileNotFound, "/nowhere.pdf");
        FAIL();
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::FileNotFound);
        EXPECT_NE(std::string(error.what()).find("/nowhere.pdf"), std::string::npos);
    }
    // A code with no known message is still shown in hex, so its message contains "0x12345678".
    EXPECT_NE(errorMessage(0x12345678).find("0x12345678"), std::string::npos);
}

TEST(Errors, MessageIntoSmallBufferIsTerminatedAndWhole)
{
    char buffer[8];
    // An 8-byte buffer holds the first 7 characters and a terminator, never more.
    errorMessage(errors::FileNotFound, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string(errorMessage(errors::FileNotFound)).substr(0, 7));
}

TEST(Errors, GuardTurnsEveryEscapeIntoAReport)
{
    std::string reported;
    auto report = [&](const std::string& message) { reported = message; };
    // guardBoundary answers true when the callable returns, and false when anything is thrown,
    // handing the message to the report callback.
    EXPECT_TRUE(guardBoundary([] {}, report));
    EXPECT_FALSE(guardBoundary([] { throw PluginError(-7, "refused"); }, report));
    EXPECT_NE(reported.find("-7"), std::string::npos);
    EXPECT_NE(reported.find("refused"), std::string::npos);
    // Memory run out, however it is thrown, is said in a sentence.
    EXPECT_FALSE(guardBoundary([] { throw PluginError(-108, "memory"); }, report));
    EXPECT_NE(reported.find("no more memory"), std::string::npos) << reported;
    EXPECT_FALSE(guardBoundary([] { throw std::bad_alloc(); }, report));
    EXPECT_NE(reported.find("no more memory"), std::string::npos) << reported;
    // A thrown value that is no exception type gives exactly "Unknown error".
    EXPECT_FALSE(guardBoundary([] { throw 42; }, report));
    EXPECT_EQ(reported, "Unknown error");
}

// A message quotes a value whole up to a hundred characters, else the first
// hundred (never half a UTF-8 character) and the value's length.
TEST(Errors, MessagesQuoteTheFirstHundredCharactersOfAValue)
{
    // 150 two-byte characters make 300 bytes. The first 200 bytes are exactly 100 characters and
    // are quoted whole. The full string is cut at byte 200, and its length is given in characters
    // (150), not bytes.
    std::string greek;
    for (int i = 0; i < 150; ++i)
        greek += "\xCE\xB1"; // α
    const struct Case {
        std::string value;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {std::string(100, 'a'), std::string(100, 'a')},
        {std::string(101, 'a'), std::string(100, 'a') + "... (101 characters)"},
        {std::string(1 << 20, 'b'), std::string(100, 'b') + "... (1048576 characters)"},
        {greek.substr(0, 200), greek.substr(0, 200)},
        {greek, greek.substr(0, 200) + "... (150 characters)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedExcerpt(c.value), c.quoted) << c.value.size() << " bytes";
}

TEST(Versions, AreasCanPlayAnOlderHost)
{
    EXPECT_NE(acquireFunctionTable("Forms", makeVersion(1, 2)), nullptr);
    setAreaVersion(Area::Forms, makeVersion(1, 0));
    EXPECT_EQ(acquireFunctionTable("Forms", makeVersion(1, 2)), nullptr);
    // The area version is global state, so it must be reset here or later tests would still see
    // Forms at 1.0.
    resetAreaVersions();
    EXPECT_NE(acquireFunctionTable("Forms", makeVersion(1, 2)), nullptr);
    EXPECT_EQ(acquireFunctionTable("NoSuchTable", 0), nullptr);
}
