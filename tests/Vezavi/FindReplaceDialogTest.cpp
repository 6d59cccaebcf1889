// The Find and Replace Destinations dialog driven through its widgets
// offscreen, on the real manual and on small fixtures: Find Next stepping
// through links and then bookmarks, Replace and Replace All with their
// progress and cancel, the refusal of page numbers that cannot be gone to,
// and the batch set-up run. Every written document is read back with qpdf.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "LinkFixture.h"
#include "TopLevelDialogs.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "Vezavi/Commands/VezaviCommandHandler.h"
#include "PdfContent.h"
#include "host/batch.h"
#include "host/outlines.h"
#include "host/view_bookmark_pane.h"
#include "host/view_idle.h"
#include "host/view_modal.h"

namespace linktest {
namespace {

// Tests that only read or search the manual open it in place. Tests that change it work on the
// copy OpenManualCopy makes.
std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

template <class Widget>
Widget* Child(QWidget& dialog, const char* name)
{
    // The same lookup as in the other dialog tests: a missing widget is reported by name and null
    // is returned.
    Widget* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A link as the file stores it: its page, its place in the page's
// /Annots, and the named destination its go-to names (empty when none).
struct StoredLink {
    // Zero-based page index.
    int page;
    // The position in the page's /Annots array, counting every entry whatever its type.
    int index;
    std::string name;
    // All three fields are compared, so Selected and the expected lists built from NamedLinks both
    // leave name empty.
    bool operator==(const StoredLink&) const = default;
};

std::vector<StoredLink> NamedLinks(const std::string& path)
{
    QPDF pdf;
    // The saved file itself is read, not the viewer's copy, so the checks test what was written.
    pdf.processFile(path.c_str());
    std::vector<StoredLink> links;
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t p = 0; p < pages.size(); ++p) {
        QPDFObjectHandle annots = pages[p].getObjectHandle().getKey("/Annots");
        // A page without an /Annots array yields no links.
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle action = annots.getArrayItem(i).getKey("/A");
            // Only actions whose /D is a string count. Array destinations and actions with no /D
            // are skipped, but the index still moves past them.
            if (action.isDictionary() && action.getKey("/D").isString())
                links.push_back({static_cast<int>(p), i, action.getKey("/D").getUTF8Value()});
        }
    }
    return links;
}

// The page each link goes to (-1: none), page by page.
std::vector<std::vector<int>> TargetPages(const std::string& path)
{
    // There is one inner list per page, empty when the page has no links, so comparing two results
    // also compares how many links each page has.
    std::vector<std::vector<int>> pages;
    for (const std::vector<ReadLink>& links : readLinks(path)) {
        pages.emplace_back();
        for (const ReadLink& link : links)
            pages.back().push_back(link.targetPage);
    }
    return pages;
}

// The titles of the outline items (pre-order) whose destination is the name.
std::vector<std::string> BookmarksTo(const std::string& path, const std::string& name)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFOutlineDocumentHelper outlines(pdf);
    std::vector<std::string> titles;
    // The walk recurses through getKids, so nested items are visited right after their parent.
    std::function<void(std::vector<QPDFOutlineObjectHelper>)> walk = [&](std::vector<QPDFOutlineObjectHelper> items) {
        for (QPDFOutlineObjectHelper& item : items) {
            QPDFObjectHandle dest = item.getObjectHandle().getKey("/Dest");
            QPDFObjectHandle action = item.getObjectHandle().getKey("/A");
            // When an item has an /A dictionary, its /D is used instead of /Dest.
            if (action.isDictionary())
                dest = action.getKey("/D");
            if (dest.isString() && dest.getUTF8Value() == name)
                titles.push_back(item.getTitle());
            walk(item.getKids());
        }
    };
    walk(outlines.getTopLevelOutlines());
    return titles;
}

// The /A of every outline item of a saved file, as PDF syntax.
std::vector<std::string> BookmarkActions(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<std::string> actions;
    // Only top-level items are read; an item without /A unparses to "null".
    for (QPDFOutlineObjectHelper& item : QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines())
        actions.push_back(item.getObjectHandle().getKey("/A").unparse());
    return actions;
}

// Outline items with the given entries (such as "/A << ... >>"), added at
// the top level.
std::function<void(QPDF&)> WithBookmarks(const std::vector<std::string>& actions)
{
    // The list is captured by value because the returned function runs later, inside PlantLinks.
    return [actions](QPDF& pdf) {
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        QPDFObjectHandle previous;
        int number = 0;
        for (const std::string& action : actions) {
            // Items are titled "Mark 1", "Mark 2" and so on in the order given, which lets the
            // tests tell which bookmark was found.
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Title (Mark " + std::to_string(++number) + ") " + action + " >>"));
            item.replaceKey("/Parent", outlines);
            // Each new item is chained after the previous one with /Next and /Prev; the first item
            // becomes the root's /First.
            if (previous.isInitialized()) {
                previous.replaceKey("/Next", item);
                item.replaceKey("/Prev", previous);
            } else {
                outlines.replaceKey("/First", item);
            }
            previous = item;
        }
        outlines.replaceKey("/Last", previous);
        // /Count is set to the number of top-level items.
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(number));
        pdf.getRoot().replaceKey("/Outlines", outlines);
    };
}

// Cancels like a person who presses Cancel once the progress shows a text.
class CancelAt : public host::ProgressPresenter {
public:
    // The text must equal the progress text exactly.
    explicit CancelAt(std::string text) : mText(std::move(text)) {}
    void changed(const host::ProgressState& state) override
    {
        // Texts are recorded only while the progress runs, so a test can check which pages were
        // reached before the cancel.
        if (state.running)
            shown.push_back(state.text);
        // Cancel is requested on every report that carries the text, whether the progress is
        // running or not.
        if (state.text == mText)
            host::requestCancel();
    }
    std::vector<std::string> shown;

private:
    std::string mText;
};

