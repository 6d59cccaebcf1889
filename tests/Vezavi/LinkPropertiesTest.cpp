// Link properties applied from a settings cabinet: one link at a time, and
// over the pages a range names, read back with qpdf.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AppDataScope.h"
#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "host/cabinet.h"
#include "host/color.h"

using linktest::Planted;

namespace {

// Each test starts from a fresh copy. SetUp builds a two-page file and plants one link on page
// index 0, with a GoTo action and flags /F 4. It then overwrites the link's rectangle with (100
// 250 200 300), so size results can be checked against fixed numbers.
class LinkProperties : public ::testing::Test {
protected:
    // One link at (100 250 200 300) on a one-page document.
    void SetUp() override
    {
        testsupport::PdfBuilder().pages(2).write(folder.file("base.pdf"));
        // PlantLinks reads base.pdf and writes in.pdf with the link added, so the document opened
        // below already holds one annotation at index 0 of the first page.
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
                             {{0, "/A << /S /GoTo /D [{page 1} /XYZ 0 0 2] >> /F 4 /H /I"}});
        doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
        host::PDAnnot annot = host::annotAt(host::acquirePage(doc, 0), 0);
        // Fixed turns the point box into the host's fixed-point rectangle, and Rect() turns it
        // back with Points, so the tests compare plain point values.
        host::setAnnotRect(annot, linktest::Fixed({100, 250, 200, 300}));
        link = std::make_unique<CPDFLinkAnnot>(annot);
    }
    void TearDown() override { host::closeDocument(doc); }

    linktest::Box Rect() const { return linktest::Points(link->GetBBox()); }
    // Reads only the first three colour components and converts each from fixed to double, so the
    // colour tests compare three values such as {0, 0, 255/256}.
    std::vector<double> Color() const
    {
        host::PDColorValue color;
        host::annotColor(*link, color);
        std::vector<double> components;
        for (int i = 0; i < 3; ++i)
            components.push_back(host::fixedToDouble(color.value[i]));
        return components;
    }

    // Members are built in declaration order, so the app-data scope and scratch folder exist
    // before SetUp runs and are destroyed after link and doc.
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    std::unique_ptr<CPDFLinkAnnot> link;
};

// Height 20 keeps the bottom at 250, so the top becomes 250 + 20 = 270. The same cabinet is reused
// with width 50 added, so both keys apply on the second call: left 100 stays, right becomes 150
// and top stays 270.
TEST_F(LinkProperties, HeightAndWidthKeepTheBottomLeftCorner)
{
    host::ASCab settings;
    settings.putInteger(kPILSizeHeight, 20);
    CLinkProps::SetLinkProps(*link, settings);
    EXPECT_EQ(Rect().top, 270);
    settings.putInteger(kPILSizeWidth, 50);
    CLinkProps::SetLinkProps(*link, settings);
    const linktest::Box box = Rect();
    EXPECT_EQ((std::vector<double>{box.left, box.bottom, box.right, box.top}), (std::vector<double>{100, 250, 150, 270}));
}

// Three colour keys are set at once. The packed kLineColorC value decides, giving {0, 0, 255/256}
// rather than anything built from component 0 = 255.
TEST_F(LinkProperties, ThePackedColourWinsOverTheComponents)
{
    host::ASCab settings;
    settings.putInteger(kPILStyleColorSpace, 1);
    settings.putInteger(kPILStyleColorValue0, 255);
    settings.putInteger(kLineColorC, 0x00FF0000);
    CLinkProps::SetLinkProps(*link, settings);
    EXPECT_EQ(Color(), (std::vector<double>{0, 0, 255.0 / 256}));
}

TEST_F(LinkProperties, BorderHighlightAndLockFollowTheirKeys)
{
    // Print and Locked start set, so the final flags check can show that clearing the lock leaves
    // Print alone.
    host::setAnnotFlags(*link, host::annotflags::Print | host::annotflags::Locked);
    // The steps run in turn on the same link, so each result depends on the step before. A width
    // of -1 means the width key is left out. The expected widths show the stored border as the
    // style width plus one: 2 reads back as 3.
    struct Step {
        int type, width;
        int expectedWidth;
    } steps[] = {
        {1, 2, 3},  // visible, thick
        {1, -1, 3}, // visible without a width keeps the width
        {0, 2, 0},  // invisible
        {1, -1, 0}, // an invisible link stays invisible
    };
    for (const Step& step : steps) {
        // A fresh cabinet per step, so only the type key and, when given, the width key are
        // present.
        host::ASCab settings;
        settings.putInteger(kPILStyleType, step.type);
        if (step.width >= 0)
            settings.putInteger(kPILStyleWidth, step.width);
        CLinkProps::SetLinkProps(*link, settings);
        EXPECT_EQ(link->GetBorderWidth(), step.expectedWidth) << step.type << " " << step.width;
    }
    host::ASCab settings;
    // Highlight value 2 reads back as Outline, and a false lock key removes only the Locked flag.
    settings.putInteger(kPILStyleHigh, 2);
    settings.putBoolean(kPILLock, false);
    CLinkProps::SetLinkProps(*link, settings);
    EXPECT_EQ(host::highlightMode(*link), host::HighlightMode::Outline);
    EXPECT_EQ(host::annotFlags(*link), host::annotflags::Print) << "only the lock is cleared";
}

