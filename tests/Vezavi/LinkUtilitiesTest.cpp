// The checks every link feature shares: relative web addresses, text
// replacement inside destinations, prefixing a base address, rectangle
// tests and the permission test of the link commands.
#include <QComboBox>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Shared/NamedDestinationList.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_page_view.h"
#include "host/words.h"

TEST(LinkUtilities, AnAddressIsRelativeOnlyWithoutAScheme)
{
    struct Case {
        const char* address;
        bool relative;
    } cases[] = {
        {"", true},
        {"docs/page.html#top", true},
        {"/root/file.html", true},
        {"../up.pdf", true},
        {"http://example.org", false},
        {"HTTPS://EXAMPLE.ORG", false},
        {"WWW.example.org", false},
        {"see http://example.org", false},
        {"mailto:someone@example.org", false},
        {"//example.org/path", false},
        // Not web schemes, but still not paths to prefix.
        {"file:///tmp/a.pdf", false},
        {"javascript:alert(1)", false},
        {"tel:+123", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ULUtils::URLPathIsRelative(c.address), c.relative) << c.address;
        EXPECT_EQ(CLinkStuff::WebLinkIsRelative(c.address), c.relative) << c.address;
    }
}

// result starts as "unchanged", so each case shows whether the function wrote it. Without
// matchCase both AB and ab become X; with it only ab does. "aa" in "aaa" is replaced left to right
// without overlap, leaving "ba". complete demands that the whole source match, so "pages" fails.
// An empty find or source returns false without writing; a plain miss also returns false but
// copies the source into result.
TEST(LinkUtilities, ReplacingTextKeepsTheCaseOfWhatIsNotReplaced)
{
    struct Case {
        const char *source, *find, *replace;
        bool matchCase, complete, replaced;
        const char* result;
    } cases[] = {
        {"ABxab", "ab", "X", false, false, true, "XxX"},
        {"ABxab", "ab", "X", true, false, true, "ABxX"},
        {"aaa", "aa", "b", true, false, true, "ba"},
        {"page", "Page", "Chapter", false, true, true, "Chapter"},
        {"pages", "Page", "Chapter", false, true, false, "unchanged"},
        {"text", "", "X", false, false, false, "unchanged"},
        {"", "a", "X", false, false, false, "unchanged"},
        {"none here", "zz", "X", false, false, false, "none here"},
    };
    for (const Case& c : cases) {
        CString result("unchanged");
        EXPECT_EQ(CLinkStuff::ReplaceStringInString(c.source, c.find, c.replace, c.matchCase, c.complete, result),
                  c.replaced)
            << c.source;
        EXPECT_STREQ(static_cast<const char*>(result), c.result) << c.source;
    }
}

// The return value is true exactly when the address changed. One slash is added when neither part
// has one and kept when one part has it; when both have it, the test expects two. An absolute
// address is left as it is, and a GoTo action gives false.
TEST(LinkUtilities, ABaseAddressIsJoinedWithOneSlashToRelativeWebLinksOnly)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("a.pdf"));
    host::PDDoc doc = host::openDocument(host::pathFromText(folder.file("a.pdf")));
    struct Case {
        const char *base, *address, *result;
    } cases[] = {
        {"http://x.org", "a.html", "http://x.org/a.html"},
        {"http://x.org/", "a.html", "http://x.org/a.html"},
        {"http://x.org", "/a.html", "http://x.org/a.html"},
        {"http://x.org/", "/a.html", "http://x.org//a.html"},
        {"http://x.org", "http://y.org/a", "http://y.org/a"},
    };
    for (const Case& c : cases) {
        CPDFAction action(doc);
        ASSERT_TRUE(action.CreateURI(c.address));
        const bool changed = CLinkStuff::AppendURLToURLAction(doc, &action, c.base);
        EXPECT_EQ(changed, std::string(c.address) != c.result) << c.address;
        // The action is reloaded so GetDestination reflects the URI now stored.
        action.LoadFromAction();
        EXPECT_STREQ(static_cast<const char*>(action.GetDestination()), c.result) << c.base << " + " << c.address;
    }
    CPDFAction goTo(doc);
    ASSERT_TRUE(goTo.CreateGoTo(0));
    EXPECT_FALSE(CLinkStuff::AppendURLToURLAction(doc, &goTo, "http://x.org"));
    host::closeDocument(doc);
}

TEST(LinkUtilities, RectanglesOnOneLineOrColumnAreContinuousAndTouchingOnesOverlap)
{
    // The arguments run left, bottom, right, top, but ASFixedRect is filled as left, top, right,
    // bottom.
    auto r = [](double l, double b, double rt, double t) {
        return host::ASFixedRect{host::fixedFromDouble(l), host::fixedFromDouble(t), host::fixedFromDouble(rt),
                                 host::fixedFromDouble(b)};
    };
    // line1 and line2 share the y span 10 to 20 despite a 280-point gap, so they count as one
    // line. line1 and column share the x span 0 to 20, so they form one column. line2 and column
    // share neither.
    const host::ASFixedRect line1 = r(0, 10, 20, 20), line2 = r(300, 10, 320, 20), column = r(0, 50, 20, 60);
    EXPECT_TRUE(ULUtils::IsContinuousRect(&line1, &line2));
    EXPECT_TRUE(ULUtils::IsContinuousRect(&line1, &column));
    EXPECT_FALSE(ULUtils::IsContinuousRect(&line2, &column));
    // touching shares line1's right edge x = 20 over y 15 to 20, which counts as overlap. wide and
    // tall cross like a plus sign yet do not overlap.
    const host::ASFixedRect touching = r(20, 15, 40, 30), wide = r(0, 40, 100, 50), tall = r(40, 0, 50, 100);
    EXPECT_TRUE(ULUtils::IsOverlappedRect(&line1, &touching));
    EXPECT_FALSE(ULUtils::IsOverlappedRect(&wide, &tall)) << "a plus sign shares no edge span";
    EXPECT_FALSE(ULUtils::IsOverlappedRect(&line1, &line2));
}