class FindReplaceDialog : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // smLastFoundBmk is static and outlives a test. Clearing it keeps one test's found
        // bookmark from being where the next search starts or what the next Replace changes.
        CFindNext::smLastFoundBmk = {};
    }
    void TearDown() override
    {
        // The presenter may still point to a CancelAt on the stack of a test that has already
        // returned.
        host::setProgressPresenter(nullptr);
        DeleteTopLevelDialogs<CFindReplaceDlg>();
        // Blinking left from a search ends before its document goes.
        while (host::idleProcCount() > 0)
            host::runAllIdleProcsNow();
        CFindNext::smLastFoundBmk = {};
        LinkFixture::TearDown();
    }

    // The dialog the menu item opens.
    CFindReplaceDlg* OpenFromMenu()
    {
        return NewTopLevelDialog<CFindReplaceDlg>([] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); });
    }

    // Chooses a kind and the texts; options are set by clicking their boxes.
    static void Fill(CFindReplaceDlg& dialog, int kind, const QString& find, const QString& replace = {})
    {
        // The kind is the combo box index; the tests pass the kFind constants for it.
        Child<QComboBox>(dialog, "searchForComboBox")->setCurrentIndex(kind);
        // Typed anew, so that the controls are refreshed for the front document.
        Child<QLineEdit>(dialog, "findWhatLineEdit")->clear();
        Child<QLineEdit>(dialog, "findWhatLineEdit")->setText(find);
        Child<QLineEdit>(dialog, "replaceWithLineEdit")->setText(replace);
    }
    static void Click(CFindReplaceDlg& dialog, const char* name) { Child<QAbstractButton>(dialog, name)->click(); }
    static bool Enabled(CFindReplaceDlg& dialog, const char* name) { return Child<QWidget>(dialog, name)->isEnabled(); }

    // The selected link as (page, index in the page's annotations).
    StoredLink Selected(host::AVDoc* doc)
    {
        // Returns {-1, -1} when nothing is selected, when more than one annotation is selected, or
        // when the selected one is not on the page the selection names.
        const CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
        if (!selection || selection->GetNofAnnots() != 1)
            return {-1, -1, {}};
        const host::PDAnnot annot = *selection->GetFirstAnnot();
        const std::vector<host::PDAnnot> page = annotsOn(doc, static_cast<int>(selection->GetPageNum()));
        // The name is left empty so the result can equal a StoredLink built with {}.
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i] == annot)
                return {static_cast<int>(selection->GetPageNum()), static_cast<int>(i), {}};
        return {-1, -1, {}};
    }

    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        // Each alert becomes "title: message", the form the expected texts use.
        for (const host::AlertRecord& alert : host::recordedAlerts())
            texts.push_back(alert.request.title + ": " + alert.request.message);
        return texts;
    }

    // A copy of the manual in the scratch folder, open in the viewer.
    host::AVDoc* OpenManualCopy()
    {
        // copy_file fails if manual.pdf is already there, so this works once per scratch folder.
        std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
        return open(folder.file("manual.pdf"));
    }

    // A document of `pages` pages with the links planted.
    host::AVDoc* OpenPlanted(const std::vector<Planted>& links, int pages = 4,
                             const std::function<void(QPDF&)>& more = {})
    {
        // Each call overwrites base.pdf and in.pdf, so a test that calls this in a loop closes its
        // documents first.
        testsupport::PdfBuilder().pages(pages).write(folder.file("base.pdf"));
        // more lets a caller add to the file, as WithBookmarks does with outline items.
        PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links, more);
        return open(folder.file("in.pdf"));
    }
};

// A go-to in another file, old.pdf. An external-file search for "old.pdf" or "old" matches it, and
// replacing "old" with "new" gives new.pdf.
const char* kOldRemote = "/A << /S /GoToR /F (old.pdf) /D [0 /Fit] >>";

// ---- The form ----------------------------------------------------------------

TEST_F(FindReplaceDialog, OpensCollapsedWithItsDefaultsAndMoreShowsTheOptions)
{
    // A dialog built directly, with no document open.
    CFindReplaceDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Find and Replace Destinations");
    // 267 is the collapsed height; the Options group starts at or below it, so it is hidden.
    EXPECT_EQ(dialog.height(), 267);
    EXPECT_GE(Child<QGroupBox>(dialog, "groupBox_2")->geometry().top(), 267) << "the Options group is cut off";
    EXPECT_TRUE(Child<QCheckBox>(dialog, "searchInLinksCheckBox")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog, "searchDirectionComboBox")->currentText(), "Down");
    EXPECT_EQ(Child<QLabel>(dialog, "optionsLabel")->text(), "Down");
    EXPECT_EQ(Child<QCheckBox>(dialog, "convertCheckBox")->text(), "Convert to web link");
    for (const char* button : {"findNextButton", "replaceButton", "replaceAllButton"})
        EXPECT_FALSE(Enabled(dialog, button)) << button;

    Click(dialog, "moreButton");
    // More grows the dialog to 415 so the whole Options group shows. A second click brings it back
    // to 267 and relabels the button More.
    EXPECT_EQ(dialog.height(), 415);
    EXPECT_LE(Child<QGroupBox>(dialog, "groupBox_2")->geometry().bottom(), 415);
    Click(dialog, "moreButton");
    EXPECT_EQ(dialog.height(), 267);
    EXPECT_EQ(Child<QPushButton>(dialog, "moreButton")->text(), "More");

    const std::vector<std::pair<int, QString>> convertTexts = {{1, "Convert to open file"},
                                                               {2, "Convert to named destination"},
                                                               {3, "Convert to GoTo page"},
                                                               {0, "Convert to web link"}};
    // The convert box's text follows the kind. The list ends on kind 0, so the text must also
    // change back.
    for (const auto& [kind, text] : convertTexts) {
        Child<QComboBox>(dialog, "searchForComboBox")->setCurrentIndex(kind);
        EXPECT_EQ(Child<QCheckBox>(dialog, "convertCheckBox")->text(), text);
    }
}

