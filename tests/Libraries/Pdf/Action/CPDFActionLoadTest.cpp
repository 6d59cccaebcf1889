// Reading actions: what loading decodes from links of a file, from actions
// the creators wrote and read back after a save, and from odd actions.
#include <gtest/gtest.h>

#include <string>

#include "ActionTestDocs.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/annotations.h"

namespace {

using actiontest::AddLinkWithAction;
using actiontest::AttachToNewLink;
using actiontest::LinkAction;
using actiontest::OpenEdited;
using actiontest::OpenBuilt;
using testsupport::PdfBuilder;
using testsupport::ScratchFolder;

TEST(CPDFActionLoad, LinksOfAFileDecodeToTheirTargets)
{
    const ScratchFolder folder;
    const std::string path = folder.file("links.pdf");
    // Page 2 carries "chapter", and "legacy" names page 1 with the builder's third argument set.
    // The three links use the name, page 1 directly, and the legacy name, in that order.
    PdfBuilder()
        .pages(3)
        .namedDestination("chapter", 2)
        .namedDestination("legacy", 1, true)
        .linkToNamed(0, "chapter")
        .linkToAction(0, 1)
        .linkToNamed(0, "legacy")
        .write(path);
    // Opened from its path, so that GetDestination of a local action can answer that path, as
    // checked below.
    host::PDDoc doc = host::openDocument(host::ASPathName(path));

    CPDFAction named(LinkAction(doc, 0, 0));
    EXPECT_TRUE(named.GetIsNamedDest());
    EXPECT_EQ(named.GetNamedDest(), "chapter");
    EXPECT_EQ(named.GetPageNum(), 2);
    // A destination found through a name reads fit code 0 and the unset zoom value.
    EXPECT_EQ(named.GetFitType(), 0);
    EXPECT_DOUBLE_EQ(named.GetZoom(), -32768.0);
    EXPECT_EQ(named.GetDestination(), path.c_str());
    EXPECT_EQ(named.GetSubtype(), host::atomFromString("GoTo"));

    CPDFAction explicitPage(LinkAction(doc, 0, 1));
    EXPECT_FALSE(explicitPage.GetIsNamedDest());
    EXPECT_EQ(explicitPage.GetPageNum(), 1);

    // A destination given as a name object still resolves, but is not
    // counted as a named destination.
    CPDFAction nameObject(LinkAction(doc, 0, 2));
    EXPECT_FALSE(nameObject.GetIsNamedDest());
    EXPECT_EQ(nameObject.GetPageNum(), 1);
}

TEST(CPDFActionLoad, CreatedActionsReadBackAfterSaveAndReopen)
{
    // The document has a local "chap" too: a remote name must not be
    // looked up in it.
    host::PDDoc doc = OpenBuilt(PdfBuilder().pages(3).namedDestination("chap", 2));
    // A GoToR to page 4 with FitH and top 700. After the save, loading must give back the subtype,
    // path, page, fit code and the top of the rectangle.
    CPDFAction remote(doc);
    remote.SetFitType(CPDFAction::kFitH);
    remote.SetDestRect({0, host::fixedFromInt(700), 0, 0});
    ASSERT_TRUE(remote.CreateGoToR(CString("/x/y.pdf"), 4));
    AttachToNewLink(doc, 0, remote);
    CPDFAction remoteName(doc);
    ASSERT_TRUE(remoteName.CreateGoToR(CString("/x/y.pdf"), CString("chap")));
    AttachToNewLink(doc, 0, remoteName);
    CPDFAction uri(doc);
    ASSERT_TRUE(uri.CreateURI(CString("https://example.org/")));
    AttachToNewLink(doc, 0, uri);
    CPDFAction launch(doc);
    ASSERT_TRUE(launch.CreateLaunch(CString("docs/readme.txt")));
    AttachToNewLink(doc, 0, launch);
    CPDFAction zoomed(doc);
    zoomed.SetZoom(1.5f);
    zoomed.SetFitType(CPDFAction::kFitXYZZoom);
    ASSERT_TRUE(zoomed.CreateGoTo(1));
    AttachToNewLink(doc, 0, zoomed);
    CPDFAction fitBV(doc);
    fitBV.SetFitType(CPDFAction::kFitBV);
    ASSERT_TRUE(fitBV.CreateGoTo(2));
    AttachToNewLink(doc, 0, fitBV);

    // The saved bytes are opened as a second document, so every check reads actions as decoded
    // from the file and not from the objects the creators still hold.
    host::PDDoc reopened = host::openDocumentFromMemory(host::saveDocumentToMemory(doc), "reopened.pdf");
    CPDFAction readRemote(LinkAction(reopened, 0, 0));
    EXPECT_EQ(readRemote.GetSubtype(), host::atomFromString("GoToR"));
    EXPECT_EQ(readRemote.GetDestination(), "/x/y.pdf");
    EXPECT_EQ(readRemote.GetPageNum(), 4);
    EXPECT_EQ(readRemote.GetFitType(), CPDFAction::kFitH);
    host::ASFixedRect rect{};
    readRemote.GetDestRect(rect);
    EXPECT_EQ(rect.top, host::fixedFromInt(700));

    CPDFAction readRemoteName(LinkAction(reopened, 0, 1));
    EXPECT_TRUE(readRemoteName.GetIsNamedDest());
    EXPECT_EQ(readRemoteName.GetNamedDest(), "chap");
    // The remote name is not looked up in this document, which also defines "chap" on page 2, so
    // the page stays 0.
    EXPECT_EQ(readRemoteName.GetPageNum(), 0);

    CPDFAction readUri(LinkAction(reopened, 0, 2));
    EXPECT_EQ(readUri.GetDestination(), "https://example.org/");
    EXPECT_FALSE(readUri.GetIsNamedDest());
    // An action with no page, such as a URI, reads page 0 and is not a named destination.
    EXPECT_EQ(readUri.GetPageNum(), 0);

    EXPECT_EQ(CPDFAction(LinkAction(reopened, 0, 3)).GetDestination(), "docs/readme.txt");

    CPDFAction readZoomed(LinkAction(reopened, 0, 4));
    EXPECT_EQ(readZoomed.GetPageNum(), 1);
    // A zoom of 1.5 with kFitXYZZoom reads back as code 1 and zoom 1.5, and the FitBV link reads
    // code 8.
    EXPECT_EQ(readZoomed.GetFitType(), 1);
    EXPECT_DOUBLE_EQ(readZoomed.GetZoom(), 1.5);
    EXPECT_EQ(CPDFAction(LinkAction(reopened, 0, 5)).GetFitType(), 8);
}

TEST(CPDFActionLoad, OddActionsLoadWhatTheyHave)
{
    // Each link holds one unusual action. The page also holds a string under /Bare that names
    // "start" on page 0.
    host::PDDoc doc = OpenEdited(PdfBuilder().pages(1).namedDestination("start", 0), [](QPDF& qpdf) {
        AddLinkWithAction(qpdf, 0, "<< /S /GoToR /F 12 /D [0 /Fit] >>");
        AddLinkWithAction(qpdf, 0, "<< /S /SubmitForm /F << /F (https://example.org/submit) /FS /URL >> >>");
        AddLinkWithAction(qpdf, 0, "<< /S /GoTo /D <61620063> >>");
        AddLinkWithAction(qpdf, 0, "<< /Type /Annot >>");
        // A bare named destination where an action stands.
        QPDFObjectHandle page = qpdf.getAllPages().at(0);
        page.replaceKey("/Bare", QPDFObjectHandle::newString("start"));
    });

    CPDFAction badFileSpec(LinkAction(doc, 0, 0));
    // A GoToR whose /F is a number gives no destination text and page 0.
    EXPECT_TRUE(badFileSpec.GetDestination().IsEmpty());
    EXPECT_EQ(badFileSpec.GetPageNum(), 0);

    // A SubmitForm's URL file specification is read as its destination.
    EXPECT_EQ(CPDFAction(LinkAction(doc, 0, 1)).GetDestination(), "https://example.org/submit");

    // A name with a zero byte is read up to that byte.
    EXPECT_EQ(CPDFAction(LinkAction(doc, 0, 2)).GetNamedDest(), "ab");

    CPDFAction bare(host::cosDictGet(host::acquirePage(doc, 0).dict(), "Bare"));
    // The wrapper accepts a bare string and reads it as a named destination.
    EXPECT_TRUE(bare.IsPDActionValid());
    EXPECT_TRUE(bare.GetIsNamedDest());
    EXPECT_EQ(bare.GetNamedDest(), "start");

    // Not an action: wrapped with the reset members.
    CPDFAction notAnAction(doc);
    // The fourth link's /A is a dictionary with only /Type /Annot. SetPDAction takes it and
    // answers true, yet the wrapper is not a valid action: loading fails, the page stays 0, and
    // GetSubtype throws a host error.
    const host::CosObj annotLike = host::cosDictGet(host::annotAt(host::acquirePage(doc, 0), 3).cosObj(), "A");
    EXPECT_TRUE(notAnAction.SetPDAction(host::PDAction(annotLike), doc));
    EXPECT_FALSE(notAnAction.IsPDActionValid());
    EXPECT_FALSE(notAnAction.LoadFromAction());
    EXPECT_EQ(notAnAction.GetPageNum(), 0);
    EXPECT_THROW(notAnAction.GetSubtype(), host::HostError);
}

} // namespace
