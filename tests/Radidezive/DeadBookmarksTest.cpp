// The action check and the deletion of dead bookmarks.
#include <gtest/gtest.h>

#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <regex>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Services/COrvindalePrefs.h"
#include "LocalHttpServer.h"
#include "Radidezive/Engine/BookmarkActionCheck.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

using Handle = QPDFObjectHandle;

// Each test gets fresh preferences, an app-data scope and a scratch folder holding a three-page
// other.pdf with the named destination "there" and an in.pdf with a seven-item outline.
class DeadBookmarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preferences sit in a global pointer; each test makes its own so that a setter called
        // in one test does not carry into the next, and TearDown deletes it and sets it back to
        // null.
        smOrvindalePreferences = new COrvindalePrefs;
        testsupport::PdfBuilder().pages(3).namedDestination("there", 1).write(folder.file("other.pdf"));
        // Each entry gives a title, a depth and the item's dictionary text. Against the three-page
        // other.pdf, page 3 is past the end, page 2 the last page and -1 negative; "Group" has no
        // action.
        WriteOutline(folder.file("in.pdf"), 4,
                     {{"Good", 0, "/Dest [{page 0} /Fit]"},
                      {"MissingFile", 0, "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"},
                      {"GoodChild", 1, "/Dest [{page 1} /Fit]"},
                      {"PastTheEnd", 1, "/A << /S /GoToR /F (other.pdf) /D [3 /Fit] >>"},
                      {"LastPage", 0, "/A << /S /GoToR /F (other.pdf) /D [2 /Fit] >>"},
                      {"Group", 0, ""},
                      {"Negative", 1, "/A << /S /GoToR /F (other.pdf) /D [-1 /Fit] >>"}});
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    // in.pdf is reopened on each call, so every call starts from the file as written and returns
    // the saved outline's shape.
    std::string DeleteDead()
    {
        OpenPdf pdf(folder.file("in.pdf"));
        DeleteDeadBoomarks(host::outlineRoot(pdf.doc()), pdf.doc());
        return pdf.SavedShape();
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_F(DeadBookmarks, GoodChildrenMoveUpByDefault)
{
    // With default preferences MissingFile, PastTheEnd and Negative go, and GoodChild moves up in
    // place of its dead parent.
    EXPECT_EQ(DeleteDead(), "Good GoodChild LastPage Group");
}

TEST_F(DeadBookmarks, ValidChildrenGoWithTheirDeadParent)
{
    // With both preferences set, GoodChild goes with its dead parent MissingFile.
    smOrvindalePreferences->BmkSetValidChilds(true);
    smOrvindalePreferences->BmkSetDeadChildsOnly(true);
    EXPECT_EQ(DeleteDead(), "Good LastPage Group");
}

TEST_F(DeadBookmarks, OnlyDeadChildrenGoWhenAParentKeepsAGoodChild)
{
    smOrvindalePreferences->BmkSetDeadChildsOnly(true);
    // With only the dead-children preference set, MissingFile stays because it keeps a good child,
    // shown as "MissingFile(GoodChild)", while its dead child PastTheEnd goes.
    EXPECT_EQ(DeleteDead(), "Good MissingFile(GoodChild) LastPage Group");
}

// Each action alone, checked against the document "in.pdf" of the folder.
struct ActionCase {
    // The action field holds the text of the /A dictionary; good is the result ActionIsGood is
    // expected to give.
    const char* name;
    const char* action;
    bool good;
};

class ActionChecks : public ::testing::TestWithParam<ActionCase> {
protected:
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_P(ActionChecks, GoodOrDead)
{
    const ActionCase& c = GetParam();
    // Here the preferences are made in the test body; named-destination checking is turned on so
    // the rows naming "there" and "elsewhere" are looked up in other.pdf.
    smOrvindalePreferences = new COrvindalePrefs;
    smOrvindalePreferences->LnkSetCheckNamedDestinations(true);
    testsupport::PdfBuilder().pages(3).namedDestination("there", 1).write(folder.file("other.pdf"));
    // launch.txt only has to exist for the "launch present" row; it is written as a PDF, and its
    // content does not matter.
    testsupport::PdfBuilder().pages(1).write(folder.file("launch.txt"));
    // The callback adds one article thread titled "Story" with a single bead whose /N and /V point
    // back to itself. With one thread, index 0 and the title "Story" are found, while index 1 and
    // "Other" are not.
    WriteOutline(folder.file("in.pdf"), 2, {{"It", 0, std::string("/A ") + c.action}}, [](QPDF& pdf) {
        Handle threads = Handle::parse("[]");
        const std::vector<Handle> pages = pdf.getAllPages();
        Handle thread = pdf.makeIndirectObject(Handle::parse("<< /Type /Thread /I << /Title (Story) >> >>"));
        Handle bead = pdf.makeIndirectObject(Handle::parse("<< /Type /Bead /R [0 0 100 100] >>"));
        bead.replaceKey("/T", thread);
        bead.replaceKey("/N", bead);
        bead.replaceKey("/V", bead);
        bead.replaceKey("/P", pages.at(0));
        thread.replaceKey("/F", bead);
        threads.appendItem(thread);
        pdf.getRoot().replaceKey("/Threads", threads);
    });
    OpenPdf pdf(folder.file("in.pdf"));
    const host::PDBookmark it = host::bookmarkFirstChild(host::outlineRoot(pdf.doc()));
    EXPECT_EQ(ActionIsGood(host::bookmarkAction(it), pdf.doc(), false), c.good) << c.name;
    // The preferences are freed at the end of the body because this fixture has no TearDown of its
    // own.
    delete smOrvindalePreferences;
    smOrvindalePreferences = nullptr;
}

// In "next dead" one dead action in the /Next array (the missing gone.txt) makes the whole chain
// dead; in "next empty or odd" a /Next that is not an array or dictionary does not.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionChecks,
    ::testing::Values(
        ActionCase{"goto page", "<< /S /GoTo /D [{page 1} /Fit] >>", true},
        ActionCase{"goto missing name", "<< /S /GoTo /D (nowhere) >>", false},
        ActionCase{"gotor last page", "<< /S /GoToR /F (other.pdf) /D [2 /Fit] >>", true},
        ActionCase{"gotor page count", "<< /S /GoToR /F (other.pdf) /D [3 /Fit] >>", false},
        ActionCase{"gotor named there", "<< /S /GoToR /F (other.pdf) /D (there) >>", true},
        ActionCase{"gotor named missing", "<< /S /GoToR /F (other.pdf) /D /elsewhere >>", false},
        ActionCase{"gotor not a pdf", "<< /S /GoToR /F (in.pdf.none) /D [0 /Fit] >>", false},
        ActionCase{"gotor a folder", "<< /S /GoToR /F (.) /D [0 /Fit] >>", false},
        ActionCase{"launch present", "<< /S /Launch /F (launch.txt) >>", true},
        ActionCase{"launch missing", "<< /S /Launch /F (gone.txt) >>", false},
        ActionCase{"uri unchecked", "<< /S /URI /URI (https://example.invalid/x) >>", true},
        ActionCase{"uri not a string", "<< /S /URI /URI 12 >>", false},
        ActionCase{"named action", "<< /S /Named /N /NextPage >>", true},
        ActionCase{"javascript", "<< /S /JavaScript /JS (1) >>", true},
        ActionCase{"thread by title", "<< /S /Thread /D (Story) >>", true},
        ActionCase{"thread by index", "<< /S /Thread /D 0 >>", true},
        ActionCase{"thread index past the end", "<< /S /Thread /D 1 >>", false},
        ActionCase{"thread unknown title", "<< /S /Thread /D (Other) >>", false},
        ActionCase{"next dead", "<< /S /Named /N /NextPage /Next [<< /S /Named /N /FirstPage >> << /S /Launch /F (gone.txt) >>] >>", false},
        ActionCase{"next empty or odd", "<< /S /Named /N /NextPage /Next 5 >>", true}));

TEST(ActionChain, ALoopInNextEndsAsDead)
{
    testsupport::ScratchFolder folder;
    // Two indirect actions point at each other through /Next; the check has to end and report the
    // chain as dead rather than walk it forever.
    WriteOutline(folder.file("in.pdf"), 1, {{"Loop", 0, ""}}, [](QPDF& pdf) {
        Handle first = pdf.makeIndirectObject(Handle::parse("<< /S /Named /N /NextPage >>"));
        Handle second = pdf.makeIndirectObject(Handle::parse("<< /S /Named /N /PrevPage >>"));
        first.replaceKey("/Next", second);
        second.replaceKey("/Next", first);
        // The loop becomes the /A of the first outline item, whose entry was written empty.
        pdf.getRoot().getKey("/Outlines").getKey("/First").replaceKey("/A", first);
    });
    OpenPdf pdf(folder.file("in.pdf"));
    const host::PDBookmark loop = host::bookmarkFirstChild(host::outlineRoot(pdf.doc()));
    EXPECT_FALSE(ActionIsGood(host::bookmarkAction(loop), pdf.doc(), false));
}

class WebAddresses : public ::testing::Test {
protected:
    // Each test gets a local HTTP server whose requests list records every request line it
    // receives.
    LocalHttpServer server;
};

TEST_F(WebAddresses, AnswersDecide)
{
    ASSERT_TRUE(server.isListening());
    EXPECT_TRUE(webcheck::CheckURLFile(server.Url("/ok/Case?Query=1#part")));
    // The fragment "#part" is left out of the request line, while the path's case and the query
    // are kept.
    EXPECT_TRUE(server.requests.contains("HEAD /ok/Case?Query=1 HTTP/1.1")) << server.requests.join("; ").toStdString();
    EXPECT_FALSE(webcheck::CheckURLFile(server.Url("/missing")));
    // The server refuses HEAD for this path; the check then sends a GET, and that answer counts as
    // good.
    EXPECT_TRUE(webcheck::CheckURLFile(server.Url("/head-refused")));
    EXPECT_TRUE(server.requests.contains("GET /head-refused HTTP/1.1"));
    // The second argument bounds the wait; a server that never answers within it counts as dead.
    EXPECT_FALSE(webcheck::CheckURLFile(server.Url("/silent"), 300)) << "no answer in time is dead";
    EXPECT_TRUE(webcheck::CheckURLFile("mailto:someone@example.invalid")) << "other schemes cannot be checked";
}

TEST_F(WebAddresses, RelativePathsStayOnTheFileSystem)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("a file.pdf"));
    EXPECT_TRUE(webcheck::URLPathIsRelative("docs/a.pdf"));
    // Text naming a www host is not taken as a relative path.
    EXPECT_FALSE(webcheck::URLPathIsRelative("See WWW.example.org"));
    // The percent escape is decoded and the fragment dropped before the file is looked for, so
    // "a%20file.pdf#page=2" finds "a file.pdf". "." names a folder, not a file, and fails.
    EXPECT_TRUE(webcheck::RelativeFileExists(folder.path().string(), "a%20file.pdf#page=2"));
    EXPECT_FALSE(webcheck::RelativeFileExists(folder.path().string(), "gone.pdf"));
    EXPECT_FALSE(webcheck::RelativeFileExists(folder.path().string(), "."));
    EXPECT_EQ(webcheck::WebRequestAddress("www.Example.org/A#x"), "http://www.Example.org/A");
}