TEST_F(FindReplaceDialog, ControlsAreEnabledByTheChosenOptions)
{
    open(Manual());
    struct Case {
        const char* what;
        std::function<void(CFindReplaceDlg&)> choose;
        bool findWhat, replaceWith, findNext, replaceAll;
    };
    const std::vector<Case> cases = {
        {"a find text in links", [](CFindReplaceDlg& d) { Fill(d, 0, "x"); }, true, true, true, true},
        {"blanks count as text", [](CFindReplaceDlg& d) { Fill(d, 0, "  "); }, true, true, true, true},
        {"no scope",
         [](CFindReplaceDlg& d) {
             Fill(d, 0, "x");
             // Clicking the links box unchecks the only scope that is on by default, so Find Next
             // and Replace All turn off while the texts stay editable.
             Click(d, "searchInLinksCheckBox");
         },
         true, true, false, false},
        {"every action of the kind",
         [](CFindReplaceDlg& d) { Click(d, "allTypeCheckBox"); }, false, false, true, false},
        {"every action of the kind, converted",
         [](CFindReplaceDlg& d) {
             // With every action of the kind chosen there is no find text, so the text boxes turn
             // off. Replace All turns on only with convert as well, because there is nothing to
             // replace with.
             Click(d, "allTypeCheckBox");
             Click(d, "convertCheckBox");
         },
         false, false, true, true},
        {"a conversion takes no replacement",
         [](CFindReplaceDlg& d) {
             // Convert with a find text: the find box stays on, but the replacement box turns off.
             Fill(d, 2, "3");
             Click(d, "convertCheckBox");
         },
         true, false, true, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog, so one case's clicks do not carry into the next.
        CFindReplaceDlg dialog;
        c.choose(dialog);
        EXPECT_EQ(Enabled(dialog, "findWhatLineEdit"), c.findWhat) << c.what;
        EXPECT_EQ(Enabled(dialog, "matchCaseCheckBox"), c.findWhat) << c.what;
        EXPECT_EQ(Enabled(dialog, "replaceWithLineEdit"), c.replaceWith) << c.what;
        EXPECT_EQ(Enabled(dialog, "findNextButton"), c.findNext) << c.what;
        EXPECT_EQ(Enabled(dialog, "replaceAllButton"), c.replaceAll) << c.what;
        // Replace needs a selected link or a found bookmark, and a fresh dialog has neither.
        EXPECT_FALSE(Enabled(dialog, "replaceButton")) << c.what << ": nothing selected or found yet";
    }

    CFindReplaceDlg summary;
    Fill(summary, 2, "3");
    Click(summary, "matchCaseCheckBox");
    Click(summary, "convertCheckBox");
    Click(summary, "bookmarksCheckBox");
    // The label lists the direction and then each option that is on, in this order.
    EXPECT_EQ(Child<QLabel>(summary, "optionsLabel")->text(),
              "Down, Match Case, Convert to named destination, Search in links, Search in bookmarks");

    // With no document open, Find Next stays enabled but Replace All does not.
    host::closeAllDocs();
    CFindReplaceDlg noDocument;
    Fill(noDocument, 0, "x");
    EXPECT_TRUE(Enabled(noDocument, "findNextButton"));
    EXPECT_FALSE(Enabled(noDocument, "replaceAllButton")) << "no front document to change";
}

// ---- Find Next ------------------------------------------------------------------

TEST_F(FindReplaceDialog, FindNextStepsThroughTheManualsLinksResumesAndThenShowsItsBookmark)
{
    host::AVDoc* doc = open(Manual());
    std::vector<StoredLink> expected;
    // The expected order is the order NamedLinks reads: page by page, then /Annots order within a
    // page.
    for (const StoredLink& link : NamedLinks(Manual()))
        if (link.name == "section.2")
            expected.push_back({link.page, link.index, {}});
    // At least three, so some links are left after the first dialog finds two.
    ASSERT_GE(expected.size(), 3u);
    const std::vector<std::string> bookmarks = BookmarksTo(Manual(), "section.2");
    ASSERT_EQ(bookmarks.size(), 1u);

    auto choose = [](CFindReplaceDlg& dialog) {
        // The find text is upper case and Match Case is not clicked, so it still matches the
        // manual's lower-case name.
        Fill(dialog, kFindNamedDestination, "SECTION.2");
        Click(dialog, "moreButton");
        Click(dialog, "matchStringCheckBox");
        Click(dialog, "bookmarksCheckBox");
    };
    CFindReplaceDlg* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog);
    // Each step selects the next link, turns to its page and enables Replace.
    for (size_t i = 0; i < 2; ++i) {
        Click(*dialog, "findNextButton");
        EXPECT_EQ(Selected(doc), expected[i]) << i;
        EXPECT_EQ(doc->pageView()->pageNumber(), expected[i].page) << i;
        EXPECT_TRUE(Enabled(*dialog, "replaceButton")) << "a link is selected";
    }
    // Closing the dialog and opening another resumes after the selected link.
    Click(*dialog, "cancelButton");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new dialog starts after the link still selected from the closed one, so the count goes
    // on at index 2.
    dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    choose(*dialog);
    for (size_t i = 2; i < expected.size(); ++i) {
        Click(*dialog, "findNextButton");
        EXPECT_EQ(Selected(doc), expected[i]) << i;
    }
    // Index 1 of the direction box is Up.
    Child<QComboBox>(*dialog, "searchDirectionComboBox")->setCurrentIndex(1);
    Click(*dialog, "findNextButton");
    EXPECT_EQ(Selected(doc), expected[expected.size() - 2]) << "up goes back one link";
    Child<QComboBox>(*dialog, "searchDirectionComboBox")->setCurrentIndex(0);
    // Back to Down, which finds the last link again.
    Click(*dialog, "findNextButton");
    EXPECT_EQ(Selected(doc), expected.back());
    EXPECT_TRUE(host::recordedAlerts().empty());

    // No link after the last: the bookmark, selected in the pane and blinked.
    const size_t idleBefore = host::idleProcCount();
    // The idle count is read before this search so the blink proc it adds can be told apart. With
    // bookmarks on and no link left, the search goes on to the outline and finds its one item to
    // section.2.
    Click(*dialog, "findNextButton");
    EXPECT_TRUE(host::recordedAlerts().empty());
    const host::PDBookmark shown = host::selectedBookmark(doc);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(host::bookmarkTitle(shown), bookmarks.front());
    EXPECT_EQ(host::bookmarkTitle(CFindNext::smLastFoundBmk), bookmarks.front());
    const uint32_t style = host::bookmarkStyle(shown);
    ASSERT_EQ(host::idleProcCount(), idleBefore + 1);
    // Each idle step flips the bookmark's Bold bit. After six flips the style is back to where it
    // started and the proc removes itself.
    host::runAllIdleProcsNow();
    EXPECT_EQ(host::bookmarkStyle(shown), style ^ host::bookmarkstyle::Bold) << "blinking";
    for (int step = 2; step <= 6; ++step)
        host::runAllIdleProcsNow();
    EXPECT_EQ(host::idleProcCount(), idleBefore) << "six steps, then it ends";
    EXPECT_EQ(host::bookmarkStyle(shown), style);
    // Neither selecting nor blinking the bookmark marks the document as needing a save.
    EXPECT_EQ(host::documentFlags(doc->pdDoc()) & host::docflags::NeedsSave, 0u) << "showing is no change";

    // Both the links and the bookmark are passed, so the next Find Next has nothing left and says
    // so.
    Click(*dialog, "findNextButton");
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{
                                "Search finished: The search finished without finding any matching results. "
                                "Please try again."}));
}

