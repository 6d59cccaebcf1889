// Named destinations in split outputs: each output holds the catalog /Dests
// entries and the /Names /Dests tree entries that lead into it, aimed at its
// own pages, and a go-to by name into another output finds its name there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

// Fixture for the named-destination tests; its one Outputs object is shared by a test's checks, so
// each output is parsed once and handles taken from it compare by object identity.
class NamedDestinations : public SplitFolderTest {
protected:
    // Ten-page sources split in groups of five: report_1.pdf holds source pages 0 to 4 and
    // report_2.pdf pages 5 to 9, so source page 6 is index 1 in the second output.
    void SplitInFives()
    {
        auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
        params->putInteger(SplitParams::kPagesPerFile, 5);
        ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    }
    // The names of an output's /Dests tree, in tree order.
    std::vector<std::string> TreeNames(const std::string& file)
    {
        std::vector<std::string> names;
        Handle tree = outputs.Open(file).getRoot().getKey("/Names").getKey("/Dests");
        // An output with no /Names /Dests dictionary yields an empty list rather than an error.
        if (!tree.isDictionary())
            return names;
        // The helper walks every leaf of the tree, following /Kids, and yields keys in the tree's
        // order.
        for (auto& [name, value] : QPDFNameTreeObjectHelper(tree, outputs.Open(file)))
            names.push_back(name);
        return names;
    }

    Outputs outputs;
};