// With kPILVisibleOnly set and a border width of 0, none of the size, colour or lock keys take
// effect. The top stays 300, the link stays unlocked, and no colour entry is written, so
// annotColor returns false.
TEST_F(LinkProperties, VisibleOnlyLeavesBorderlessLinksAlone)
{
    link->SetBorderWidth(0);
    host::ASCab settings;
    settings.putBoolean(kPILVisibleOnly, true);
    settings.putInteger(kPILSizeHeight, 5);
    settings.putInteger(kLineColorC, 0xFF);
    settings.putBoolean(kPILLock, true);
    CLinkProps::SetLinkProps(*link, settings);
    EXPECT_EQ(Rect().top, 300);
    EXPECT_FALSE(link->GetLocked());
    host::PDColorValue color;
    EXPECT_FALSE(host::annotColor(*link, color));
}

// Seven pages with one link each. The range "5-3" is written backwards yet covers pages 3 to 5,
// which are indexes 2 to 4 below. Changed links get colour {255/256, 0, 0} from the packed
// 0x0000FF and border width 2 from style width 1; the others have no colour and width 1.
TEST_F(LinkProperties, ARangeChangesOnlyTheLinksOfItsPages)
{
    testsupport::PdfBuilder().pages(7).write(folder.file("pages.pdf"));
    std::vector<Planted> links;
    for (int page = 0; page < 7; ++page)
        links.push_back({page, "/A << /S /GoTo /D [{page 0} /Fit] >>"});
    linktest::PlantLinks(folder.file("pages.pdf"), folder.file("seven.pdf"), links);
    const host::PDDoc seven = host::openDocument(host::ASPathName(folder.file("seven.pdf")));
    host::ASCab settings;
    settings.putString(kPILPagesRange, "5-3");
    settings.putInteger(kLineColorC, 0x0000FF);
    settings.putInteger(kPILStyleType, 1);
    settings.putInteger(kPILStyleWidth, 1);
    EXPECT_TRUE(CLinkProps::SetLinkPropsInDoc(seven, settings));
    // Saving a full copy and reading it back checks what is written to the file, not only the
    // annotations in memory.
    host::saveDocument(seven, host::ASPathName(folder.file("red.pdf")), host::saveflags::Full);
    host::closeDocument(seven);
    const auto pages = linktest::readLinks(folder.file("red.pdf"));
    ASSERT_EQ(pages.size(), 7u);
    for (int page = 0; page < 7; ++page) {
        ASSERT_EQ(pages[page].size(), 1u);
        const bool changed = page >= 2 && page <= 4;
        const std::vector<double>& color = pages[page][0].color;
        if (changed) {
            ASSERT_EQ(color.size(), 3u) << "page " << page + 1;
            EXPECT_NEAR(color[0], 255.0 / 256, 1e-4);
            EXPECT_EQ(color[1], 0);
            EXPECT_EQ(color[2], 0);
        } else {
            EXPECT_TRUE(color.empty()) << "page " << page + 1;
        }
        EXPECT_EQ(pages[page][0].borderWidth, changed ? 2 : 1) << "page " << page + 1;
    }
}