// ---- Replace and Replace All -------------------------------------------------

TEST_F(FindReplaceDialog, ReplaceAllRewritesExactlyTheOldFileTargetsOfLinksAndBookmarks)
{
    const std::string web = "/A << /S /URI /URI (http://example.org/old.pdf) >>";
    const std::string other = "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>";
    const std::string named = "/A << /S /GoToR /F (old.pdf) /D (Intro) >>";
    const std::string local = "/A << /S /GoTo /D [{page 2} /Fit] >>";
    // Page 0 holds the old-file go-to and one to other.pdf, page 1 a web link, page 2 a go-to into
    // old.pdf by name, and page 3 a local go-to and a launch of old.pdf. The two bookmarks go to
    // old.pdf and other.pdf.
    host::AVDoc* doc = OpenPlanted({{0, kOldRemote}, {0, other}, {1, web}, {2, named}, {3, local},
                                    {3, "/A << /S /Launch /F (old.pdf) >>"}},
                                   4, WithBookmarks({kOldRemote, other}));
    const std::vector<std::vector<std::string>> before = LinkActions(folder.file("in.pdf"));

    CFindReplaceDlg* dialog = OpenFromMenu();
    Fill(*dialog, kFindExternalFile, "old.pdf", "new.pdf");
    Click(*dialog, "bookmarksCheckBox");
    Click(*dialog, "replaceAllButton");
    EXPECT_TRUE(dialog->isVisible()) << "shown again after the run";
    // Four changes: the old-file links on pages 0, 2 and 3 plus the first bookmark. The count
    // takes in bookmarks as well as links.
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Find and Replace Finished: Find and Replace has finished. "
                                                      "4 links have been changed successfully."}));

    const std::string path = save(doc, "out.pdf");
    const std::vector<std::vector<std::string>> after = LinkActions(path);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NE(after[0][0].find("/F (new.pdf)"), std::string::npos) << after[0][0];
    EXPECT_EQ(after[0][1], before[0][1]) << "another file";
    EXPECT_EQ(after[1][0], before[1][0]) << "a web address is another kind";
    EXPECT_NE(after[2][0].find("/F (new.pdf)"), std::string::npos) << after[2][0];
    // Only the file is replaced; the named destination in /D is kept.
    EXPECT_NE(after[2][0].find("/D (Intro)"), std::string::npos) << "the destination stays: " << after[2][0];
    EXPECT_EQ(after[3][0], before[3][0]);
    // A launch of old.pdf counts as an external-file target and is changed too.
    EXPECT_NE(after[3][1].find("/F (new.pdf)"), std::string::npos) << after[3][1];
    const std::vector<std::string> marks = BookmarkActions(path);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NE(marks[0].find("/F (new.pdf)"), std::string::npos) << marks[0];
    EXPECT_NE(marks[1].find("/F (other.pdf)"), std::string::npos) << marks[1];
}

