// The Links menu's procedures: what they offer when, what they open, and
// what they write to the application log.
#include <QApplication>
#include <QPointer>
#include <QStringList>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "LinkFixture.h"
#include "TopLevelDialogs.h"
#include "Services/MenuEntries.h"
#include "Vezavi/VezaviModule.h"
#include "Services/CReportsSystem.h"
#include "Vezavi/Ui/ExportImport/CExportImportLinksDlg.h"
#include "Vezavi/Ui/Tool/CLinkAlignDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "host/menus.h"
#include "host/view_toolbars.h"

using namespace linktest;

namespace {

// Turns link logging on and gathers every line the reports system writes into log, so tests count
// entries by text.
class LinkMenu : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        smOrvindalePreferences = new COrvindalePrefs;
        smOrvindalePreferences->LogSetStatus(true);
        // The listener captures this, so TearDown clears it before the fixture goes away.
        UOrvindaleUtils::gReportsSystem.SetLineListener([this](const QString& line) { log << line; });
    }
    void TearDown() override
    {
        UOrvindaleUtils::gReportsSystem.SetLineListener({});
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        // Dialogs the menu items open are top-level widgets that the documents do not own, so they
        // are deleted here, before the base TearDown closes documents.
        DeleteTopLevelDialogs<CLinkAlignDlg, CExportImportLinksDlg>();
        LinkFixture::TearDown();
    }
    // Counts gathered lines containing text, case-sensitively; two lines holding "LnkCopy" give 2.
    int Logged(const QString& text) const { return static_cast<int>(log.filter(text).size()); }
    template <typename Dialog>
    static int Open()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<Dialog*>(widget) && widget->isVisible();
        return count;
    }

    QStringList log;
};

} // namespace

TEST_F(LinkMenu, ItemsAreOfferedByDocumentPermissionsSelectionAndClipboard)
{
    // With no document open, selection, copy and paste are all off.
    EXPECT_FALSE(ULCallbacks::LActivateLinkSelectionIsEnabled(nullptr));
    EXPECT_FALSE(ULCallbacks::LCopyEnabled(nullptr));
    EXPECT_FALSE(ULCallbacks::LPasteLinksIsEnabled(nullptr));

    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}});
    EXPECT_TRUE(ULCallbacks::LActivateLinkSelectionIsEnabled(nullptr));
    EXPECT_TRUE(ULCallbacks::LLinkAlignmentIsEnabled(nullptr));
    EXPECT_TRUE(ULCallbacks::LDeleteLinkEnabled(nullptr));
    EXPECT_FALSE(ULCallbacks::LCopyEnabled(nullptr)) << "no link selection";
    // A new selection starts empty, and copy stays off until it holds a link.
    CAnnotSelection* selection = UAnnotToolUtils::StartNewSelection(doc, 0);
    EXPECT_FALSE(ULCallbacks::LCopyEnabled(nullptr)) << "an empty link selection";
    selection->AddAnnot(new CPDFAnnot(annotsOn(doc, 0)[0]), 1);
    EXPECT_TRUE(ULCallbacks::LCopyEnabled(nullptr));
    ULCallbacks::LCopyLinksExec(nullptr);
    EXPECT_EQ(Logged("LnkCopy"), 1);
    EXPECT_TRUE(ULCallbacks::LPasteLinksIsEnabled(nullptr));

    // An encrypted file whose user password is empty, so it opens without a prompt and becomes the
    // front document.
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    open(folder.file("locked.pdf"));
    EXPECT_FALSE(ULCallbacks::LActivateLinkSelectionIsEnabled(nullptr));
    EXPECT_FALSE(ULCallbacks::LLinkAlignmentIsEnabled(nullptr));
    EXPECT_FALSE(ULCallbacks::LDeleteLinkEnabled(nullptr));
    // Items that change links follow the front document, while paste stays on because the
    // clipboard still holds the copied link.
    EXPECT_TRUE(ULCallbacks::LPasteLinksIsEnabled(nullptr)) << "paste follows the clipboard alone";
}

