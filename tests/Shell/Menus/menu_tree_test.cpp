// The menus and toolbars as a user of the batch runner sees them: every
// item the plug-in puts into the host's menus and every toolbar it makes,
// compared with the expected trees kept as data.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "host/files.h"

namespace {

struct Line {
    size_t indent;
    std::string text;
};

std::vector<Line> SplitLines(const std::string& listing)
{
    std::vector<Line> lines;
    std::istringstream in(listing);
    std::string text;
    while (std::getline(in, text)) {
        const size_t indent = text.find_first_not_of(' ');
        if (indent != std::string::npos)
            lines.push_back({indent, text});
    }
    return lines;
}

// The plug-in's own items: its names all carry one of its maker prefixes,
// and the host names each toolbar's show/hide item after the toolbar.
bool IsPluginLine(const std::string& text)
{
    for (const char* prefix : {"<Tolvek::", "<TVK:", "<ZEMO:", "<ShowHideToolbarTolvek::", "<ShowHideToolbarZEMO:"})
        if (text.find(prefix) != std::string::npos)
            return true;
    return false;
}

// The plug-in's items with everything under them, and the host's menus and
// items that lead to them; the rest of the host's menus is left out.
std::string PluginPartOf(const std::string& listing)
{
    const std::vector<Line> lines = SplitLines(listing);
    std::vector<bool> keep(lines.size(), false);
    std::vector<size_t> ancestors;
    size_t insidePluginItemAt = std::string::npos; // indent of the plug-in line we are under
    for (size_t i = 0; i < lines.size(); ++i) {
        while (!ancestors.empty() && lines[ancestors.back()].indent >= lines[i].indent)
            ancestors.pop_back();
        if (insidePluginItemAt != std::string::npos && lines[i].indent <= insidePluginItemAt)
            insidePluginItemAt = std::string::npos;
        if (insidePluginItemAt != std::string::npos) {
            keep[i] = true;
        } else if (IsPluginLine(lines[i].text)) {
            keep[i] = true;
            insidePluginItemAt = lines[i].indent;
            for (size_t ancestor : ancestors)
                keep[ancestor] = true;
        }
        ancestors.push_back(i);
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        if (keep[i])
            out += lines[i].text + "\n";
    return out;
}

// What the batch runner prints on standard output for `action`.
std::string BatchListing(const std::string& action)
{
    std::string output;
    const int status = testsupport::runCommand("{ " + testsupport::binDir() + "/orvindale-batch " + action
                                                   + " 2>/dev/null; }",
                                               output);
    EXPECT_EQ(status, 0) << output;
    return output;
}

std::string ReadFile(const std::string& path) { return host::readWholeFile(host::ASPathName(path)); }

} // namespace

TEST(MenuTree, TheBatchRunnerListsEveryPluginMenuAsExpected)
{
    const std::string expected = ReadFile(std::string(ORVINDALE_TEST_DATA) + "/expected-menus.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PluginPartOf(BatchListing("--list-menus")), expected);
}

TEST(MenuTree, TheBatchRunnerListsThePluginsToolbarsAsExpected)
{
    const std::string expected = ReadFile(std::string(ORVINDALE_TEST_DATA) + "/expected-toolbars.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(BatchListing("--list-toolbars"), expected);
}

TEST(MenuTree, ThePluginPartKeepsTheWayThroughTheHostMenusAndDropsTheRest)
{
    const std::string listing = "File <File>\n"
                                "  Open <Open>\n"
                                "Edit <Edit>\n"
                                "  Preferences <PrefsItem>\n"
                                "    General <General>\n"
                                "    Tolvek PDF Orvindale 11 <Tolvek::OrvindalePrefsMenuIName> (disabled)\n"
                                "Extensions <Extensions>\n"
                                "  Tolvek PDF Orvindale 11 <Tolvek::OrvindaleMainMenuItemIName>\n"
                                "    Content Assembly <Tolvek::SMMainMenuItemIName>\n"
                                "      -\n"
                                "  Other <Other>\n";
    EXPECT_EQ(PluginPartOf(listing), "Edit <Edit>\n"
                                     "  Preferences <PrefsItem>\n"
                                     "    Tolvek PDF Orvindale 11 <Tolvek::OrvindalePrefsMenuIName> (disabled)\n"
                                     "Extensions <Extensions>\n"
                                     "  Tolvek PDF Orvindale 11 <Tolvek::OrvindaleMainMenuItemIName>\n"
                                     "    Content Assembly <Tolvek::SMMainMenuItemIName>\n"
                                     "      -\n");
}