// The batch command with the keys a sequence gives (no "kPILFindStr", which
// only the window writes) changes what the window's Replace All changes,
// bookmarks included.
TEST_F(FindReplaceDialog, TheBatchCommandWithTheSameKeysChangesWhatReplaceAllChanges)
{
    // The find-and-replace command must be registered before commandNew can name it.
    PIInitializeVezaviCommandHandler();
    const std::string other = "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>";
    // One run with links off and one with links on, each on fresh copies of the same input.
    const struct {
        const char* what;
        bool links;
    } cases[] = {{"bookmarks only", false}, {"links and bookmarks", true}};
    testsupport::PdfBuilder().pages(2).write(folder.file("base.pdf"));
    // Bookmarks 1 and 3 go to old.pdf, and bookmark 2 goes to other.pdf.
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), {{0, kOldRemote}, {1, other}},
               WithBookmarks({kOldRemote, other, kOldRemote}));
    for (const auto& c : cases) {
        const std::string name = c.links ? "both" : "marks";
        // Two copies per case, so the window run and the batch run start from the same bytes.
        std::filesystem::copy_file(folder.file("in.pdf"), folder.file(name + "-window-in.pdf"));
        std::filesystem::copy_file(folder.file("in.pdf"), folder.file(name + "-batch-in.pdf"));

        host::AVDoc* doc = open(folder.file(name + "-window-in.pdf"));
        CFindReplaceDlg* dialog = OpenFromMenu();
        Fill(*dialog, kFindExternalFile, "old.pdf", "new.pdf");
        // Clicking unchecks the links box, which starts checked.
        if (!c.links)
            Click(*dialog, "searchInLinksCheckBox");
        Click(*dialog, "bookmarksCheckBox");
        Click(*dialog, "replaceAllButton");
        // The window is closed before its document is saved.
        dialog->reject();
        const std::string window = save(doc, name + "-window.pdf");

        // The cabinet holds the kind, both texts and the two scopes; it carries no kPILFindStr.
        host::ASCab params;
        params.putInteger(kPILFindType, kFindExternalFile);
        params.putString(kPILStrFind, "old.pdf");
        params.putString(kPILStrRepl, "new.pdf");
        params.putBoolean(kPILFindBmks, true);
        params.putBoolean(kPILFindLinks, c.links);
        const host::PDDoc batchDoc = host::openDocument(host::ASPathName(folder.file(name + "-batch-in.pdf")));
        host::AVCommand command = host::commandNew(host::atomFromString(kCommandFindReplaceLinks));
        host::commandSetParams(command, params);
        // The command runs on a document opened without a window.
        EXPECT_EQ(host::commandRunOnDocument(command, batchDoc, nullptr), host::CommandDone) << c.what;
        host::commandDestroy(command);
        const std::string batch = folder.file(name + "-batch.pdf");
        ASSERT_TRUE(host::saveDocumentAsNewFile(batchDoc, host::ASPathName(batch), host::saveflags::Full)) << c.what;
        host::closeDocument(batchDoc);

        const std::vector<std::string> marks = BookmarkActions(batch);
        ASSERT_EQ(marks.size(), 3u) << c.what;
        EXPECT_NE(marks[0].find("/F (new.pdf)"), std::string::npos) << c.what << ": " << marks[0];
        EXPECT_NE(marks[2].find("/F (new.pdf)"), std::string::npos) << c.what << ": " << marks[2];
        // firstDifference returns an empty string when the two files' content matches, so the
        // window run and the batch run must give the same content.
        EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(window),
                                               testsupport::pdfContent(batch)),
                  "")
            << c.what;
    }
}

TEST_F(FindReplaceDialog, ConvertingTheManualsDestinationsToPagesAndBackKeepsEveryTarget)
{
    host::AVDoc* doc = OpenManualCopy();
    const auto targets = TargetPages(folder.file("manual.pdf"));
    // Every link with a named destination; more than 20, so the round trip covers many.
    const size_t named = NamedLinks(folder.file("manual.pdf")).size();
    ASSERT_GT(named, 20u);

    // Each run opens a new dialog, converts every action of the chosen kind and closes the dialog.
    // Alerts are cleared first so only this run's summary is returned.
    auto convertAll = [&](int kind) {
        host::clearRecordedAlerts();
        CFindReplaceDlg* dialog = OpenFromMenu();
        Child<QComboBox>(*dialog, "searchForComboBox")->setCurrentIndex(kind);
        Click(*dialog, "allTypeCheckBox");
        Click(*dialog, "convertCheckBox");
        Click(*dialog, "replaceAllButton");
        Click(*dialog, "cancelButton");
        return AlertTexts();
    };
    const std::string summary = "Find and Replace Finished: Find and Replace has finished. " +
                                std::to_string(named) + " links have been changed successfully.";

    // Named to page: the summary counts exactly the named links. Afterwards no link names a
    // destination, yet every link reaches the same page as before.
    EXPECT_EQ(convertAll(kFindNamedDestination), std::vector<std::string>{summary});
    const std::string explicitPath = save(doc, "pages.pdf");
    EXPECT_TRUE(NamedLinks(explicitPath).empty()) << "every link goes to its page";
    EXPECT_EQ(TargetPages(explicitPath), targets);

    // Page back to named: the same number of links change, each now naming a destination that
    // starts with "Page.", still to the same pages.
    EXPECT_EQ(convertAll(kFindPageNumber), std::vector<std::string>{summary});
    const std::string namedPath = save(doc, "names.pdf");
    const std::vector<StoredLink> links = NamedLinks(namedPath);
    EXPECT_EQ(links.size(), named);
    for (const StoredLink& link : links)
        EXPECT_EQ(link.name.rfind("Page.", 0), 0u) << link.name;
    EXPECT_EQ(TargetPages(namedPath), targets);
}

TEST_F(FindReplaceDialog, ReplaceAllConvertsOnlyTheLinksHoldingTheFindText)
{
    // Two web links on page 0; only the first holds "chapter".
    host::AVDoc* doc = OpenPlanted({{0, "/A << /S /URI /URI (chapter.pdf#page=3) >>"},
                                    {0, "/A << /S /URI /URI (appendix.pdf#page=2) >>"}},
                                   2);
    CFindReplaceDlg* dialog = OpenFromMenu();
    // No replacement is typed: with convert on, the find text only picks which links are
    // converted.
    Fill(*dialog, kFindWebAddress, "chapter");
    Click(*dialog, "convertCheckBox");
    Click(*dialog, "replaceAllButton");
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Find and Replace Finished: Find and Replace has finished. "
                                                      "1 links have been changed successfully."}));
    const auto links = LinkActions(save(doc, "out.pdf"))[0];
    // The converted link becomes a go-to in another file; the other link keeps its web address.
    EXPECT_NE(links[0].find("/S /GoToR"), std::string::npos) << links[0];
    EXPECT_NE(links[1].find("/URI (appendix.pdf#page=2)"), std::string::npos) << links[1];
}

