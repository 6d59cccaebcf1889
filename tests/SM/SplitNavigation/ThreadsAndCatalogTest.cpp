// Article threads rebuilt in each split output, and what every output takes
// from the source's catalog and information: page layout, page mode, viewer
// preferences, base address, document information and the open action.
#include <gtest/gtest.h>

#include <filesystem>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

class OutputContent : public SplitFolderTest {
protected:
    void SplitInFives(bool navigation = true)
    {
        auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
        params->putInteger(SplitParams::kPagesPerFile, 5);
        params->putBoolean(SplitParams::kUpdateNavigationalElements, navigation);
        ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    }
    // The output pages of a thread's beads from its first, following /N,
    // checking that /V goes back the same way and /T names the thread.
    std::vector<int> Ring(const std::string& file, Handle thread)
    {
        std::vector<int> pages;
        Handle first = thread.getKey("/F");
        Handle bead = first;
        do {
            EXPECT_EQ(bead.getKey("/T").getObjGen(), thread.getObjGen());
            EXPECT_EQ(bead.getKey("/N").getKey("/V").getObjGen(), bead.getObjGen());
            pages.push_back(outputs.PageIndex(outputs.Open(file), bead.getKey("/P")));
            bead = bead.getKey("/N");
        } while (bead.getObjGen() != first.getObjGen() && pages.size() < 50);
        return pages;
    }

    Outputs outputs;
};

TEST_F(OutputContent, ThreadsAreRebuiltFromTheBeadsOfEachOutput)
{
    testsupport::PdfBuilder()
        .pages(10)
        .thread("Story", {2, 5, 9})
        .thread("Sidebar", {5, 7})
        .thread("Elsewhere", {0, 1})
        .write(source);
    EditPdf(source, [](QPDF& pdf) {
        // A ring that never comes back to its first bead: its walk still
        // ends, at the first bead met again.
        Handle thread = pdf.getRoot().getKey("/Threads").getArrayItem(2);
        Handle second = thread.getKey("/F").getKey("/N");
        second.replaceKey("/N", second);
    });
    SplitInFives();

    const std::string first = Out("report_1.pdf");
    const std::string second = Out("report_2.pdf");
    Handle secondThreads = outputs.Open(second).getRoot().getKey("/Threads");
    ASSERT_EQ(secondThreads.getArrayNItems(), 2);
    EXPECT_EQ(secondThreads.getArrayItem(0).getKey("/I").getKey("/Title").getUTF8Value(), "Story");
    EXPECT_EQ(Ring(second, secondThreads.getArrayItem(0)), (std::vector<int>{0, 4}));
    EXPECT_EQ(Ring(second, secondThreads.getArrayItem(1)), (std::vector<int>{0, 2}));
    // One page, two threads: the first thread's bead comes first.
    Handle beads = PageObject(outputs.Open(second), 0).getKey("/B");
    ASSERT_EQ(beads.getArrayNItems(), 2);
    EXPECT_EQ(beads.getArrayItem(0).getKey("/T").getObjGen(), secondThreads.getArrayItem(0).getObjGen());

    Handle firstThreads = outputs.Open(first).getRoot().getKey("/Threads");
    ASSERT_EQ(firstThreads.getArrayNItems(), 2);
    // A thread of one bead is a ring of one.
    EXPECT_EQ(Ring(first, firstThreads.getArrayItem(0)), std::vector<int>{2});
    EXPECT_EQ(firstThreads.getArrayItem(1).getKey("/I").getKey("/Title").getUTF8Value(), "Elsewhere");
    EXPECT_EQ(Ring(first, firstThreads.getArrayItem(1)), (std::vector<int>{0, 1}));
    EXPECT_TRUE(testsupport::qpdfCheck(first));
    EXPECT_TRUE(testsupport::qpdfCheck(second));
}

TEST_F(OutputContent, CatalogEntriesInformationAndTheOpenActionAreCarried)
{
    testsupport::PdfBuilder().pages(10).write(source);
    EditPdf(source, [](QPDF& pdf) {
        Handle catalog = pdf.getRoot();
        catalog.replaceKey("/PageLayout", Parse(pdf, "/TwoColumnLeft"));
        catalog.replaceKey("/PageMode", Parse(pdf, "/UseOutlines"));
        catalog.replaceKey("/ViewerPreferences", Parse(pdf, "<< /HideToolbar true /Direction /R2L >>"));
        catalog.replaceKey("/URI", Parse(pdf, "<< /Base (https://example.com/docs/) >>"));
        catalog.replaceKey("/OpenAction", Parse(pdf, "<< /S /GoTo /D [{page 6} /FitH 700] >>"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(Parse(
                                                 pdf, "<< /Title (Handbook) /Author (Tolvek) /Keywords (split) >>")));
    });
    SplitInFives();

    for (const char* name : {"report_1.pdf", "report_2.pdf"}) {
        SCOPED_TRACE(name);
        QPDF& output = outputs.Open(Out(name));
        Handle catalog = output.getRoot();
        EXPECT_EQ(catalog.getKey("/PageLayout").getName(), "/TwoColumnLeft");
        EXPECT_EQ(catalog.getKey("/PageMode").getName(), "/UseOutlines");
        EXPECT_EQ(catalog.getKey("/ViewerPreferences").unparseResolved(), "<< /Direction /R2L /HideToolbar true >>");
        EXPECT_EQ(catalog.getKey("/URI").getKey("/Base").getUTF8Value(), "https://example.com/docs/");
        Handle info = output.getTrailer().getKey("/Info");
        EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Handbook");
        EXPECT_EQ(info.getKey("/Author").getUTF8Value(), "Tolvek");
    }
    // The open action aims at its page's copy, in the output that holds
    // it; the other output opens as a viewer likes, never on a jump into
    // another file, nor with a copy of the source's page.
    EXPECT_FALSE(outputs.Open(Out("report_1.pdf")).getRoot().hasKey("/OpenAction"));
    Handle open = outputs.Open(Out("report_2.pdf")).getRoot().getKey("/OpenAction");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_2.pdf"), open)), "Page7");
    EXPECT_EQ(open.getKey("/D").getArrayItem(2).getIntValue(), 700);
    EXPECT_EQ(testsupport::pdfInfoPages(Out("report_1.pdf")), 5);
    EXPECT_EQ(testsupport::pdfInfoPages(Out("report_2.pdf")), 5);
}

} // namespace