TEST_F(LinkMenu, ASelectionOfAnotherKindIsNeitherOfferedNorCopied)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}});
    // All links are copied first, so the clipboard holds one link before a foreign selection is
    // set.
    CAnnotSelectionServer::CopyProc(doc, CAnnotSelectionServer::SelectAllProc(doc, nullptr));
    ASSERT_EQ(CAnnotSelectionServer::ClipboardCount(), 1);
    // A selection server for a type only this test knows; its selection data is just a pointer to
    // an int.
    static host::AVDocSelectionServerRec text;
    text.getType = [] { return host::atomFromString("Test:Text"); };
    ASSERT_TRUE(host::registerSelectionServer(&text));
    int words = 3;
    ASSERT_TRUE(host::docSetSelection(doc, host::atomFromString("Test:Text"), &words, false));
    // With a selection of another type, copy is off and running it anyway neither replaces the
    // clipboard nor logs.
    EXPECT_FALSE(ULCallbacks::LCopyEnabled(nullptr));
    ULCallbacks::LCopyLinksExec(nullptr);
    EXPECT_EQ(CAnnotSelectionServer::ClipboardCount(), 1) << "the clipboard keeps the links";
    EXPECT_EQ(Logged("LnkCopy"), 0);
    // The foreign selection and its server are removed so later tests never see that type.
    host::docClearSelection(doc, false);
    host::unregisterSelectionServer(host::atomFromString("Test:Text"));
}

TEST_F(LinkMenu, TheToolItemTogglesMarksAndLogsEachStart)
{
    openWithLinks({{100, 600, 200, 630}});
    EXPECT_FALSE(ULCallbacks::LActivateLinkSelectionMarked(nullptr));
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    EXPECT_TRUE(ULCallbacks::LActivateLinkSelectionMarked(nullptr));
    EXPECT_EQ(host::activeTool(), tool->GetAVTool());
    // Chosen again, the item hands the page back to the hand tool.
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    EXPECT_FALSE(ULCallbacks::LActivateLinkSelectionMarked(nullptr));
    EXPECT_EQ(host::toolType(host::activeTool()), host::atomFromString(host::HandToolName));
    // Two choices give one log line, because only the start is logged.
    EXPECT_EQ(Logged("LnkSelTool"), 1);
    EXPECT_TRUE(log.filter("LnkSelTool").first().contains("Started"));
}

TEST_F(LinkMenu, PasteOnCurrentPageGoesOnThePageShown)
{
    // Four pages; the only link is on page 0 and leads to page 1.
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 4);
    CAnnotSelectionServer::CopyProc(doc, CAnnotSelectionServer::SelectAllProc(doc, nullptr));
    doc->pageView()->goToPage(2);
    ULCallbacks::LSimplePasteLinksExec(nullptr);
    EXPECT_EQ(annotsOn(doc, 2).size(), 1u);
    // Page 1 is checked too, so the paste is shown to follow the page shown rather than the copied
    // link's target.
    EXPECT_EQ(annotsOn(doc, 1).size(), 0u);
    EXPECT_EQ(Logged("LnkPasteCurrent"), 1);
}

TEST_F(LinkMenu, DialogsOpenOnePerChoiceAndTheNewestExportDialogIsKnown)
{
    openWithLinks({{100, 600, 200, 630}});
    ULCallbacks::LLinkAlignmentExec(nullptr);
    ULCallbacks::LLinkAlignmentExec(nullptr);
    // Each choice opens its own alignment dialog instead of raising an existing one.
    EXPECT_EQ(Open<CLinkAlignDlg>(), 2);
    ULCallbacks::LExportImportLinksExec(nullptr);
    // CurrentBandListener answers the export dialog opened last.
    auto* first = dynamic_cast<CExportImportLinksDlg*>(CurrentBandListener());
    ASSERT_NE(first, nullptr);
    ULCallbacks::LExportImportLinksExec(nullptr);
    auto* newest = dynamic_cast<CExportImportLinksDlg*>(CurrentBandListener());
    ASSERT_NE(newest, nullptr);
    EXPECT_NE(newest, first);
    EXPECT_EQ(Open<CExportImportLinksDlg>(), 2);
    newest->reject();
    // Pending deferred deletions are delivered so a dialog whose close scheduled one is destroyed
    // before CurrentBandListener is asked again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CurrentBandListener(), nullptr) << "a closed dialog is not reached any more";
}