// Two links sit on page index 0 and one on page index 1. Only the second link of the first page is
// handed in. The range "1-2" would cover every page, so the test shows that the handed-in list,
// not the range, decides which link gets a colour.
TEST_F(LinkProperties, TheSelectionChangesOnlyTheLinksTheWindowSelected)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("pages.pdf"));
    linktest::PlantLinks(folder.file("pages.pdf"), folder.file("three.pdf"),
                         {{0, "/A << /S /GoTo /D [{page 1} /Fit] >>"},
                          {0, "/A << /S /GoTo /D [{page 1} /Fit] >>"},
                          {1, "/A << /S /GoTo /D [{page 0} /Fit] >>"}});
    const host::PDDoc three = host::openDocument(host::ASPathName(folder.file("three.pdf")));
    host::ASCab settings;
    settings.putBoolean(kPILPagesSelection, true);
    settings.putInteger(kLineColorC, 0x0000FF);
    // Neither the range keys nor the window decide: only the links handed in.
    settings.putString(kPILPagesRange, "1-2");
    const std::vector<host::PDAnnot> selected{host::annotAt(host::acquirePage(three, 0), 1)};
    EXPECT_TRUE(CLinkProps::SetLinkPropsInDoc(three, settings, selected));
    host::saveDocument(three, host::ASPathName(folder.file("one-red.pdf")), host::saveflags::Full);
    host::closeDocument(three);
    const auto pages = linktest::readLinks(folder.file("one-red.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 2u);
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_TRUE(pages[0][0].color.empty());
    EXPECT_EQ(pages[0][1].color.size(), 3u);
    EXPECT_TRUE(pages[1][0].color.empty());
}

// Each case clears the link's action, fills a cabinet and saves. A case whose kind lacks its input
// must leave the action as the text "null", yet SetLinkAction still returns true. The web address
// is stored with its surrounding spaces trimmed, and zoom type 2 yields /FitH.
TEST_F(LinkProperties, ANewActionIsBuiltOnlyWhenItsKindHasWhatItNeeds)
{
    struct Case {
        const char* name;
        std::function<void(host::ASCab&)> fill;
        const char* expected; // a piece of the saved action; empty: unchanged
    } cases[] = {
        {"page with fit width", [](host::ASCab& c) { c.putInteger(kKWActionType, 0); c.putInteger(kKWActionPageNum, 1);
                                                   c.putInteger(kPILLinkZoomType, 2); }, "/FitH"},
        {"named without a name", [](host::ASCab& c) { c.putInteger(kKWActionType, 0); c.putBoolean(kKWNamedDest, true); },
         ""},
        {"named", [](host::ASCab& c) { c.putInteger(kKWActionType, 0); c.putBoolean(kKWNamedDest, true);
                                      c.putString(kKWActionNamedDest, "Intro"); }, "/D (Intro)"},
        {"other file", [](host::ASCab& c) { c.putInteger(kKWActionType, 1); c.putInteger(kKWActionPageNum, 0);
                                           c.putString(kKWDocPathName, ""); }, ""},
        {"web address", [](host::ASCab& c) { c.putInteger(kKWActionType, 2);
                                            c.putString(kKWActionURLPath, "  http://example.org/a "); },
         "/URI (http://example.org/a)"},
        {"blank web address", [](host::ASCab& c) { c.putInteger(kKWActionType, 2); c.putString(kKWActionURLPath, "  "); },
         ""},
        // The keyword's next occurrence after the first page's words is the
        // second page's label.
        {"next keyword", [](host::ASCab& c) { c.putInteger(kKWActionType, 3); c.putString("kPILStrFind", "Page2");
                                             c.putInteger("kPIL_From_Page", 0); }, "/S /GoTo"},
        {"next keyword found nowhere", [](host::ASCab& c) { c.putInteger(kKWActionType, 3);
                                                           c.putString("kPILStrFind", "absent"); }, ""},
        {"no kind", [](host::ASCab&) {}, ""},
    };
    for (const Case& c : cases) {
        host::PDAnnot annot = *link;
        // The empty action removes whatever the previous case built, so each case starts with no
        // action.
        host::setLinkAction(annot, host::PDAction());
        host::ASCab settings;
        c.fill(settings);
        EXPECT_TRUE(CLinkProps::SetLinkAction(doc, annot, settings)) << c.name;
        // Every case overwrites the same action.pdf, so only the current case's action is read
        // back.
        host::saveDocument(doc, host::ASPathName(folder.file("action.pdf")), host::saveflags::Full);
        // at(0) picks page 1's actions. The fixture has one link there, hence exactly one entry.
        const std::vector<std::string> actions = linktest::LinkActions(folder.file("action.pdf")).at(0);
        ASSERT_EQ(actions.size(), 1u);
        // An empty expected text means nothing was built, so the saved action must read exactly
        // "null". Otherwise the expected piece only has to appear somewhere in the action.
        if (*c.expected)
            EXPECT_NE(actions[0].find(c.expected), std::string::npos) << c.name << ": " << actions[0];
        else
            EXPECT_EQ(actions[0], "null") << c.name;
    }
}

// The target is given as a full path in the same folder as the saved document, yet the action
// names it only as (other.pdf). Page 0 with no zoom key produces the destination [ 0 /Fit ].
TEST_F(LinkProperties, AGoToRemoteLinkNamesItsFileRelativeToTheDocument)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("other.pdf"));
    host::PDAnnot annot = *link;
    host::ASCab settings;
    settings.putInteger(kKWActionType, 1);
    settings.putInteger(kKWActionPageNum, 0);
    settings.putString(kKWDocPathName, folder.file("other.pdf"));
    CLinkProps::SetLinkAction(doc, annot, settings);
    host::saveDocument(doc, host::ASPathName(folder.file("remote.pdf")), host::saveflags::Full);
    const std::string action = linktest::LinkActions(folder.file("remote.pdf")).at(0).at(0);
    EXPECT_NE(action.find("/S /GoToR"), std::string::npos) << action;
    EXPECT_NE(action.find("(other.pdf)"), std::string::npos) << action;
    EXPECT_NE(action.find("/D [ 0 /Fit ]"), std::string::npos) << action;
}

} // namespace
