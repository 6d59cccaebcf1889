// New actions: each creator's dictionary as qpdf reads it from the saved
// file, the fit-type codes 0 to 8, and the creators' refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestDocs.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "SavedPdf.h"
#include "TestPaths.h"

namespace {

using actiontest::AttachToNewLink;
using actiontest::OpenBuilt;
using testsupport::PdfBuilder;
using testsupport::SavedPdf;
using testsupport::ScratchFolder;

// Lets the rectangles below be written as plain point values.
host::ASFixed Points(double value)
{
    return host::fixedFromDouble(value);
}

// The action of link `index` on page 0 of the saved document.
std::string SavedAction(const host::PDDoc& doc, int index)
{
    // Saves into a scratch folder and reads the file back with qpdf, so the action is seen as
    // written and not as the host holds it in memory. The folder lasts only for this call.
    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("saved.pdf"));
    return saved.describe(saved.annot(0, index).getKey("/A"));
}

// One row of the GoToR table: the fit code to set, the destination rectangle, an optional zoom,
// and the /D array qpdf must show after the save.
struct FitCase {
    int code;
    // left, top, right, bottom in points; all 0 for no rectangle.
    double left, top, right, bottom;
    // Only a zoom above 0 is set; 0 leaves the action without one.
    float zoom;
    const char* destination;
};

TEST(CPDFActionCreate, GoToRByPathTextWritesTheDestinationOfEachFitCode)
{
    // Worked from the rows: SetZoom switches the code to 1, so in the second row SetFitType(0)
    // afterwards drops the zoom and null is written. Code 1 writes 1.5, or null when no zoom was
    // set. FitH keeps only top 700, FitV only left 10. FitR is written as left 10, bottom 20,
    // right 300.5, top 700, and an all-zero rectangle writes nulls.
    const std::vector<FitCase> cases = {
        {0, 0, 0, 0, 0, 0, "[0 /XYZ null null null]"},
        {0, 10, 700, 0, 0, 1.5f, "[0 /XYZ 10 700 null]"},
        {1, 10, 700, 0, 0, 1.5f, "[0 /XYZ 10 700 1.5]"},
        {1, 10, 700, 0, 0, 0, "[0 /XYZ 10 700 null]"},
        {2, 10, 700, 0, 0, 0, "[0 /FitH 700]"},
        {3, 10, 700, 0, 0, 0, "[0 /FitV 10]"},
        {4, 10, 700, 0, 0, 0, "[0 /Fit]"},
        {5, 10, 700, 0, 0, 0, "[0 /FitB]"},
        {6, 0, 0, 0, 0, 0, "[0 /FitR null null null null]"},
        {6, 10, 700, 300.5, 20, 0, "[0 /FitR 10 20 300.5 700]"},
        {7, 10, 700, 0, 0, 0, "[0 /FitBH 700]"},
        {8, 10, 700, 0, 0, 0, "[0 /FitBV 10]"},
    };
    host::PDDoc doc = OpenBuilt(PdfBuilder().pages(1));
    // Each case gets a fresh action and its own new link, so link i on page 0 holds case i after
    // the save.
    for (const FitCase& fit : cases) {
        CPDFAction action(doc);
        if (fit.zoom > 0)
            ASSERT_TRUE(action.SetZoom(fit.zoom));
        ASSERT_TRUE(action.SetFitType(fit.code));
        action.SetDestRect({Points(fit.left), Points(fit.top), Points(fit.right), Points(fit.bottom)});
        // The leading spaces of the path do not survive, as the expected /F (/x/y.pdf) shows. The
        // target is page 0 of the remote file.
        ASSERT_TRUE(action.CreateGoToR(CString("  /x/y.pdf"), 0)) << fit.destination;
        AttachToNewLink(doc, 0, action);
    }
    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("gotor.pdf"));
    // qpdf checks the whole saved file before any dictionary is compared.
    EXPECT_TRUE(testsupport::qpdfCheck(saved.path()));
    for (size_t index = 0; index < cases.size(); ++index) {
        QPDFObjectHandle action = saved.annot(0, static_cast<int>(index)).getKey("/A");
        EXPECT_EQ(saved.describe(action.getKey("/D")), cases[index].destination) << "case " << index;
        EXPECT_EQ(saved.describe(action.getKey("/F")), "<< /F (/x/y.pdf) /Type /Filespec >>");
        EXPECT_EQ(saved.describe(action.getKey("/S")), "/GoToR");
    }
}

