// TFileSpecifier: a path of up to 1023 characters, copied by value; a longer
// one is refused by every way of filling the specifier, never cut or written
// past the array.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Platform/TFileSpecifier.h"
#include "host/core.h"

namespace {

TEST(TFileSpecifierTest, HoldsAndCopiesPathsUpToTheLimit)
{
    const std::string longest(MAX_PATH - 1, 'p');
    TFileSpecifier spec(longest.c_str());
    EXPECT_EQ(std::strlen(spec), longest.size());

    TFileSpecifier copy = spec;
    copy = "/tmp/other.pdf";
    EXPECT_STREQ(copy, "/tmp/other.pdf");
    EXPECT_EQ(std::string(static_cast<const char*>(spec)), longest);

    // Callers append to the array in place.
    TFileSpecifier folder("/tmp/");
    std::strcat(folder, "name.ina");
    EXPECT_STREQ(folder, "/tmp/name.ina");

    // A piece of its own path.
    TFileSpecifier self("/a/b/c");
    self = static_cast<const char*>(self) + 2;
    EXPECT_STREQ(self, "/b/c");

    EXPECT_STREQ(TFileSpecifier(), "");
}

TEST(TFileSpecifierTest, RefusesALongerPathWhicheverWayItComes)
{
    std::string tooLong(MAX_PATH, 'p');
    const std::function<void()> fills[] = {
        [&] { TFileSpecifier spec(static_cast<const char*>(tooLong.c_str())); },
        [&] { TFileSpecifier spec(tooLong.data()); },
        [&] {
            TFileSpecifier spec("/short");
            spec = tooLong.c_str();
        },
    };
    for (const auto& fill : fills) {
        try {
            fill();
            ADD_FAILURE() << "a path of " << tooLong.size() << " characters was accepted";
        } catch (const host::PluginError& error) {
            EXPECT_EQ(error.code(), 1);
            EXPECT_NE(std::string(error.what()).find("'::strlen(inPath) < MAX_PATH'"), std::string::npos) << error.what();
        }
    }
    TFileSpecifier untouched("/kept");
    EXPECT_THROW(untouched = tooLong.c_str(), host::PluginError);
    EXPECT_STREQ(untouched, "/kept");
}

} // namespace