TEST_F(LinkMenu, ItemsWhoseWorkIsNotBuiltStayDisabled)
{
    // An item naming a procedure that is not built gets no execute or
    // check-mark procedure and an enable procedure that answers false, even
    // when its other procedures are built and a document is open.
    openWithLinks({{100, 600, 200, 630}});
    // The names are taken in the order execute, enable, marked, each looked up in the module's
    // procedure table; nullptr stands for no procedure.
    const MenuProcedures missingExecute =
        ResolveMenuProcedures({"ULCallbacks::LNotBuiltExec", "ULCallbacks::LDeleteLinkEnabled", nullptr}, kVezaviModule.procedures);
    const MenuProcedures missingMark = ResolveMenuProcedures({"ULCallbacks::LPageLinkExec", "ULCallbacks::LPageLinkEnabled", "ULCallbacks::LNotBuiltMarked"}, kVezaviModule.procedures);
    // Whether the missing name is the execute or the mark procedure, the item keeps no execute or
    // mark and its enable answers false.
    for (const MenuProcedures& item : {missingExecute, missingMark}) {
        EXPECT_EQ(item.execute, nullptr);
        EXPECT_EQ(item.marked, nullptr);
        ASSERT_NE(item.enable, nullptr);
        EXPECT_FALSE(item.enable(nullptr));
    }
    // An item whose procedures are all built keeps them.
    const MenuProcedures exportImport = ResolveMenuProcedures({"ULCallbacks::LExportImportLinksExec", "ULCallbacks::LDeleteLinkEnabled", nullptr}, kVezaviModule.procedures);
    EXPECT_NE(exportImport.execute, nullptr);
    // A fully built item's enable resolves to the very function named.
    EXPECT_EQ(exportImport.enable, &ULCallbacks::LDeleteLinkEnabled);
    EXPECT_TRUE(exportImport.enable(nullptr));
}

TEST_F(LinkMenu, ARightClickWithTheToolShowsTheLinksMenuAndKeepsTheSelection)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}});
    host::AVMenu* menu = host::menuNew("Links", "Test:LinksMenu");
    ULCallbacks::smRightClickMenu = menu;
    host::AVMenu* shown = nullptr;
    // The pop-up presenter records the menu instead of showing it and answers null, so no item is
    // chosen.
    host::setPopUpPresenter([&](host::AVMenu* m, host::AVPageView*, host::AVDevPoint) {
        shown = m;
        return nullptr;
    });
    host::setActiveTool(tool->GetAVTool(), true);
    // Page point 150,615 lies inside the link box 100..200 by 600..630, so the click selects it;
    // the right-click at device 30,30 falls outside it and still keeps the selection.
    const host::AVDevPoint at = device(doc, 150, 615);
    host::dispatchClick(doc->pageView(), at.x, at.y);
    host::dispatchRightClick(doc->pageView(), 30, 30);
    EXPECT_EQ(shown, menu);
    EXPECT_EQ(UAnnotToolUtils::GetSelection(doc)->GetNofAnnots(), 1);
    // Both hooks are reset so later tests neither record pop-ups nor get this menu.
    host::setPopUpPresenter(nullptr);
    ULCallbacks::smRightClickMenu = nullptr;
}

TEST_F(LinkMenu, TheDeadLinkToolbarItemMirrorsTheHostsShowHideItem)
{
    const char* name = "ZEMO:VezaviDeadLinkToolbar";
    // When the toolbar or the host's show/hide item is missing, both procedures answer false, and
    // the toolbar is then created so the rest can run.
    if (!host::toolBarByName(name) || !host::menubar().menuItemByName(ULCallbacks::smShowHideDeadLinkToolbarItem)) {
        EXPECT_FALSE(ULCallbacks::LToggleDeadLinkToolBarEnabled(nullptr)) << "no show/hide item: disabled";
        EXPECT_FALSE(ULCallbacks::LToggleDeadLinkToolBarMarked(nullptr));
        host::toolBarNew(name, "Dead Link Toolbar");
    }
    host::AVToolBar* toolBar = host::toolBarByName(name);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(ULCallbacks::LToggleDeadLinkToolBarEnabled(nullptr));
    const bool shown = toolBar->isVisible();
    // The mark mirrors the toolbar's visibility before and after each toggle.
    EXPECT_EQ(ULCallbacks::LToggleDeadLinkToolBarMarked(nullptr), shown);
    ULCallbacks::LToggleDeadLinkToolBarExec(nullptr);
    EXPECT_EQ(toolBar->isVisible(), !shown);
    EXPECT_EQ(ULCallbacks::LToggleDeadLinkToolBarMarked(nullptr), !shown);
    // The second toggle puts the toolbar back as it was for later tests.
    ULCallbacks::LToggleDeadLinkToolBarExec(nullptr);
}
