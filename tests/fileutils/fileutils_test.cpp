// The foundation's memory and text utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "Libraries/Corvale/Utilities/StTempMem.h"
#include "Libraries/Corvale/Utilities/UMemUtils.h"
#include "Libraries/Corvale/Utilities/UStdlibExtras.h"
#include "host/core.h"

// Only trailing CR, LF and spaces are cut. Leading and inner spaces stay, and so does a trailing
// tab.
TEST(StripReturns, CutsLineEndsAndSpacesOffTheEndOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  keep  inner \r\n", "  keep  inner"},
        {"word \n \r", "word"},
        {"\n\n\n", ""},
        {"", ""},
        {"tab\t", "tab\t"},
    };
    for (const auto& each : cases) {
        std::string text = each.in;
        UStdlibExtras::StripReturns(text.data());
        EXPECT_STREQ(text.c_str(), each.out) << '"' << each.in << '"';
    }
}

TEST(ZeroMem, ClearsExactlyTheGivenLength)
{
    char block[8];
    std::memset(block, 'x', sizeof block);
    // Zero and negative lengths write nothing.
    UMemUtils::ZeroMem(block, 0);
    UMemUtils::ZeroMem(block, -3);
    EXPECT_EQ(std::string(block, 8), "xxxxxxxx");
    UMemUtils::ZeroMem(block + 2, 4);
    // Exactly bytes 2 to 5 are cleared.
    EXPECT_EQ(std::string(block, 8), std::string("xx\0\0\0\0xx", 8));
}

TEST(StTempMem, GivesABufferOrThrowsMemoryFull)
{
    StTempMem buffer(16);
    std::memset(static_cast<char*>(buffer), 'a', 16);
    EXPECT_EQ(static_cast<char*>(buffer)[15], 'a');
    try {
        // A request for LONG_MAX bytes must throw a PluginError with code -108.
        StTempMem impossible(LONG_MAX);
        FAIL() << "no error";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), -108);
    }
    // A negative size also throws.
    EXPECT_THROW(StTempMem(-1), host::PluginError);
}
