// Merging keeps every link and bookmark working: the inputs' named
// destinations come along, renamed where two inputs use one name, and the
// links and bookmarks of each input lead to the same page of that input in
// the merged file. Read back with qpdf and followed.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeDocuments.h"

namespace {

using mergetest::MergeTest;
using Handle = QPDFObjectHandle;

class Resolver {
public:
    explicit Resolver(const std::string& path)
    {
        mPdf.processFile(path.c_str());
        int index = 0;
        for (Handle page : mPdf.getAllPages())
            mPages[page.getObjGen()] = index++;
    }
    int PageCount() const { return static_cast<int>(mPages.size()); }
    // The 0-based page a destination (array, name or string) leads to; -1
    // when it leads nowhere.
    int PageOf(Handle dest, int depth = 0)
    {
        if (depth > 4)
            return -1;
        if (dest.isString() || dest.isName()) {
            Handle found;
            if (dest.isString()) {
                Handle tree = mPdf.getRoot().getKey("/Names").getKey("/Dests");
                if (tree.isDictionary())
                    QPDFNameTreeObjectHelper(tree, mPdf).findObject(dest.getUTF8Value(), found);
            } else {
                found = mPdf.getRoot().getKey("/Dests").getKey(dest.getName());
            }
            if (!found.isInitialized() || found.isNull())
                return -1;
            return PageOf(found.isDictionary() ? found.getKey("/D") : found, depth + 1);
        }
        if (!dest.isArray() || dest.getArrayNItems() == 0)
            return -1;
        const auto page = mPages.find(dest.getArrayItem(0).getObjGen());
        return page == mPages.end() ? -1 : page->second;
    }
    // Where an annotation or bookmark leads; -2 when it has no go-to.
    int Target(Handle item)
    {
        if (item.hasKey("/Dest"))
            return PageOf(item.getKey("/Dest"));
        Handle action = item.getKey("/A");
        if (action.isDictionary() && action.getKey("/S").isName() && action.getKey("/S").getName() == "/GoTo")
            return PageOf(action.getKey("/D"));
        return -2;
    }
    // The target of every link, page by page.
    std::vector<std::pair<int, int>> Links()
    {
        std::vector<std::pair<int, int>> links;
        int index = 0;
        for (Handle page : mPdf.getAllPages()) {
            for (Handle annot : page.getKey("/Annots").isArray() ? page.getKey("/Annots").getArrayAsVector()
                                                                    : std::vector<Handle>{})
                if (annot.getKey("/Subtype").isName() && annot.getKey("/Subtype").getName() == "/Link")
                    if (const int target = Target(annot); target != -2)
                        links.emplace_back(index, target);
            ++index;
        }
        return links;
    }
    // The targets of every bookmark with a go-to.
    std::vector<int> Bookmarks()
    {
        std::vector<int> targets;
        std::function<void(Handle, int)> walk = [&](Handle parent, int depth) {
            for (Handle item = parent.getKey("/First"); item.isDictionary() && depth < 64; item = item.getKey("/Next")) {
                if (const int target = Target(item); target != -2)
                    targets.push_back(target);
                walk(item, depth + 1);
            }
        };
        walk(mPdf.getRoot().getKey("/Outlines"), 0);
        return targets;
    }

private:
    QPDF mPdf;
    std::map<QPDFObjGen, int> mPages;
};

class MergeNamedDestinations : public MergeTest {
protected:
    // Merges copies of `source` under the names given, each with its page
    // choice (the whole document where it is empty), into merged.pdf.
    void MergeCopies(const std::string& source, const std::vector<std::pair<std::string, std::string>>& inputs)
    {
        std::vector<std::unique_ptr<CMergeFile>> entries;
        std::vector<CMergeFile*> list;
        for (const auto& [name, choice] : inputs) {
            std::filesystem::copy_file(source, file(name));
            entries.push_back(std::make_unique<CMergeFile>());
            ASSERT_TRUE(entries.back()->Initialize(host::ASPathName(file(name))));
            if (!choice.empty()) {
                entries.back()->SetMergeMode(CMergeFile::kPageText);
                entries.back()->SetPages(choice.c_str());
            }
            list.push_back(entries.back().get());
        }
        mergetest::ScriptedProgress progress;
        ListMergeOutcome outcome = CListMerge::Merge(list, progress);
        ASSERT_FALSE(outcome.document.isNull());
        host::saveDocument(outcome.document, host::ASPathName(file("merged.pdf")), host::saveflags::Full);
        MergeDocuments::CloseQuietly(outcome.document);
    }
};

TEST_F(MergeNamedDestinations, EveryLinkAndBookmarkOfThreeManualsLeadsToItsPage)
{
    const std::string manual = testsupport::latexManual();
    Resolver source(manual);
    const int pages = source.PageCount();
    const std::vector<std::pair<int, int>> sourceLinks = source.Links();
    const std::vector<int> sourceBookmarks = source.Bookmarks();
    ASSERT_GT(sourceLinks.size(), 10u);
    for (const auto& [page, target] : sourceLinks)
        ASSERT_GE(target, 0) << "the manual's own links all work";

    ASSERT_NO_FATAL_FAILURE(MergeCopies(manual, {{"a.pdf", ""}, {"b.pdf", ""}, {"c.pdf", ""}}));

    Resolver merged(file("merged.pdf"));
    ASSERT_EQ(merged.PageCount(), 3 * pages);
    std::vector<std::pair<int, int>> expectedLinks;
    std::vector<int> expectedBookmarks;
    for (int copy = 0; copy < 3; ++copy) {
        for (const auto& [page, target] : sourceLinks)
            expectedLinks.emplace_back(copy * pages + page, copy * pages + target);
        for (int target : sourceBookmarks)
            expectedBookmarks.push_back(target < 0 ? target : copy * pages + target);
        // The bookmark named after each later file leads to its first page.
        if (copy > 0)
            expectedBookmarks.push_back(copy * pages);
    }
    EXPECT_EQ(merged.Links(), expectedLinks);
    std::vector<int> bookmarks = merged.Bookmarks();
    std::sort(bookmarks.begin(), bookmarks.end());
    std::sort(expectedBookmarks.begin(), expectedBookmarks.end());
    EXPECT_EQ(bookmarks, expectedBookmarks);
}

TEST_F(MergeNamedDestinations, PartsOfTheManualKeepOnlyTheBookmarksOfTheirPages)
{
    const std::string manual = testsupport::latexManual();
    Resolver source(manual);
    const int pages = source.PageCount();
    const std::vector<int> sourceBookmarks = source.Bookmarks();
    ASSERT_GE(pages, 6);

    // The first input's latter half, then the second's first three pages.
    const int half = pages / 2;
    const std::string firstChoice = std::to_string(half + 1) + "-" + std::to_string(pages);
    ASSERT_NO_FATAL_FAILURE(MergeCopies(manual, {{"a.pdf", firstChoice}, {"b.pdf", "1-3"}}));

    Resolver merged(file("merged.pdf"));
    const int firstCount = pages - half;
    ASSERT_EQ(merged.PageCount(), firstCount + 3);
    std::vector<int> expected;
    for (int target : sourceBookmarks) {
        if (target < 0)
            expected.push_back(target); // led nowhere in the manual either
        else if (target >= half)
            expected.push_back(target - half);
    }
    for (int target : sourceBookmarks)
        if (target >= 0 && target < 3)
            expected.push_back(firstCount + target);
    expected.push_back(firstCount); // the bookmark named after b.pdf: its first merged page
    ASSERT_LT(expected.size(), 2 * sourceBookmarks.size()) << "the choices leave bookmarks behind";
    std::vector<int> bookmarks = merged.Bookmarks();
    std::sort(bookmarks.begin(), bookmarks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bookmarks, expected);

    // Chapters 1 and 2 of the first input and section 1.2 of the second
    // stay behind; the second input's bookmarks hang beneath one bookmark
    // named after it. (Where each leads is checked above.)
    std::vector<std::string> titles;
    for (const std::string& item : mergetest::OutlineOf(file("merged.pdf")))
        titles.push_back(item.substr(0, item.rfind(" -> ")));
    EXPECT_EQ(titles, (std::vector<std::string>{"3 Printing", "-3.1 Settings", "-3.2 The first run", "4 Delivery",
                                                "-4.1 The guard", "-4.2 Counting", "5 Care", "-5.1 Cleaning", "b.pdf",
                                                "-1 Getting started", "--1.1 Unpacking"}));
}

} // namespace
