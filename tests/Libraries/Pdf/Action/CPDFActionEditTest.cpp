// Rewriting actions in place: file paths and addresses, named destinations,
// and named destinations resolved into explicit page destinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestDocs.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFBookmark.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "SavedPdf.h"
#include "TestPaths.h"
#include "host/annotations.h"

namespace {

using actiontest::AddLinkWithAction;
using actiontest::LinkAction;
using actiontest::OpenEdited;
using testsupport::PdfBuilder;
using testsupport::SavedPdf;
using testsupport::ScratchFolder;

TEST(CPDFActionEdit, SetDestinationWritesWhereEachKindKeepsItsTarget)
{
    struct Case {
        const char* action;
        bool answer;
        const char* written;
    };
    // Each row: the action as first written, what SetDestination answers, and the action after the
    // save. A string /F or a Filespec /F is rewritten. A numeric /F is left alone and answered
    // false. A SubmitForm /F gains /FS /URL. A SubmitForm without /F is left alone. The local GoTo
    // answers true, but its /D is unchanged.
    const std::vector<Case> cases = {
        {"<< /S /GoToR /F (old.pdf) /D [0 /Fit] >>", true, "<< /D [0 /Fit] /F (new target) /S /GoToR >>"},
        {"<< /S /GoToR /F << /Type /Filespec /F (old.pdf) >> /D [0 /Fit] >>", true,
         "<< /D [0 /Fit] /F << /F (new target) /Type /Filespec >> /S /GoToR >>"},
        {"<< /S /GoToR /F 7 /D [0 /Fit] >>", false, "<< /D [0 /Fit] /F 7 /S /GoToR >>"},
        {"<< /S /Launch /F (tool) >>", true, "<< /F (new target) /S /Launch >>"},
        {"<< /S /URI /URI (http://old) >>", true, "<< /S /URI /URI (new target) >>"},
        {"<< /S /SubmitForm /F << /F (http://old) >> >>", true,
         "<< /F << /F (new target) /FS /URL >> /S /SubmitForm >>"},
        {"<< /S /SubmitForm >>", false, "<< /S /SubmitForm >>"},
        {"<< /S /GoTo /D [0 /Fit] >>", true, "<< /D [page 0 /Fit] /S /GoTo >>"},
    };
    host::PDDoc doc = OpenEdited(PdfBuilder().pages(1), [&](QPDF& qpdf) {
        for (const Case& each : cases) {
            QPDFObjectHandle action = QPDFObjectHandle::parse(each.action);
            // The local GoTo names its page by reference.
            if (action.getKey("/S").getName() == "/GoTo")
                action.getKey("/D").setArrayItem(0, qpdf.getAllPages().at(0));
            AddLinkWithAction(qpdf, 0, action);
        }
    });
    for (size_t index = 0; index < cases.size(); ++index) {
        // Each link's action is wrapped afresh. GetDestination answers "new target" in every row,
        // so the wrapper keeps the text even where the write was refused.
        CPDFAction action(LinkAction(doc, 0, static_cast<int>(index)));
        EXPECT_EQ(action.SetDestination(CString("new target")), cases[index].answer) << cases[index].action;
        EXPECT_EQ(action.GetDestination(), "new target");
    }
    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("rewritten.pdf"));
    for (size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(saved.describe(saved.annot(0, static_cast<int>(index)).getKey("/A")), cases[index].written)
            << cases[index].action;

    // An action that was never created has nothing to rewrite, but it still keeps the text.
    CPDFAction empty(doc);
    EXPECT_FALSE(empty.SetDestination(CString("kept")));
    EXPECT_EQ(empty.GetDestination(), "kept");
}

TEST(CPDFActionEdit, SetNamedDestRewritesOnlyNamedDestinations)
{
    // Page 0 gets four links: a local named GoTo, a remote named GoToR, a URI, and a local GoTo to
    // an explicit page. It also gets a string under /Bare, placed where an action would stand.
    host::PDDoc doc = OpenEdited(PdfBuilder().pages(2).namedDestination("old", 1), [](QPDF& qpdf) {
        AddLinkWithAction(qpdf, 0, "<< /S /GoTo /D (old) >>");
        AddLinkWithAction(qpdf, 0, "<< /S /GoToR /F (other.pdf) /D (remote) >>");
        AddLinkWithAction(qpdf, 0, "<< /S /URI /URI (http://x) >>");
        QPDFObjectHandle page = qpdf.getAllPages().at(0);
        // AddLinkWithAction returns the indirect action, so its /D can still take the page
        // reference after the link holds it.
        AddLinkWithAction(qpdf, 0, "<< /S /GoTo /D [0 /Fit] >>").getKey("/D").setArrayItem(0, page);
        page.replaceKey("/Bare", QPDFObjectHandle::newString("old"));
    });

    CPDFAction named(LinkAction(doc, 0, 0));
    ASSERT_TRUE(named.SetNamedDest(CString("new")));
    // GetNamedDest still answers "old" while the saved file shows (new). The rewrite reaches the
    // action dictionary but not the name already loaded into the wrapper.
    EXPECT_EQ(named.GetNamedDest(), "old");
    CPDFAction remote(LinkAction(doc, 0, 1));
    ASSERT_TRUE(remote.SetNamedDest(CString("elsewhere")));
    // Only destinations given by name take a new one. The URI and the explicit-page GoTo answer
    // false, and the saved page GoTo keeps [page 0 /Fit].
    EXPECT_FALSE(CPDFAction(LinkAction(doc, 0, 2)).SetNamedDest(CString("x")));
    EXPECT_FALSE(CPDFAction(LinkAction(doc, 0, 3)).SetNamedDest(CString("x")));

    // A bare named destination is replaced by a new one.
    const host::CosObj bareObject = host::cosDictGet(host::acquirePage(doc, 0).dict(), "Bare");
    // A string that is itself the destination is not changed in place. The wrapper takes a new
    // string, and the one on the page keeps "old".
    CPDFAction bare(bareObject);
    ASSERT_TRUE(bare.SetNamedDest(CString("new")));
    EXPECT_EQ(host::cosStringValue(bare), "new");
    EXPECT_EQ(host::cosStringValue(bareObject), "old");

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("renamed.pdf"));
    EXPECT_EQ(saved.describe(saved.annot(0, 0).getKey("/A")), "<< /D (new) /S /GoTo >>");
    EXPECT_EQ(saved.describe(saved.annot(0, 1).getKey("/A")), "<< /D (elsewhere) /F (other.pdf) /S /GoToR >>");
    EXPECT_EQ(saved.describe(saved.annot(0, 3).getKey("/A")), "<< /D [page 0 /Fit] /S /GoTo >>");
}

