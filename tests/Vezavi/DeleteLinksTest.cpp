// Deleting links: all or only dead ones, by page range and over a document,
// leaving every other annotation; and the delete question's answers.
#include <gtest/gtest.h>

#include "AppDataScope.h"
#include "Services/CPageRange.h"
#include "Services/COrvindalePrefs.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_progress.h"

using linktest::Planted;

namespace {

// The progress texts shown, each once.
class ProgressTexts : public host::ProgressPresenter {
public:
    // The recorder is registered for exactly as long as it exists, so it only sees progress from
    // the scope that creates it.
    ProgressTexts() { host::setProgressPresenter(this); }
    ~ProgressTexts() override { host::setProgressPresenter(nullptr); }
    // The text with each value set (an operation begins showing the text of
    // the one before).
    void changed(const host::ProgressState& state) override
    {
        // Only running updates with a step count are kept, and each distinct text once in a row. A
        // text shown while no step count is set does not count.
        if (state.running && state.steps > 0 && (texts.empty() || texts.back() != state.text))
            texts.push_back(state.text);
    }
    std::vector<std::string> texts;
};

const std::string kGood = "/A << /S /GoTo /D [{page 0} /Fit] >>";
const std::string kMissing = "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>";

// Fresh preferences and a scratch folder for each test. Open and Saved work on one document, held
// in mDoc.
class DeleteLinks : public ::testing::Test {
protected:
    void SetUp() override { smOrvindalePreferences = new COrvindalePrefs; }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    // A document of `pages` pages with a text field on page 0 and the links.
    host::PDDoc Open(int pages, const std::vector<Planted>& links)
    {
        // The text field puts a /Widget annotation on page 0 ahead of the planted links.
        testsupport::PdfBuilder().pages(pages).textField("name", 0, "x").write(folder.file("base.pdf"));
        // A /Text note is appended after the links on page 0. Together with the widget, this
        // checks that deleting links leaves other annotations alone.
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links, [](QPDF& pdf) {
            QPDFObjectHandle note = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [300 300 320 320] /Contents (note) >>"));
            QPDFObjectHandle(pdf.getAllPages().at(0)).getKey("/Annots").appendItem(note);
        });
        // mDoc is kept so Saved can save and close this same document. Each Open needs exactly one
        // Saved.
        mDoc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
        return mDoc;
    }
    std::vector<std::vector<std::string>> Saved()
    {
        host::saveDocument(mDoc, host::ASPathName(folder.file("out.pdf")), host::saveflags::Full);
        host::closeDocument(mDoc);
        std::string report;
        // qpdf must accept the saved file, so deleting annotations may not leave the file broken.
        EXPECT_TRUE(testsupport::qpdfCheck(folder.file("out.pdf"), &report)) << report;
        return linktest::LinkActions(folder.file("out.pdf"));
    }
    // Subtypes of every annotation of page 0.
    std::vector<std::string> SubtypesOnFirstPage()
    {
        // Reads out.pdf, so it only works after Saved.
        QPDF pdf;
        pdf.processFile(folder.file("out.pdf").c_str());
        std::vector<std::string> subtypes;
        for (QPDFObjectHandle annot : QPDFObjectHandle(pdf.getAllPages().at(0)).getKey("/Annots").aitems())
            subtypes.push_back(annot.getKey("/Subtype").getName());
        return subtypes;
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    host::PDDoc mDoc;
};

TEST_F(DeleteLinks, DeadOnlyKeepsTheWorkingLinkAndEveryOtherAnnotation)
{
    // The planted links are a good GoTo, a missing file, one with no action and a /Dest link. Mode
    // 1 removes only the second and third here.
    const host::PDDoc doc = Open(2, {{0, kGood}, {0, kMissing}, {0, ""}, {1, "/Dest [{page 0} /Fit]"}});
    EXPECT_TRUE(CDeleteLinks::DeleteLinksInDoc(doc, 1));
    const auto links = Saved();
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(links[0].size(), 1u);
    EXPECT_NE(links[0][0].find("/GoTo"), std::string::npos);
    EXPECT_EQ(links[1].size(), 1u) << "a /Dest link works";
    // The widget and the note stay in place around the one surviving link.
    EXPECT_EQ(SubtypesOnFirstPage(), (std::vector<std::string>{"/Widget", "/Link", "/Text"}));
}

TEST_F(DeleteLinks, ManyLinksIntoOneFileEachGetTheirOwnVerdict)
{
    // other.pdf has pages 0 and 1 and the name "there". In each group of four, [1] and "there" are
    // good, while [2] and "elsewhere" are dead, though all four name the same file.
    testsupport::PdfBuilder().pages(2).namedDestination("there", 1).write(folder.file("other.pdf"));
    std::vector<Planted> links;
    for (int page = 0; page < 3; ++page) {
        links.push_back({page, "/A << /S /GoToR /F (other.pdf) /D [1 /Fit] >>"});
        links.push_back({page, "/A << /S /GoToR /F (other.pdf) /D [2 /Fit] >>"});
        links.push_back({page, "/A << /S /GoToR /F (other.pdf) /D (there) >>"});
        links.push_back({page, "/A << /S /GoToR /F (other.pdf) /D (elsewhere) >>"});
    }
    const host::PDDoc doc = Open(3, links);
    CDeleteLinks::DeleteLinksInDoc(doc, 1);
    for (const auto& page : Saved()) {
        ASSERT_EQ(page.size(), 2u);
        EXPECT_NE(page[0].find("[ 1 /Fit ]"), std::string::npos) << page[0];
        EXPECT_NE(page[1].find("(there)"), std::string::npos) << page[1];
    }
}

TEST_F(DeleteLinks, AllLinksGoAndTheProgressCountsThePages)
{
    const host::PDDoc doc = Open(3, {{0, kGood}, {1, kMissing}, {2, kGood}});
    ProgressTexts progress;
    // Mode 0 deletes every link, and the progress announces each page numbered from 1.
    EXPECT_TRUE(CDeleteLinks::DeleteLinksInDoc(doc, 0));
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Deleting links from page 1", "Deleting links from page 2",
                                               "Deleting links from page 3"}));
    EXPECT_EQ(Saved(), (std::vector<std::vector<std::string>>{{}, {}, {}}));
    EXPECT_EQ(SubtypesOnFirstPage(), (std::vector<std::string>{"/Widget", "/Text"}));
}

