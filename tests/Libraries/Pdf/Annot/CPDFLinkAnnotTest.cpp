// Annotations and links: lock, highlight, border width, dash and style,
// rectangle, colour and action, read back from the saved file with qpdf.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "PdfFixtures.h"
#include "SavedPdf.h"
#include "TestPaths.h"
#include "host/annotations.h"

namespace {

using testsupport::PdfBuilder;
using testsupport::SavedPdf;
using testsupport::ScratchFolder;

// One page whose annotations are these dictionaries (PDF syntax), in order.
host::PDDoc PageWithAnnots(const std::vector<std::string>& annots)
{
    // Builds a one-page PDF with the fixture builder, then edits it with qpdf. Each dictionary is
    // parsed, forced to /Type /Annot, given a back-pointer /P to the page and appended to a new
    // /Annots array that replaces whatever the page had. The written bytes are opened by the host
    // from memory, so the tests see the annotations the way a loaded file carries them.
    const std::string original = PdfBuilder().pages(1).bytes();
    QPDF qpdf;
    qpdf.processMemoryFile("annots.pdf", original.data(), original.size());
    QPDFObjectHandle page = QPDFPageDocumentHelper(qpdf).getAllPages().at(0).getObjectHandle();
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (const std::string& text : annots) {
        QPDFObjectHandle annot = QPDFObjectHandle::parse(text);
        annot.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        // Only a missing /Rect gets the default [10 10 60 30], so a rectangle given by the test is
        // kept.
        if (!annot.hasKey("/Rect"))
            annot.replaceKey("/Rect", QPDFObjectHandle::parse("[10 10 60 30]"));
        annot.replaceKey("/P", page);
        // Annotations in an /Annots array are indirect objects in PDF, so each dictionary is made
        // indirect before it is appended.
        array.appendItem(qpdf.makeIndirectObject(annot));
    }
    page.replaceKey("/Annots", array);
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // The writer's buffer is copied into a std::string while the writer and qpdf are still alive.
    return host::openDocumentFromMemory(std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()),
                                        "annots.pdf");
}

// Each call makes a fresh wrapper for annotation `index` on page 0, so a test can only see changes
// that were written into the document itself, not state kept in an earlier wrapper.
CPDFLinkAnnot Link(const host::PDDoc& doc, int index)
{
    return CPDFLinkAnnot(host::annotAt(host::acquirePage(doc, 0), index));
}

// The entry of annotation `index` as qpdf reads it from the saved file;
// "absent" when it is not there.
std::string SavedEntry(SavedPdf& saved, int index, const std::string& key)
{
    // Page 0's annotation `index` as qpdf reads it from the saved file; describe gives its PDF
    // syntax, which the expectations compare as text.
    QPDFObjectHandle annot = saved.annot(0, index);
    return annot.hasKey(key) ? saved.describe(annot.getKey(key)) : "absent";
}

TEST(CPDFAnnot, LockSetsOnlyTheLockedFlagAndWritesOnlyWhenItChanges)
{
    host::PDDoc doc = PageWithAnnots({"<< /Subtype /Link /F 4 >>", "<< /Subtype /Link /F 4 >>",
                                      "<< /Subtype /Link /F 4 >>", "<< /Subtype /Link /F 132 >>"});
    CPDFLinkAnnot locked = Link(doc, 0);
    EXPECT_FALSE(locked.GetLocked());
    // Locked is the annotation flag with value 128, so /F 4 becomes 132 and the print bit 4 is
    // left as it was.
    locked.SetLocked(true);
    EXPECT_TRUE(locked.GetLocked());

    CPDFLinkAnnot relocked = Link(doc, 1);
    // Locking and then unlocking must bring /F back to exactly 4, with no other bit left behind.
    relocked.SetLocked(true);
    relocked.SetLocked(false);

    // Annotations 2 and 3 are already in the asked state (4 unlocked, 132 locked), so these calls
    // must not raise the document's change count.
    const uint64_t changes = host::documentChangeCount(doc);
    Link(doc, 2).SetLocked(false);
    Link(doc, 3).SetLocked(true);
    EXPECT_EQ(host::documentChangeCount(doc), changes);

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("locks.pdf"));
    EXPECT_EQ(SavedEntry(saved, 0, "/F"), "132");
    EXPECT_EQ(SavedEntry(saved, 1, "/F"), "4");
    EXPECT_EQ(SavedEntry(saved, 2, "/F"), "4");
    EXPECT_EQ(SavedEntry(saved, 3, "/F"), "132");
}