TEST(CPDFActionEdit, ResolvedNamedGoToReachesItsPageAndLeavesTheSharedActionAlone)
{
    // Page 2 carries the name "chapter". The edit makes the first bookmark share the link's action
    // object, which also has a /Next URI.
    host::PDDoc doc = OpenEdited(PdfBuilder().pages(3).namedDestination("chapter", 2).bookmark("Chapter", 0),
                                 [](QPDF& qpdf) {
                                     QPDFObjectHandle shared = AddLinkWithAction(
                                         qpdf, 0, "<< /S /GoTo /D (chapter) /Next << /S /URI /URI (http://n) >> >>");
                                     // The bookmark uses the same action object.
                                     QPDFObjectHandle first = qpdf.getRoot().getKey("/Outlines").getKey("/First");
                                     first.removeKey("/Dest");
                                     first.replaceKey("/A", shared);
                                 });
    CPDFLinkAnnot link(host::annotAt(host::acquirePage(doc, 0), 0));
    CPDFAction action(link.GetAction());
    const host::PDAction before = action;
    // ResolveAction puts a new action into the wrapper instead of changing the shared one. The new
    // action names the page directly and keeps /Next.
    ASSERT_TRUE(action.ResolveAction());
    EXPECT_FALSE(static_cast<host::PDAction>(action) == before);
    // The caller gives its link the new action.
    ASSERT_TRUE(link.SetAction(action));

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("resolved.pdf"));
    // The link shows [page 2 /XYZ null null null] while the bookmark keeps (chapter), so the two
    // no longer share one object.
    EXPECT_EQ(saved.describe(saved.annot(0, 0).getKey("/A")),
              "<< /D [page 2 /XYZ null null null] /Next << /S /URI /URI (http://n) >> /S /GoTo >>");
    EXPECT_EQ(saved.describe(saved.catalog().getKey("/Outlines").getKey("/First").getKey("/A")),
              "<< /D (chapter) /Next << /S /URI /URI (http://n) >> /S /GoTo >>");

    // After reopening, both actions still reach page 2, but only the link's is no longer a named
    // destination.
    host::PDDoc reopened = host::openDocument(host::ASPathName(saved.path()));
    CPDFAction reloaded(LinkAction(reopened, 0, 0));
    EXPECT_FALSE(reloaded.GetIsNamedDest());
    EXPECT_EQ(reloaded.GetPageNum(), 2);
    CPDFAction bookmarkAction(CPDFBookmark(CPDFBookmark(reopened).GetFirstChild()).GetAction());
    EXPECT_TRUE(bookmarkAction.GetIsNamedDest());
    EXPECT_EQ(bookmarkAction.GetPageNum(), 2);
}