TEST_F(FindReplaceDialog, CancelDuringReplaceAllKeepsThePagesDoneAndReportsThem)
{
    // One old-file link on each of six pages.
    std::vector<Planted> links;
    for (int page = 0; page < 6; ++page)
        links.push_back({page, kOldRemote});
    host::AVDoc* doc = OpenPlanted(links, 6);
    // Cancel is pressed when the progress reaches "page 4", by which time pages 1 to 3 are done.
    CancelAt cancel("Processing links on page 4");
    host::setProgressPresenter(&cancel);

    CFindReplaceDlg* dialog = OpenFromMenu();
    Fill(*dialog, kFindExternalFile, "old.pdf", "new.pdf");
    Click(*dialog, "replaceAllButton");
    // Cleared at once, since cancel lives on this stack.
    host::setProgressPresenter(nullptr);

    // After the cancel, the progress is closed and no modal level is left.
    EXPECT_FALSE(host::progressState().running);
    EXPECT_EQ(host::modalDepth(), 0);
    EXPECT_NE(std::find(cancel.shown.begin(), cancel.shown.end(), "Processing links on page 1"), cancel.shown.end());
    // The summary still appears and counts the three links changed before the cancel.
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Find and Replace Finished: Find and Replace has finished. "
                                                      "3 links have been changed successfully."}));
    const auto after = LinkActions(save(doc, "out.pdf"));
    // Page indexes 0-2 carry new.pdf. Index 3, the page whose text set off the cancel, and the two
    // after it keep old.pdf.
    for (int page = 0; page < 6; ++page)
        EXPECT_NE(after[page][0].find(page < 3 ? "(new.pdf)" : "(old.pdf)"), std::string::npos) << page;
}

TEST_F(FindReplaceDialog, ReplaceChangesOnlyTheSelectedLinkAndTheFoundBookmark)
{
    // Two identical links on page 0 and two identical bookmarks, all to old.pdf.
    host::AVDoc* doc = OpenPlanted({{0, kOldRemote}, {0, kOldRemote}}, 2, WithBookmarks({kOldRemote, kOldRemote}));
    CFindReplaceDlg* dialog = OpenFromMenu();
    // Only "old" is replaced, so old.pdf becomes new.pdf.
    Fill(*dialog, kFindExternalFile, "old", "new");
    Click(*dialog, "findNextButton");
    // Find Next selects the first link on page 0.
    ASSERT_EQ(Selected(doc), (StoredLink{0, 0, {}}));
    ASSERT_TRUE(Enabled(*dialog, "replaceButton"));
    Click(*dialog, "replaceButton");
    EXPECT_TRUE(host::recordedAlerts().empty()) << "Replace tells nothing";

    // Bookmarks only: the first is found and replaced alone.
    host::docClearSelection(doc, true);
    // With the link selection cleared, More shows the options so links can be turned off and
    // bookmarks on.
    Click(*dialog, "moreButton");
    Click(*dialog, "searchInLinksCheckBox");
    Click(*dialog, "bookmarksCheckBox");
    Click(*dialog, "findNextButton");
    ASSERT_EQ(host::bookmarkTitle(CFindNext::smLastFoundBmk), "Mark 1");
    Click(*dialog, "replaceButton");

    const std::string path = save(doc, "out.pdf");
    const auto links = LinkActions(path)[0];
    // The second link and the second bookmark are unchanged: each Replace changes one item.
    EXPECT_NE(links[0].find("(new.pdf)"), std::string::npos) << links[0];
    EXPECT_NE(links[1].find("(old.pdf)"), std::string::npos) << links[1];
    const std::vector<std::string> marks = BookmarkActions(path);
    EXPECT_NE(marks[0].find("(new.pdf)"), std::string::npos) << marks[0];
    EXPECT_NE(marks[1].find("(old.pdf)"), std::string::npos) << marks[1];
}

TEST_F(FindReplaceDialog, ABookmarkFoundElsewhereOrNoLongerMatchingIsNeitherStartNorChanged)
{
    // Two matching files, each with two old-file bookmarks and no links.
    testsupport::PdfBuilder().pages(2).write(folder.file("base.pdf"));
    PlantLinks(folder.file("base.pdf"), folder.file("first.pdf"), {}, WithBookmarks({kOldRemote, kOldRemote}));
    std::filesystem::copy_file(folder.file("first.pdf"), folder.file("second.pdf"));
    host::AVDoc* first = open(folder.file("first.pdf"));
    CFindReplaceDlg* dialog = OpenFromMenu();
    Fill(*dialog, kFindExternalFile, "old", "new");
    Click(*dialog, "searchInLinksCheckBox");
    Click(*dialog, "bookmarksCheckBox");
    Click(*dialog, "findNextButton");
    // The found bookmark records which document it belongs to.
    ASSERT_EQ(CFindNext::smLastFoundBmk.doc(), first->pdDoc());

    // Another document in front: its search starts at its own top.
    host::AVDoc* second = open(folder.file("second.pdf"));
    // Filling in again refreshes the controls for the document now in front.
    Fill(*dialog, kFindExternalFile, "old", "new");
    // Replace is off because the found bookmark belongs to first.pdf while second.pdf is in front.
    EXPECT_FALSE(Enabled(*dialog, "replaceButton")) << "the bookmark found is not of this document";
    Click(*dialog, "findNextButton");
    ASSERT_EQ(CFindNext::smLastFoundBmk.doc(), second->pdDoc());
    // Mark 1, not Mark 2: the search in second.pdf starts at its own top, not after first.pdf's
    // find.
    EXPECT_EQ(host::bookmarkTitle(CFindNext::smLastFoundBmk), "Mark 1");
    // A find text the bookmark no longer holds: Replace leaves it.
    Fill(*dialog, kFindExternalFile, "gone", "new");
    // The found bookmark holds old.pdf, not "gone", so Replace leaves it.
    Click(*dialog, "replaceButton");
    // first.pdf is in front again while the found bookmark is second.pdf's, and Replace leaves
    // second.pdf's bookmark alone.
    host::setActiveDoc(first);
    Fill(*dialog, kFindExternalFile, "old", "new");
    Click(*dialog, "replaceButton");
    host::closeDoc(first);
    // Idle work left from the searches runs now, after first.pdf has closed.
    host::runAllIdleProcsNow();

    const std::string path = save(second, "out.pdf");
    // Every bookmark of second.pdf still goes to old.pdf, and no step raised an alert.
    for (const std::string& action : BookmarkActions(path))
        EXPECT_NE(action.find("(old.pdf)"), std::string::npos) << action;
    EXPECT_TRUE(host::recordedAlerts().empty());
}