TEST(CPDFLinkAnnot, HighlightModesAndTheChangeNotice)
{
    host::PDDoc doc = PageWithAnnots({"<< /Subtype /Link >>", "<< /Subtype /Link >>", "<< /Subtype /Link >>",
                                      "<< /Subtype /Link >>", "<< /Subtype /Link /H /P >>"});
    std::vector<std::string> noticed;
    // Records the key of every AnnotationChanged notice, so each SetHiliteStyle call can be
    // counted.
    host::addDocumentObserver(doc, [&](const host::DocNotification& notice) {
        if (notice.event == host::DocEvent::AnnotationChanged)
            noticed.push_back(notice.key);
    });
    // Modes 0 to 3 are written as /N, /I, /O and /P, in that order.
    for (int mode = 0; mode < 4; ++mode)
        Link(doc, mode).SetHiliteStyle(mode);
    // Mode 7 is outside 0-3. The saved "absent" shows that the existing /H /P is removed, and a
    // notice is still sent, which makes five notices in all.
    Link(doc, 4).SetHiliteStyle(7);
    EXPECT_EQ(noticed, std::vector<std::string>(5, "H"));

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("highlight.pdf"));
    const std::vector<std::string> expected = {"/N", "/I", "/O", "/P", "absent"};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(SavedEntry(saved, index, "/H"), expected[index]) << index;
}

TEST(CPDFLinkAnnot, DashCodesWidthAndStyles)
{
    // Links 0-5 take the dash codes; 6 and 7 refuse codes out of range; 8
    // gets a width; 9-12 take border styles.
    std::vector<std::string> annots(8, "<< /Subtype /Link /Border [0 0 2] >>");
    annots.push_back("<< /Subtype /Link >>");
    annots.push_back("<< /Subtype /Link /Border [0 0 1 [4]] /BS << /W 1 /S /S >> >>");
    annots.push_back("<< /Subtype /Link /Border [0 0 1 [4]] >>");
    annots.push_back("<< /Subtype /Link /BS << /W 1 /S /D /D [4] >> >>");
    annots.push_back("<< /Subtype /Link /Border [0 0 1 [4]] >>");
    host::PDDoc doc = PageWithAnnots(annots);

    // Code 0 writes no dash array. Codes 1 to 5 write [3], [2], [2 1], [3 5] and [2 3], and each
    // keeps the width 2 (see the table below).
    for (int code = 0; code < 6; ++code)
        EXPECT_TRUE(Link(doc, code).SetBorderDash(code));
    // Codes 6 and -1 fall outside 0-5. The calls answer false and /Border stays [0 0 2].
    EXPECT_FALSE(Link(doc, 6).SetBorderDash(6));
    EXPECT_FALSE(Link(doc, 7).SetBorderDash(-1));
    CPDFLinkAnnot wide = Link(doc, 8);
    // Link 8 has no /Border, yet its width reads as 1. After SetBorderWidth(3) the saved array is
    // [0 0 3].
    EXPECT_EQ(wide.GetBorderWidth(), 1);
    EXPECT_TRUE(wide.SetBorderWidth(3));
    EXPECT_EQ(wide.GetBorderWidth(), 3);
    // A dashed style on link 9 sets the dash to [2] both in /Border and in /BS. In /BS, /S becomes
    // /D and the width 1 is kept.
    EXPECT_TRUE(Link(doc, 9).SetBorderStyle(CPDFLinkAnnot::kDashed));
    // Style 9 on link 10 is still accepted: the dash array is dropped, leaving [0 0 1].
    EXPECT_TRUE(Link(doc, 10).SetBorderStyle(9));
    // Link 11 already has a /BS, so underline turns its /S into /U and removes its /D entry.
    EXPECT_TRUE(Link(doc, 11).SetBorderStyle(CPDFLinkAnnot::kUnderline));
    // Underline needs a border-style dictionary: the error reaches the
    // caller after the dash was reset.
    EXPECT_THROW(Link(doc, 12).SetBorderStyle(CPDFLinkAnnot::kUnderline), host::HostError);

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("borders.pdf"));
    const std::vector<std::string> dashed = {"[0 0 2]",       "[0 0 2 [3]]",   "[0 0 2 [2]]", "[0 0 2 [2 1]]",
                                             "[0 0 2 [3 5]]", "[0 0 2 [2 3]]", "[0 0 2]",     "[0 0 2]"};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(SavedEntry(saved, index, "/Border"), dashed[index]) << index;
    EXPECT_EQ(SavedEntry(saved, 8, "/Border"), "[0 0 3]");
    EXPECT_EQ(SavedEntry(saved, 9, "/Border"), "[0 0 1 [2]]");
    EXPECT_EQ(SavedEntry(saved, 9, "/BS"), "<< /D [2] /S /D /W 1 >>");
    EXPECT_EQ(SavedEntry(saved, 10, "/Border"), "[0 0 1]");
    EXPECT_EQ(SavedEntry(saved, 11, "/BS"), "<< /S /U /W 1 >>");
    // Link 12's dash was dropped before the throw, and no /BS was created for it.
    EXPECT_EQ(SavedEntry(saved, 12, "/Border"), "[0 0 1]");
    EXPECT_EQ(SavedEntry(saved, 12, "/BS"), "absent");
}