TEST_F(DeleteLinks, ARangeTouchesOnlyItsPagesWhicheverWayItIsWritten)
{
    struct Case {
        const char* range;
        std::vector<size_t> linksLeft;
    } cases[] = {
        {"1-2,5", {0, 0, 1, 1, 0}},
        {"4-3", {1, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Planted> links;
        for (int page = 0; page < 5; ++page)
            links.push_back({page, kGood});
        const host::PDDoc doc = Open(5, links);
        // The range is checked against a five-page document.
        CPageRange range(5);
        ASSERT_TRUE(range.SetPageRange(c.range)) << c.range;
        CDeleteLinks::DeleteLinksOnRange(doc, range, 0);
        std::vector<size_t> left;
        for (const auto& page : Saved())
            left.push_back(page.size());
        EXPECT_EQ(left, c.linksLeft) << c.range;
    }
}

TEST(DeleteLinksQuestion, AnswersByThePressedButton)
{
    testsupport::AppDataScope scope;
    struct Case {
        int button;
        int answer;
    } cases[] = {{1, 1}, {2, 3}, {3, 2}};
    for (const Case& c : cases) {
        host::setAlertPresenter([&](const host::AlertRequest& request) {
            EXPECT_EQ(request.message, "What type of links do you want to delete?");
            EXPECT_EQ(request.buttons, (std::vector<std::string>{"All", "Cancel", "Dead"}));
            return c.button;
        });
        EXPECT_EQ(CDeleteLinks::AskForLinksToDelete(), c.answer);
    }
    // Clears the alert hook so later alerts do not reach this lambda, whose captured case is gone.
    host::setAlertPresenter({});
}

} // namespace
