// Page numbers too large for any document in a page-mark text file: the
// import refuses the line instead of skipping it and reporting success.
#include <gtest/gtest.h>

#include "SM/Engine/PageMarks/PageMarkTextFile.h"

namespace {

TEST(PageMarkImportNumbers, NumbersBeyondEveryPageAreRefusedNotSkipped)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"99999999999999999999\ta.pdf", "page 2147483647 is not in this document"},
        {"2147483648\ta.pdf", "page 2147483647 is not in this document"},
        {"-99999999999999999999\ta.pdf", "page -2147483648 is not in this document"},
    };
    for (const auto& c : cases) {
        std::vector<pagemark::ImportLine> lines;
        int badLine = 0;
        std::string reason;
        EXPECT_FALSE(pagemark::ParseText(c.text, 5, lines, badLine, reason)) << c.text;
        EXPECT_EQ(badLine, 1) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
}

} // namespace