TEST(CPDFActionCreate, EveryOtherCreatorWritesItsDictionary)
{
    struct Case {
        const char* what;
        std::function<bool(CPDFAction&)> create;
        const char* dictionary;
    };
    // Each row gives a creator call and the /A dictionary qpdf shows for it after the save. In the
    // expected text a local page target appears as "page N".
    const std::vector<Case> cases = {
        {"GoTo to a name", [](CPDFAction& a) { return a.CreateGoTo(CString("chapter")); },
         "<< /D (chapter) /S /GoTo >>"},
        {"GoTo to a page", [](CPDFAction& a) { return a.SetFitType(CPDFAction::kFit) && a.CreateGoTo(1); },
         "<< /D [page 1 /Fit] /S /GoTo >>"},
        {"GoToR to a name by path text", [](CPDFAction& a) { return a.CreateGoToR(CString("rel/other.pdf"), CString("chap")); },
         "<< /D (chap) /F << /F (rel/other.pdf) /Type /Filespec >> /S /GoToR >>"},
        {"GoToR by path names",
         [](CPDFAction& a) {
             // The set fit type is not used by this creator.
             a.SetFitType(CPDFAction::kFitH);
             // With both path names given, /F is written relative to the folder of the second one:
             // /a/b/other.pdf seen from /a/c/ becomes ../b/other.pdf. The next case passes an
             // empty second path and keeps the absolute path.
             return a.CreateGoToR(host::ASPathName("/a/b/other.pdf"), 4, host::ASPathName("/a/c/this.pdf"));
         },
         "<< /D [4 /Fit] /F << /F (../b/other.pdf) /Type /Filespec >> /S /GoToR >>"},
        {"GoToR to a name by path names",
         [](CPDFAction& a) { return a.CreateGoToR(host::ASPathName("/a/other.pdf"), CString("end"), host::ASPathName()); },
         "<< /D (end) /F << /F (/a/other.pdf) /Type /Filespec >> /S /GoToR >>"},
        {"Launch", [](CPDFAction& a) { return a.CreateLaunch(CString(" tools/run.sh")); },
         "<< /F << /F (tools/run.sh) /Type /Filespec >> /S /Launch >>"},
        {"URI", [](CPDFAction& a) { return a.CreateURI(CString("  https://example.org/a?b=1")); },
         "<< /S /URI /URI (https://example.org/a?b=1) >>"},
    };
    // Two pages, so that the GoTo to page 1 has a page to reach.
    host::PDDoc doc = OpenBuilt(PdfBuilder().pages(2));
    for (const Case& each : cases) {
        CPDFAction action(doc);
        ASSERT_TRUE(each.create(action)) << each.what;
        AttachToNewLink(doc, 0, action);
    }
    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("actions.pdf"));
    for (size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(saved.describe(saved.annot(0, static_cast<int>(index)).getKey("/A")), cases[index].dictionary)
            << cases[index].what;
}

TEST(CPDFActionCreate, GoToAPageWithoutRectangleTakesTheMediaBox)
{
    // The expected rectangle shows that CreateGoTo with no rectangle set fills it from the 400 by
    // 500 page: left 0, top 500, right 400, bottom 0. The written XYZ then takes left 0 and top
    // 500.
    host::PDDoc doc = OpenBuilt(PdfBuilder().pages(1).page(400, 500));
    CPDFAction action(doc);
    ASSERT_TRUE(action.CreateGoTo(1));
    host::ASFixedRect rect{};
    action.GetDestRect(rect);
    EXPECT_EQ(rect, (host::ASFixedRect{0, Points(500), Points(400), 0}));
    AttachToNewLink(doc, 0, action);
    EXPECT_EQ(SavedAction(doc, 0), "<< /D [page 1 /XYZ 0 500 null] /S /GoTo >>");
}