TEST_F(FindReplaceDialog, PageNumbersThatCannotBeGoneToAreRefusedOrLeftAlone)
{
    struct Case {
        const char* find;
        const char* replace;
        bool refused;
        int changed;       // links changed when run
        int targetOfFirst; // page index the first link goes to afterwards
    };
    // The first link goes to page index 2, which the dialog calls page 3, so "3" to "5" sends it
    // to index 4. Refused: a replacement of 0, a negative one, letters, and a find text of 0. Run
    // but changing nothing: an empty replacement, a find text with letters, and page 99 in a
    // 14-page file.
    const std::vector<Case> cases = {
        {"3", "5", false, 1, 4},      {"3", "0", true, 0, 2},      {"3", "-2", true, 0, 2},
        {"3", "abc", true, 0, 2},     {"0", "5", true, 0, 2},      {"3", "", false, 0, 2},
        {"12abc", "5", false, 0, 2},  {"3", "99", false, 0, 2},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the case's find and replace texts.
        SCOPED_TRACE(std::string(c.find) + " -> " + c.replace);
        host::clearRecordedAlerts();
        host::AVDoc* doc = OpenPlanted({{0, "/A << /S /GoTo /D [{page 2} /Fit] >>"},
                                        {0, "/A << /S /GoTo /D [{page 11} /Fit] >>"}},
                                       14);
        // Read after opening so a refused run can be shown to leave the count unchanged.
        const uint64_t changes = host::documentChangeCount(doc->pdDoc());
        CFindReplaceDlg* dialog = OpenFromMenu();
        Fill(*dialog, kFindPageNumber, c.find, c.replace);
        Click(*dialog, "replaceAllButton");
        if (c.refused) {
            EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Error: Invalid page number"});
            EXPECT_EQ(host::documentChangeCount(doc->pdDoc()), changes);
        } else {
            EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Find and Replace Finished: Find and Replace has "
                                                             "finished. " +
                                                             std::to_string(c.changed) +
                                                             " links have been changed successfully."});
        }
        const auto targets = readLinks(save(doc, "out.pdf"))[0];
        EXPECT_EQ(targets[0].targetPage, c.targetOfFirst);
        // The second link goes to index 11 (page 12), which never matches page 3, so it stays put
        // in every case.
        EXPECT_EQ(targets[1].targetPage, 11);
        // The dialog is deleted and every document closed before the next case rewrites base.pdf
        // and in.pdf.
        delete dialog;
        host::closeAllDocs();
    }
}

TEST_F(FindReplaceDialog, FindNextForAPageNumberSkipsLongerNumbersHoldingIt)
{
    // Page 0 holds a link to index 11 (page 12) and then one to index 1 (page 2). Page 1 holds
    // another link to page 12 with an XYZ view.
    host::AVDoc* doc = OpenPlanted({{0, "/A << /S /GoTo /D [{page 11} /Fit] >>"},
                                    {0, "/A << /S /GoTo /D [{page 1} /Fit] >>"},
                                    {1, "/A << /S /GoTo /D [{page 11} /XYZ null null null] >>"}},
                                   14);
    CFindReplaceDlg* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    Fill(*dialog, kFindPageNumber, "2");
    // The match-string box is left unchecked, yet the search for page 2 still skips page 12.
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "matchStringCheckBox")->isChecked());
    Click(*dialog, "findNextButton");
    EXPECT_EQ(Selected(doc), (StoredLink{0, 1, {}})) << "page 12 holds a 2 but is another page";
    Click(*dialog, "findNextButton");
    // Page 1's link to page 12 is skipped too, so the next search finds nothing.
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{
                                "Search finished: The search finished without finding any matching results. "
                                "Please try again."}));
}

// ---- The batch set-up ---------------------------------------------------------