TEST(LinkUtilities, LinkCommandsNeedADocumentThatAllowsChangingAnnotations)
{
    testsupport::ScratchFolder folder;
    // No document is open yet, so the check fails. An ordinary document enables it, and opening
    // one encrypted without modify permission disables it again.
    EXPECT_FALSE(ULUtils::CheckEnabled()) << "no document";
    testsupport::PdfBuilder().pages(1).write(folder.file("open.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    host::openDocFromFile(host::pathFromText(folder.file("open.pdf")));
    EXPECT_TRUE(ULUtils::CheckEnabled());
    host::openDocFromFile(host::pathFromText(folder.file("locked.pdf")));
    EXPECT_FALSE(ULUtils::CheckEnabled());
    host::closeAllDocs();
}

// Traced cases: 250 names under a limit of 200 give 200 names plus a final "more...", 201 items in
// all. Exactly 200 names fit without it. A limit of 0 lists all 250, and no names leave the box
// empty. The "left over" item added before each load shows the box is cleared first, and the list
// starts with d1000.
TEST(LinkUtilities, ANamedDestinationListIsCutAtItsLimitWithMore)
{
    testsupport::ScratchFolder folder;
    auto make = [&](int names) {
        testsupport::PdfBuilder builder;
        builder.pages(2);
        for (int i = 0; i < names; ++i)
            builder.namedDestination("d" + std::to_string(1000 + i), i % 2);
        const std::string path = folder.file("names" + std::to_string(names) + ".pdf");
        builder.write(path);
        return host::openDocument(host::pathFromText(path));
    };
    QComboBox box;
    struct Case {
        int names;
        long limit;
        int items;
        bool more;
    } cases[] = {{250, 200, 201, true}, {200, 200, 200, false}, {250, 0, 250, false}, {0, 200, 0, false}};
    for (const Case& c : cases) {
        host::PDDoc doc = make(c.names);
        box.addItem("left over");
        LoadNamedDestToList(&box, doc, 1, c.limit);
        EXPECT_EQ(box.count(), c.items) << c.names << " names, limit " << c.limit;
        if (c.items > 0) {
            EXPECT_EQ(box.itemText(0), "d1000");
            EXPECT_EQ(box.itemText(c.items - 1) == "more...", c.more);
        }
        host::closeDocument(doc);
    }
    // Loading with an empty document still clears the box.
    LoadNamedDestToList(&box, {}, 0, 200);
    EXPECT_EQ(box.count(), 0);
}

TEST(LinkUtilities, AQuadInAnyOrderGivesOneRectangleAndAFlashEndsAsItBegan)
{
    const host::ASFixedPoint a{host::fixedFromInt(10), host::fixedFromInt(50)}, b{host::fixedFromInt(90), host::fixedFromInt(55)},
        c{host::fixedFromInt(12), host::fixedFromInt(20)}, d{host::fixedFromInt(88), host::fixedFromInt(25)};
    const host::ASFixedRect expected{host::fixedFromInt(10), host::fixedFromInt(55), host::fixedFromInt(90),
                                     host::fixedFromInt(20)};
    // The same four points in three orders give one rectangle. Left and right are the x extremes
    // 10 and 90, top is the largest y, 55, and bottom is the smallest y, 20.
    for (const host::Quad& quad : {host::Quad{a, b, c, d}, host::Quad{d, c, b, a}, host::Quad{c, a, d, b}}) {
        host::ASFixedRect rect;
        ULUtils::GetRectFromQuad(&quad, &rect);
        EXPECT_EQ(rect, expected);
    }

    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("flash.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(folder.file("flash.pdf")));
    ASSERT_NE(doc, nullptr);
    const host::AVDevRect rects[] = {{10, 10, 60, 30}, {100, 100, 140, 120}};
    auto isInverted = [&](const host::AVDevRect& r) {
        const QImage& inverted = doc->pageView()->surface().inverted();
        // White at 5 pixels inside the rectangle's top-left marks an inverted area.
        return !inverted.isNull() && QColor(inverted.pixel(r.left + 5, r.top + 5)) == QColor(Qt::white);
    };
    host::pageViewInvertRect(doc->pageView(), rects[0], true);
    ASSERT_TRUE(isInverted(rects[0])) << "one inversion shows";
    // Inverting the same rectangle twice restores it, so neither rectangle is inverted before
    // FlashRects runs, and both must still be clear after it.
    host::pageViewInvertRect(doc->pageView(), rects[0], true);
    ULUtils::FlashRects(doc->pageView(), rects, 2, 0);
    for (const host::AVDevRect& r : rects)
        EXPECT_FALSE(isInverted(r)) << "inverted an even number of times";
    host::closeAllDocs();
}