TEST_F(NamedDestinations, EachOutputHoldsTheEntriesOfItsOwnPages)
{
    // Ten pages with no names; all destinations are added below so each target's output is known.
    testsupport::PdfBuilder().pages(10).write(source);
    EditPdf(source, [](QPDF& pdf) {
        // A damaged entry ("bad" has no /D, "empty" is null) is skipped; the
        // entries after it in the dictionary's order still count.
        pdf.getRoot().replaceKey(
            "/Dests", Parse(pdf, "<< /bad << /X 1 >> /empty null /one [{page 0} /Fit]"
                                 " /two << /D [{page 6} /XYZ 10 20 null] /Extra 1 >> >>"));
        // Tree values of both forms: a dictionary and a bare array.
        pdf.getRoot().replaceKey(
            "/Names", Parse(pdf, "<< /Dests << /Names [(alpha) << /D [{page 1} /Fit] /Extra 1 >>"
                                 " (beta) [{page 8} /FitH 500] (gamma) [{page 3} /FitV 12.5]] >> >>"));
        // A name object (/two) is looked up in the catalog /Dests; the strings below, (beta) and
        // (gamma), are looked up in the /Names tree.
        AddLink(pdf, 0, "/A << /S /GoTo /D /two >>");
        AddLink(pdf, 0, "/A << /S /GoTo /D (beta) >>");
        AddLink(pdf, 0, "/A << /S /GoTo /D (gamma) >>");
        // Source page 7 is index 2 of report_2.pdf; its link names a destination on source page 0,
        // in the other output.
        AddLink(pdf, 7, "/A << /S /GoTo /D /one >>");
    });
    SplitInFives();

    const std::string first = Out("report_1.pdf");
    const std::string second = Out("report_2.pdf");
    Handle firstDests = outputs.Open(first).getRoot().getKey("/Dests");
    // Only /one targets a page of the first output; /bad and /empty are skipped, and /two moves to
    // the second output.
    EXPECT_EQ(firstDests.getKeys(), std::set<std::string>{"/one"});
    EXPECT_EQ(firstDests.getKey("/one").getKey("/D").getArrayItem(0).getObjGen(),
              PageObject(outputs.Open(first), 0).getObjGen());
    Handle two = outputs.Open(second).getRoot().getKey("/Dests").getKey("/two");
    // The /Extra key is dropped, leaving only /D.
    EXPECT_EQ(two.getKeys(), std::set<std::string>{"/D"});
    EXPECT_EQ(outputs.PageIndex(outputs.Open(second), two.getKey("/D").getArrayItem(0)), 1);
    // Only the tail from /XYZ is compared, because the page reference before it differs between
    // files.
    EXPECT_EQ(two.getKey("/D").unparse().substr(two.getKey("/D").unparse().find("/XYZ")), "/XYZ 10 20 null ]");

    // alpha (page 1) and gamma (page 3) fall in the first output; beta (page 8) in the second.
    EXPECT_EQ(TreeNames(first), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_EQ(TreeNames(second), std::vector<std::string>{"beta"});
    QPDFNameTreeObjectHelper firstTree(outputs.Open(first).getRoot().getKey("/Names").getKey("/Dests"),
                                       outputs.Open(first));
    Handle alpha;
    ASSERT_TRUE(firstTree.findObject("alpha", alpha));
    EXPECT_EQ(alpha.getKeys(), std::set<std::string>{"/D"});

    // Every link by name lands on its page, in this output or the other.
    const std::vector<std::pair<Handle, std::string>> expected = {
        {outputs.Annotations(first, 0).at(0), "Page7"},
        {outputs.Annotations(first, 0).at(1), "Page9"},
        {outputs.Annotations(first, 0).at(2), "Page4"},
    };
    for (const auto& [link, text] : expected)
        EXPECT_EQ(outputs.TextAt(outputs.Follow(first, link)), text) << text;
    // Source page 7 is index 2 in the second output; /one leads back to the first output's page 0,
    // whose text is Page1.
    EXPECT_EQ(outputs.TextAt(outputs.Follow(second, outputs.Annotations(second, 2).at(0))), "Page1");
}

TEST_F(NamedDestinations, ManyNamesMakeAValidTreeInEveryOutput)
{
    testsupport::PdfBuilder builder;
    builder.pages(10);
    // Names n1000 to n1299 point to page index % 10, so each page gets 30 names and each output
    // 150.
    for (int index = 0; index < 300; ++index)
        builder.namedDestination("n" + std::to_string(1000 + index), index % 10);
    builder.write(source);
    SplitInFives();
    for (const char* name : {"report_1.pdf", "report_2.pdf"}) {
        const std::vector<std::string> names = TreeNames(Out(name));
        ASSERT_EQ(names.size(), 150u) << name;
        // Keys are checked for sorted order along with the qpdf structural check below.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        EXPECT_TRUE(testsupport::qpdfCheck(Out(name)));
        QPDFNameTreeObjectHelper tree(outputs.Open(Out(name)).getRoot().getKey("/Names").getKey("/Dests"),
                                      outputs.Open(Out(name)));
        std::vector<std::string> texts;
        for (int page = 0; page < 5; ++page)
            texts.push_back(PageText(Out(name), page));
        for (const std::string& key : names) {
            Handle value;
            ASSERT_TRUE(tree.findObject(key, value));
            const int page = outputs.PageIndex(outputs.Open(Out(name)), value.getKey("/D").getArrayItem(0));
            ASSERT_GE(page, 0) << key;
            // Worked example: n1007 gives (1007 - 1000) % 10 = 7, source page 7, text Page8; in
            // report_2.pdf that page is index 2.
            EXPECT_EQ(texts.at(static_cast<size_t>(page)), "Page" + std::to_string((std::stoi(key.substr(1)) - 1000) % 10 + 1));
        }
    }
}

TEST_F(NamedDestinations, ASourceWithoutNamesGivesOutputsWithoutThem)
{
    // No bookmarks, names or links, so neither output gets a /Dests or /Names entry.
    testsupport::PdfBuilder().pages(10).write(source);
    SplitInFives();
    for (const char* name : {"report_1.pdf", "report_2.pdf"}) {
        Handle catalog = outputs.Open(Out(name)).getRoot();
        EXPECT_FALSE(catalog.hasKey("/Dests")) << name;
        EXPECT_FALSE(catalog.hasKey("/Names")) << name;
    }
}


TEST_F(NamedDestinations, TreesAndOutlinesThatLeadBackOnThemselvesEnd)
{
    // Four pages in groups of two: report_1.pdf holds pages 0 and 1, report_2.pdf pages 2 and 3.
    testsupport::PdfBuilder().pages(4).bookmark("One", 0).bookmark("Two", 3).write(source);
    EditPdf(source, [](QPDF& pdf) {
        // A kid that is the tree's own root, and a bookmark whose /Next is
        // the first one again.
        Handle root = pdf.makeIndirectObject(Parse(pdf, "<< /Kids [] >>"));
        Handle leaf = pdf.makeIndirectObject(
            Parse(pdf, "<< /Limits [(a) (b)] /Names [(a) [{page 0} /Fit] (b) [{page 3} /Fit]] >>"));
        root.getKey("/Kids").appendItem(leaf);
        // The root lists itself as a kid, so a walk through /Kids that follows every kid would
        // never end.
        root.getKey("/Kids").appendItem(root);
        pdf.getRoot().replaceKey("/Names", Handle::newDictionary());
        pdf.getRoot().getKey("/Names").replaceKey("/Dests", root);
        Handle first = pdf.getRoot().getKey("/Outlines").getKey("/First");
        // The second bookmark's /Next points back to the first, giving the loop One, Two, One.
        first.getKey("/Next").replaceKey("/Next", first);
    });
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 2);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    // "a" targets page 0 and "b" page 3, so each output keeps exactly one name.
    EXPECT_EQ(TreeNames(Out("report_1.pdf")), std::vector<std::string>{"a"});
    EXPECT_EQ(TreeNames(Out("report_2.pdf")), std::vector<std::string>{"b"});
    // Only "Two" (page 3) belongs in report_2.pdf, and the outline walk must stop despite the
    // loop.
    EXPECT_EQ(outputs.Bookmarks(Out("report_2.pdf")).size(), 1u);
}

} // namespace
