// An outline 20,000 levels deep, as a hostile file gives it: every
// operation that walks the whole outline reaches its deepest level and
// the program lives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/BookmarkCollapse.h"
#include "Radidezive/Engine/BookmarkFind.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

constexpr int kLevels = 20000;

std::string Title(char letter, int level) { return letter + std::to_string(level); }

// Level k (0 the top) holds "zk", which holds level k + 1, then "ak"
// without children: the groups stand against the order of their titles.
void WriteDeepOutline(const std::string& path)
{
    std::vector<Mark> marks;
    for (int level = 0; level < kLevels; ++level)
        marks.push_back({Title('z', level), level, ""});
    for (int level = kLevels - 1; level >= 0; --level)
        marks.push_back({Title('a', level), level, ""});
    WriteOutline(path, 1, marks);
}

// One group of the saved outline: its titles in order, and its first
// item's /Count (above 0 when open).
struct Group {
    std::vector<std::string> titles;
    long long firstCount = 0;
};

// The groups of the saved outline from the top down, each the children of
// the item titled "z" one level up, read with qpdf a level at a time.
std::vector<Group> SavedGroups(const host::PDDoc& doc, const std::string& path)
{
    EXPECT_TRUE(outlinetest::SaveAndCheck(doc, path));
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<Group> groups;
    QPDFObjectHandle parent = pdf.getRoot().getKey("/Outlines");
    while (parent.isDictionary() && parent.getKey("/First").isDictionary()) {
        Group group;
        QPDFObjectHandle next;
        for (QPDFObjectHandle item = parent.getKey("/First"); item.isDictionary(); item = item.getKey("/Next")) {
            const std::string title = item.getKey("/Title").getUTF8Value();
            if (group.titles.empty())
                group.firstCount = item.getKey("/Count").isInteger() ? item.getKey("/Count").getIntValue() : 0;
            group.titles.push_back(title);
            if (title[0] == 'z')
                next = item;
        }
        groups.push_back(group);
        parent = next;
    }
    return groups;
}

struct Road {
    const char* name;
    std::function<void(const host::PDDoc&)> run;
    // The group expected at each level, counted from the top.
    std::function<std::vector<std::string>(int level)> group;
    // Whether every bookmark with children ends open.
    bool open = false;
};

std::vector<std::string> Unsorted(int level) { return {Title('z', level), Title('a', level)}; }
std::vector<std::string> Sorted(int level) { return {Title('a', level), Title('z', level)}; }

void Sort(const host::PDDoc& doc, const std::string& spec, bool ascending, bool childNodes)
{
    auto cab = Cab();
    PutText(*cab, kPIText, spec);
    cab->putBoolean(kPIAscending, ascending);
    cab->putBoolean(kPIChildNodes, childNodes);
    EXPECT_TRUE(SortAPIBookmark(cab.get(), doc));
}

class DeepOutline : public ::testing::TestWithParam<Road> {};

TEST_P(DeepOutline, EveryLevelIsReachedAndTheDocumentSaves)
{
    const Road& road = GetParam();
    testsupport::ScratchFolder folder;
    WriteDeepOutline(folder.file("deep.pdf"));
    OpenPdf pdf(folder.file("deep.pdf"));
    road.run(pdf.doc());
    const std::vector<Group> groups = SavedGroups(pdf.doc(), folder.file("out.pdf"));
    ASSERT_EQ(static_cast<int>(groups.size()), kLevels);
    for (int level = 0; level < kLevels; ++level) {
        ASSERT_EQ(groups[level].titles, road.group(level)) << "level " << level;
        // The first item of a group that stands as it was holds the rest;
        // open, it shows two items at each level below its own.
        if (groups[level].titles.front()[0] == 'z' && level < kLevels - 1) {
            ASSERT_EQ(groups[level].firstCount > 0, road.open) << "level " << level;
            if (road.open)
                ASSERT_EQ(groups[level].firstCount, 2LL * (kLevels - 1 - level)) << "level " << level;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, DeepOutline,
    ::testing::Values(
        Road{"SortIntoChildNodes", [](const host::PDDoc& doc) { Sort(doc, "L1", true, true); }, Sorted},
        Road{"SortIntoChildNodesDescending", [](const host::PDDoc& doc) { Sort(doc, "L1", false, true); }, Unsorted},
        // The top group, then every one below: a group sorted by position.
        Road{"SortBelowTheFirstBookmark", [](const host::PDDoc& doc) { Sort(doc, "1", true, true); },
             [](int level) { return level == 0 ? Unsorted(level) : Sorted(level); }},
        // Only the deepest group, found by a walk down the whole outline.
        Road{"SortTheDeepestLevelOnly", [](const host::PDDoc& doc) { Sort(doc, "L" + std::to_string(kLevels), true, false); },
             [](int level) { return level == kLevels - 1 ? Sorted(level) : Unsorted(level); }},
        Road{"DeleteTheDeepestMatch",
             [](const host::PDDoc& doc) {
                 auto cab = Cab();
                 PutText(*cab, kPIText, Title('a', kLevels - 1));
                 cab->putBoolean(kPIComplete, true);
                 cab->putInteger(kPIState, kFindDelete);
                 int matched = 0;
                 EXPECT_TRUE(FindReplaceAPIBookmark(cab.get(), doc, &matched));
                 EXPECT_EQ(matched, 1);
             },
             [](int level) {
                 return level == kLevels - 1 ? std::vector<std::string>{Title('z', level)} : Unsorted(level);
             }},
        Road{"CountTheLevels",
             [](const host::PDDoc& doc) { EXPECT_EQ(NumOfLevels(host::outlineRoot(doc), doc, 0), kLevels); },
             Unsorted},
        Road{"OpenEveryBookmark", [](const host::PDDoc& doc) { PDBookmarkTreeSetOpen(host::outlineRoot(doc), 0); },
             Unsorted, true},
        // Each bookmark opened in turn, children before parents.
        Road{"ExpandEveryLevel",
             [](const host::PDDoc& doc) {
                 auto cab = Cab();
                 cab->putBoolean(kCollapseSet, false);
                 cab->putInteger(kColExpOption, kColExpAll);
                 collapseExpandLevel(host::outlineRoot(doc), doc, cab.get(), 0);
             },
             Unsorted, true},
        Road{"RebuildEveryDestination",
             [](const host::PDDoc& doc) { RepareAction(host::outlineRoot(doc), doc); }, Unsorted}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

} // namespace