TEST(CPDFActionCreate, CreatorsRefuseWhatTheyCannotMakeAndKeepTheWrappedAction)
{
    // An action over a null document has nowhere to make objects, so every creator answers false
    // and the wrapper never becomes valid.
    CPDFAction orphan{host::PDDoc()};
    EXPECT_FALSE(orphan.CreateGoTo(0));
    EXPECT_FALSE(orphan.CreateGoTo(CString("x")));
    EXPECT_FALSE(orphan.CreateGoToR(CString("/x.pdf"), 0));
    EXPECT_FALSE(orphan.CreateGoToR(host::ASPathName("/x.pdf"), 0, host::ASPathName()));
    EXPECT_FALSE(orphan.CreateLaunch(CString("/x")));
    EXPECT_FALSE(orphan.CreateURI(CString("https://example.org")));
    EXPECT_FALSE(orphan.IsPDActionValid());

    host::PDDoc doc = OpenBuilt(PdfBuilder().pages(1));
    CPDFAction action(doc);
    ASSERT_TRUE(action.CreateURI(CString("https://example.org")));
    // A copy of the wrapped action, to show afterwards that each refused creator left it
    // unchanged.
    const host::PDAction first = action;
    // Blank or empty paths and addresses are refused, as are an empty path name and a page past
    // the last one.
    EXPECT_FALSE(action.CreateGoToR(CString("   "), 0));
    EXPECT_FALSE(action.CreateGoToR(CString(""), CString("name")));
    EXPECT_FALSE(action.CreateLaunch(CString("  ")));
    EXPECT_FALSE(action.CreateURI(CString("")));
    EXPECT_FALSE(action.CreateGoToR(host::ASPathName(), 0, host::ASPathName()));
    // A page that is not there is a host error, caught.
    EXPECT_FALSE(action.CreateGoTo(5));
    EXPECT_EQ(static_cast<host::PDAction>(action), first);

    // A later creator leaves the action it replaces as it was.
    AttachToNewLink(doc, 0, action);
    // The first link took the URI action before this creator ran. The Launch action replaces what
    // the wrapper holds and goes to link 1.
    ASSERT_TRUE(action.CreateLaunch(CString("/bin/tool")));
    AttachToNewLink(doc, 0, action);
    // Link 0 still shows the URI after the save, so the later creator made a new object instead of
    // rewriting the old one.
    EXPECT_EQ(SavedAction(doc, 0), "<< /S /URI /URI (https://example.org) >>");
}

TEST(CPDFActionCreate, FitTypeZoomAndTheirCodes)
{
    // Before anything is set, the fit code is 0 and the zoom reads -32768, the value these tests
    // expect when no zoom is set.
    CPDFAction action{host::PDDoc()};
    EXPECT_EQ(action.GetFitType(), 0);
    EXPECT_DOUBLE_EQ(action.GetZoom(), -32768.0);

    // Zooms of 0 or below are refused, and the zoom stays as it was.
    EXPECT_FALSE(action.SetZoom(0));
    EXPECT_FALSE(action.SetZoom(-2));
    EXPECT_DOUBLE_EQ(action.GetZoom(), -32768.0);
    // Setting a zoom also switches the fit code to 1.
    ASSERT_TRUE(action.SetZoom(1.5f));
    EXPECT_EQ(action.GetFitType(), 1);
    EXPECT_DOUBLE_EQ(action.GetZoom(), 1.5);

    ASSERT_TRUE(action.SetFitType(CPDFAction::kFitBV));
    // Codes outside 0 to 8 are refused. Moving among the other codes keeps the zoom, and only code
    // 0 clears it.
    EXPECT_FALSE(action.SetFitType(9));
    EXPECT_FALSE(action.SetFitType(-1));
    EXPECT_EQ(action.GetFitType(), 8);
    EXPECT_DOUBLE_EQ(action.GetZoom(), 1.5);

    ASSERT_TRUE(action.SetFitType(1));
    EXPECT_DOUBLE_EQ(action.GetZoom(), 1.5);
    ASSERT_TRUE(action.SetFitType(0));
    EXPECT_DOUBLE_EQ(action.GetZoom(), -32768.0);
    EXPECT_EQ(action.GetFitType(), 0);

    const host::ASAtom xyz = host::atomFromString("XYZ");
    // GetFitTypeIndex maps a fit name and a zoom back to a code. XYZ gives 1 with a real zoom and
    // 0 with kNoZoom, FitR ignores the zoom, and an unknown name falls back to 0.
    EXPECT_EQ(CPDFAction::GetFitTypeIndex(xyz, CPDFAction::kNoZoom), 0);
    EXPECT_EQ(CPDFAction::GetFitTypeIndex(xyz, host::FixedOne), 1);
    EXPECT_EQ(CPDFAction::GetFitTypeIndex(host::atomFromString("FitBV"), CPDFAction::kNoZoom), 8);
    EXPECT_EQ(CPDFAction::GetFitTypeIndex(host::atomFromString("FitR"), host::FixedOne), 6);
    EXPECT_EQ(CPDFAction::GetFitTypeIndex(host::atomFromString("Zoomed"), host::FixedOne), 0);
}

} // namespace