TEST(CPDFActionEdit, ResolveActionLeavesWhatItCannotOrNeedNotResolve)
{
    host::PDDoc doc = OpenEdited(PdfBuilder().pages(1), [](QPDF& qpdf) {
        AddLinkWithAction(qpdf, 0, "<< /S /URI /URI (http://x) >>");
        AddLinkWithAction(qpdf, 0, "<< /S /GoTo /D (missing) >>");
    });
    CPDFAction uri(LinkAction(doc, 0, 0));
    const host::PDAction uriBefore = uri;
    // A URI has nothing to resolve. The answer is true, and the wrapper keeps the same object.
    EXPECT_TRUE(uri.ResolveAction());
    EXPECT_EQ(static_cast<host::PDAction>(uri), uriBefore);

    CPDFAction missing(LinkAction(doc, 0, 1));
    const host::PDAction missingBefore = missing;
    // A name the document does not define cannot be resolved. The answer is false, and the action
    // stays as it was.
    EXPECT_FALSE(missing.ResolveAction());
    EXPECT_EQ(static_cast<host::PDAction>(missing), missingBefore);

    // An action that was never created answers false.
    EXPECT_FALSE(CPDFAction(doc).ResolveAction());
}

} // namespace

namespace {

TEST(CPDFActionEdit, AHostTooOldToResolveStopsWithTheVersionAssertion)
{
    host::PDDoc doc = actiontest::OpenBuilt(PdfBuilder().pages(2).namedDestination("end", 1).linkToNamed(0, "end"));
    CPDFAction action(LinkAction(doc, 0, 0));
    // Lowers the host's PDModel version to 2.1. ResolveAction then throws a PluginError with code
    // 1 whose text names the version check, and after resetAreaVersions the same action resolves.
    host::setAreaVersion(host::Area::PDModel, host::makeVersion(2, 1));
    try {
        action.ResolveAction();
        // Reached only if ResolveAction returned instead of throwing.
        ADD_FAILURE() << "no assertion";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_NE(std::string(error.what()).find("gPDModelVersion >=PDModelHFT_VERSION_2_2"), std::string::npos);
    }
    host::resetAreaVersions();
    EXPECT_TRUE(action.ResolveAction());
}

} // namespace