TEST_F(FindReplaceDialog, BatchSetUpShowsTheCommandsSettingsAndOkStoresTheForm)
{
    // A name with non-ASCII letters and a space, to check that the text is stored and read back as
    // UTF-8.
    const QString name = QString::fromUtf8("Übersicht ñame");
    auto params = std::make_unique<host::ASCab>();
    params->putInteger(kPILFindType, kFindNamedDestination);
    params->putBoolean(kPILConvTo, true);
    params->putBoolean(kPILFindStr, true);
    params->putString(kPILStrFind, "intro");
    CFindReplaceDlg dialog;
    // A dialog given a cabinet opens as the batch set-up.
    dialog.mFindCab = std::move(params);
    // The timer is parented to the dialog and fires inside ExecModal's loop, where the widgets can
    // be checked and the dialog closed.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(Child<QPushButton>(dialog, "replaceButton")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(dialog, "replaceAllButton")->isVisible());
        // The set-up opens collapsed, at 267.
        EXPECT_EQ(dialog.height(), 267);
        EXPECT_TRUE(Child<QCheckBox>(dialog, "convertCheckBox")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "searchInLinksCheckBox")->isChecked()) << "the convert box is a choice";
        EXPECT_EQ(Child<QLineEdit>(dialog, "findWhatLineEdit")->text(), "intro");
        Child<QLineEdit>(dialog, "findWhatLineEdit")->setText(name);
        Click(dialog, "bookmarksCheckBox");
        QPushButton* ok = Child<QPushButton>(dialog, "findNextButton");
        EXPECT_EQ(ok->text(), "OK");
        // If OK is disabled, the dialog is rejected so ExecModal returns and the test fails
        // instead of waiting.
        if (ok->isEnabled())
            ok->click();
        else
            dialog.reject();
    });
    EXPECT_EQ(dialog.ExecModal(), QDialog::Accepted);
    // No modal level is left once ExecModal returns.
    EXPECT_EQ(host::modalDepth(), 0);
    ASSERT_NE(dialog.mFindCab, nullptr);
    const host::ASCab& stored = *dialog.mFindCab;
    EXPECT_EQ(stored.getInteger(kPILFindType, -1), kFindNamedDestination);
    EXPECT_TRUE(stored.getBoolean(kPILConvTo, false));
    EXPECT_TRUE(stored.getBoolean(kPILFindBmks, false));
    // Convert was on, so no kPILStrRepl is written.
    EXPECT_FALSE(stored.isKnown(kPILStrRepl)) << "a conversion saves no replacement";
    EXPECT_EQ(QString::fromUtf8(stored.getString(kPILStrFind, "")), name);

    // The next set-up shows the same text; Cancel keeps the command's cabinet.
    CFindReplaceDlg next;
    // The next set-up gets a copy of what OK stored.
    next.mFindCab = stored.duplicate();
    const host::ASCab* handed = next.mFindCab.get();
    QTimer::singleShot(0, &next, [&] {
        EXPECT_EQ(Child<QLineEdit>(next, "findWhatLineEdit")->text(), name);
        Click(next, "cancelButton");
    });
    EXPECT_EQ(next.ExecModal(), QDialog::Rejected);
    // Cancel leaves the very cabinet that was handed in, not a new one.
    EXPECT_EQ(next.mFindCab.get(), handed);

    // Nothing to search in: links are offered.
    CFindReplaceDlg empty;
    // An empty cabinet names no scope, and the dialog then checks the links box.
    empty.mFindCab = std::make_unique<host::ASCab>();
    QTimer::singleShot(0, &empty, [&] {
        EXPECT_TRUE(Child<QCheckBox>(empty, "searchInLinksCheckBox")->isChecked());
        empty.reject();
    });
    EXPECT_EQ(empty.ExecModal(), QDialog::Rejected);
}

TEST_F(FindReplaceDialog, BatchSetUpRefusesAPageNumberThatCannotBeGoneTo)
{
    auto params = std::make_unique<host::ASCab>();
    params->putInteger(kPILFindType, kFindPageNumber);
    params->putBoolean(kPILFindStr, true);
    params->putString(kPILStrFind, "3");
    // The replacement 0 is a page that cannot be gone to.
    params->putString(kPILStrRepl, "0");
    params->putBoolean(kPILFindLinks, true);
    CFindReplaceDlg dialog;
    dialog.mFindCab = std::move(params);
    const host::ASCab* handed = dialog.mFindCab.get();
    bool stayedOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        QPushButton* ok = Child<QPushButton>(dialog, "findNextButton");
        EXPECT_TRUE(ok->isEnabled()) << "the command's settings can be confirmed as they are";
        host::clearRecordedAlerts();
        ok->click();
        // Read right after the refused click: the dialog is still shown and still holds the same
        // cabinet.
        stayedOpen = dialog.isVisible() && dialog.mFindCab.get() == handed;
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Error: Invalid page number"});
        // A valid page number, after which OK accepts.
        Child<QLineEdit>(dialog, "replaceWithLineEdit")->setText("5");
        ok->click();
    });
    EXPECT_EQ(dialog.ExecModal(), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen) << "a refused page number neither closes the dialog nor replaces the settings";
    ASSERT_NE(dialog.mFindCab, nullptr);
    EXPECT_EQ(dialog.mFindCab->getString(kPILStrRepl, ""), std::string("5"));
    // OK also sets kPILMatchAll for a page-number search.
    EXPECT_TRUE(dialog.mFindCab->getBoolean(kPILMatchAll, false)) << "page numbers are compared whole";
}

TEST_F(FindReplaceDialog, TheMenuItemNeedsAFrontDocumentAndEachUseOpensAnotherDialog)
{
    // Logging is turned on so the dialog's start and end reach the line listener.
    smOrvindalePreferences = new COrvindalePrefs;
    smOrvindalePreferences->LogSetStatus(true);
    QStringList log;
    UOrvindaleUtils::gReportsSystem.SetLineListener([&log](const QString& line) { log << line; });
    // With no document open, the menu item is disabled.
    EXPECT_FALSE(ULCallbacks::LFindReplaceDestinationsIsEnabled(nullptr));
    open(Manual());
    EXPECT_TRUE(ULCallbacks::LFindReplaceDestinationsIsEnabled(nullptr));
    QPointer<CFindReplaceDlg> first = OpenFromMenu();
    // A second use of the menu makes a second dialog instead of raising the first.
    QPointer<CFindReplaceDlg> second = OpenFromMenu();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_FALSE(first->isModal());
    Click(*first, "cancelButton");
    // Cancel deletes the dialog later; flushing DeferredDelete lets the QPointer show it gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a closed dialog deletes itself";
    EXPECT_FALSE(second.isNull());
    // The listener is removed and the preferences deleted before the log is read, so later tests
    // neither log here nor find this object.
    UOrvindaleUtils::gReportsSystem.SetLineListener({});
    delete smOrvindalePreferences;
    smOrvindalePreferences = nullptr;
    const QStringList lines = log.filter("LnkFindReplace");
    // Three LnkFindReplace lines: a start for each dialog and a finish for the one cancelled.
    ASSERT_EQ(lines.size(), 3) << log.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("Started") && lines[1].contains("Started"));
    EXPECT_TRUE(lines[2].contains("Finished with Reject"));
}

} // namespace
} // namespace linktest