TEST_F(WebAddresses, DeadWebBookmarksGoOnlyWhenThePreferenceAsks)
{
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    WriteOutline(folder.file("in.pdf"), 1,
                 {{"Up", 0, "/A << /S /URI /URI (" + server.Url("/ok") + ") >>"},
                  {"Down", 0, "/A << /S /URI /URI (" + server.Url("/missing") + ") >>"},
                  {"Beside", 0, "/A << /S /URI /URI (in.pdf) >>"},
                  {"Gone", 0, "/A << /S /URI /URI (gone.html) >>"}});
    // Without LnkSetReportOnWeblinks no URI bookmark is checked, so all four stay and the server
    // gets no request.
    smOrvindalePreferences = new COrvindalePrefs;
    {
        OpenPdf pdf(folder.file("in.pdf"));
        DeleteDeadBoomarks(host::outlineRoot(pdf.doc()), pdf.doc());
        EXPECT_EQ(pdf.SavedShape(), "Up Down Beside Gone");
        EXPECT_TRUE(server.requests.isEmpty()) << "no request without the preference";
    }
    smOrvindalePreferences->LnkSetReportOnWeblinks(true);
    {
        OpenPdf pdf(folder.file("in.pdf"));
        DeleteDeadBoomarks(host::outlineRoot(pdf.doc()), pdf.doc());
        // With the preference on, the relative URIs resolve against the folder: Down (missing on
        // the server) and Gone (no such file) are removed.
        EXPECT_EQ(pdf.SavedShape(), "Up Beside");
    }
    delete smOrvindalePreferences;
    smOrvindalePreferences = nullptr;
}

} // namespace