TEST(CPDFAnnot, ActionsOfLinksAndOtherAnnotations)
{
    host::PDDoc doc = PageWithAnnots({"<< /Subtype /Link /A << /S /URI /URI (http://a) >> /Dest (ignored) >>",
                                      "<< /Subtype /Link /Dest (chapter) >>", "<< /Subtype /Text >>",
                                      "<< /Subtype /Widget /A << /S /URI /URI (http://w) >> >>"});
    // When an annotation has both /A and /Dest, GetAction returns the /A action and the /Dest
    // string is not used.
    EXPECT_EQ(CPDFAction(CPDFAnnot(host::annotAt(host::acquirePage(doc, 0), 0)).GetAction()).GetDestination(),
              "http://a");
    // A /Dest on its own comes back as a GoTo action whose named destination is the /Dest string.
    CPDFAction fromDest(CPDFAnnot(host::annotAt(host::acquirePage(doc, 0), 1)).GetAction());
    EXPECT_EQ(fromDest.GetSubtype(), host::atomFromString("GoTo"));
    EXPECT_EQ(fromDest.GetNamedDest(), "chapter");
    // A text annotation with neither /A nor /Dest gives a null action.
    EXPECT_TRUE(CPDFAnnot(host::annotAt(host::acquirePage(doc, 0), 2)).GetAction().isNull());
    // The base CPDFAnnot also reads the action of a widget, not only of a link.
    EXPECT_EQ(CPDFAction(CPDFAnnot(host::annotAt(host::acquirePage(doc, 0), 3)).GetAction()).GetDestination(),
              "http://w");

    // Setting an action replaces /Dest; something that is no action is
    // refused.
    CPDFLinkAnnot link = Link(doc, 1);
    CPDFAction uri(doc);
    ASSERT_TRUE(uri.CreateURI(CString("https://example.org/")));
    EXPECT_TRUE(link.SetAction(uri));
    // A plain integer object, wrapped as though it were an action, is refused by the link and by
    // the text annotation alike.
    const host::CosObj notAnAction = host::cosNewInteger(host::cosDocOf(doc), false, 3);
    EXPECT_FALSE(link.SetAction(host::PDAction(notAnAction)));
    EXPECT_FALSE(CPDFAnnot(host::annotAt(host::acquirePage(doc, 0), 2)).SetAction(host::PDAction(notAnAction)));

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("actions.pdf"));
    // In the saved file, link 1 now carries the URI action and its old /Dest is gone.
    EXPECT_EQ(SavedEntry(saved, 1, "/A"), "<< /S /URI /URI (https://example.org/) >>");
    EXPECT_EQ(SavedEntry(saved, 1, "/Dest"), "absent");
}

TEST(CPDFLinkAnnot, NewLinkStartsTinyAndOffThePageUntilPlaced)
{
    host::PDDoc doc = PageWithAnnots({});
    host::PDPage page = host::acquirePage(doc, 0);
    CPDFLinkAnnot link(page);
    EXPECT_TRUE(link.IsValidAnnot());
    EXPECT_EQ(link.GetSubType(), host::atomFromString("Link"));
    // The host answers rectangles normalised.
    EXPECT_EQ(link.GetBBox(), host::fixedRectNormalize(CPDFAnnot::kNewAnnotRect));
    // Creating the link does not add it to the page; the page has no annotations until addAnnot is
    // called.
    EXPECT_EQ(host::annotCount(page), 0);

    // ASFixedRect is ordered left, top, right, bottom, so top 700 lies above bottom 680. The file
    // stores the rectangle as [72 680 200 700].
    const host::ASFixedRect rect{host::fixedFromInt(72), host::fixedFromInt(700), host::fixedFromInt(200),
                                 host::fixedFromInt(680)};
    link.SetBBox(rect);
    host::addAnnot(page, host::AfterLastPage, link);
    host::PDColorValue red;
    red.space = host::PDColorSpace::RGB;
    // FixedOne is 1.0, so this is full red. Only the three RGB components reach /C, which is saved
    // as [1 0 0].
    red.value = {host::FixedOne, 0, 0, 0};
    link.SetColor(red);
    link.SetLocked(true);
    EXPECT_EQ(link.GetBBox(), rect);

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("new.pdf"));
    EXPECT_TRUE(testsupport::qpdfCheck(saved.path()));
    EXPECT_EQ(SavedEntry(saved, 0, "/Rect"), "[72 680 200 700]");
    EXPECT_EQ(SavedEntry(saved, 0, "/C"), "[1 0 0]");
    // The new link had no flags, so after locking /F holds only 128.
    EXPECT_EQ(SavedEntry(saved, 0, "/F"), "128");
    EXPECT_EQ(SavedEntry(saved, 0, "/Subtype"), "/Link");
}

} // namespace
