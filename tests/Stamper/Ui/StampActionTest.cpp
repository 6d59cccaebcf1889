// The link action of a stamp dialog: chosen from the host's action kinds,
// edited with the host's editor in the dialog's private document only, kept
// in the cabinet as a small PDF on OK, and shown again when reopened.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Libraries/Corvale/Acrobat/CAcroASCab.h"
#include "PdfFixtures.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Ui/CActionGoToDlg.h"
#include "Stamper/Ui/CImageStampDlg.h"
#include "Stamper/Ui/StampActionPicker.h"
#include "Stamper/Ui/StampDialogKeys.h"
#include "TestPaths.h"
#include "host/action_handlers.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/view_documents.h"

using testsupport::Child;
using testsupport::Choose;

namespace {

class StampAction : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override
    {
        host::setActionEditorPresenter(nullptr);
        host::closeAllDocs();
    }
    // The host's editor as a user answers it: a web address, or Cancel.
    void AnswerEditors(std::optional<std::string> address)
    {
        host::setActionEditorPresenter([this, address](const host::ActionEditRequest& request) {
            ++editorsShown;
            if (!address)
                return false;
            host::cosDictPut(request.actionDict, "URI",
                             host::cosNewString(host::cosDocOf(request.actionDict), false, *address));
            return true;
        });
    }
    static int EntryOf(QComboBox* list, const char* kind)
    {
        return list->findData(QString::fromLatin1(kind), Qt::UserRole);
    }
    // The web address stored in the cabinet's action document, if any.
    static std::optional<std::string> StoredAddress(host::ASCab& cabinet)
    {
        TFileSpecifier file;
        const host::PDDoc stored = CAcroASCab(&cabinet).ASCabGetPDF(stampkeys::kAction, file);
        if (stored.isNull())
            return std::nullopt;
        const host::PDBookmark first = host::bookmarkFirstChild(host::outlineRoot(stored));
        std::optional<std::string> address;
        if (host::bookmarkTitle(first) == StampActionPicker::kBookmarkTitle)
            address = host::actionURI(host::bookmarkAction(first), 1000);
        host::closeDocument(stored);
        return address;
    }
    std::unique_ptr<CImageStampDlg> Open(host::ASCab& cabinet)
    {
        auto dialog = std::make_unique<CImageStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), true);
        Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText("Linked");
        return dialog;
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    int editorsShown = 0;
};

TEST_F(StampAction, TheListOffersTheHostsKindsWithGoToNamesAndWithoutTrans)
{
    host::ASCab cabinet;
    auto dialog = Open(cabinet);
    auto* list = Child<QComboBox>(*dialog, "actionComboBox");
    EXPECT_EQ(list->itemText(0), "(none)");
    EXPECT_FALSE(list->itemData(0, Qt::UserRole).isValid());
    ASSERT_GE(EntryOf(list, "GoTo"), 1);
    EXPECT_EQ(list->itemText(EntryOf(list, "GoTo")), "Go To View");
    EXPECT_EQ(list->itemText(EntryOf(list, "GoToR")), "Go To Remote View");
    EXPECT_GE(EntryOf(list, "URI"), 1);
    EXPECT_EQ(EntryOf(list, "Trans"), -1);
}

// A web link made in the dialog is stored on OK, opens again on its entry,
// and "(none)" then removes it. The document the user has open is never
// touched.
TEST_F(StampAction, AnAcceptedEditIsStoredReopenedAndRemoved)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("front.pdf"));
    const host::PDDoc front = host::openDocFromFile(host::ASPathName(folder.file("front.pdf")))->pdDoc();
    host::clearDocumentFlags(front, host::docflags::NeedsSave);
    const uint64_t frontChanges = host::documentChangeCount(front);

    host::ASCab cabinet;
    AnswerEditors("https://example.org/stamp");
    auto dialog = Open(cabinet);
    auto* list = Child<QComboBox>(*dialog, "actionComboBox");
    Choose(list, EntryOf(list, "URI"));
    EXPECT_EQ(editorsShown, 1);
    EXPECT_EQ(list->currentIndex(), EntryOf(list, "URI"));
    Child<QPushButton>(*dialog, "okButton")->click();

    EXPECT_GT(cabinet.getInteger(stampkeys::kActionSize), 0);
    EXPECT_EQ(StoredAddress(cabinet), "https://example.org/stamp");
    EXPECT_EQ(host::documentChangeCount(front), frontChanges);
    EXPECT_EQ(host::documentFlags(front) & host::docflags::NeedsSave, 0u);

    // Reopened on its entry; editing again and cancelling the editor, then
    // the stamp dialog, keeps the stored action as it was.
    const std::unique_ptr<host::ASCab> before = cabinet.duplicate();
    auto reopened = Open(cabinet);
    auto* again = Child<QComboBox>(*reopened, "actionComboBox");
    EXPECT_EQ(again->currentIndex(), EntryOf(again, "URI"));
    AnswerEditors(std::nullopt);
    Choose(again, EntryOf(again, "URI"));
    EXPECT_EQ(again->currentIndex(), EntryOf(again, "URI"));
    Child<QPushButton>(*reopened, "cancelButton")->click();
    EXPECT_TRUE(cabinet == *before);

    // "(none)" and OK remove it.
    auto cleared = Open(cabinet);
    Choose(Child<QComboBox>(*cleared, "actionComboBox"), 0);
    Child<QPushButton>(*cleared, "okButton")->click();
    EXPECT_FALSE(cabinet.isKnown(stampkeys::kAction));
    EXPECT_EQ(cabinet.getInteger(stampkeys::kActionSize, -1), 0);
}

// A new action whose editor is cancelled is not kept: the list goes back to
// what the stamp has, and OK stores no action.
TEST_F(StampAction, ACancelledEditorKeepsNoNewAction)
{
    host::ASCab cabinet;
    AnswerEditors(std::nullopt);
    auto dialog = Open(cabinet);
    auto* list = Child<QComboBox>(*dialog, "actionComboBox");
    Choose(list, EntryOf(list, "URI"));
    EXPECT_EQ(editorsShown, 1);
    EXPECT_EQ(list->currentIndex(), 0);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_FALSE(cabinet.isKnown(stampkeys::kAction));
}

// A stored document that is not a PDF counts as no action.
TEST_F(StampAction, AnUnreadableStoredActionOpensAsNone)
{
    host::ASCab cabinet;
    const char junk[] = "not a pdf";
    cabinet.putBinary(stampkeys::kAction, junk, sizeof junk);
    cabinet.putInteger(stampkeys::kActionSize, sizeof junk);
    auto dialog = Open(cabinet);
    EXPECT_EQ(Child<QComboBox>(*dialog, "actionComboBox")->currentIndex(), 0);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_FALSE(cabinet.isKnown(stampkeys::kAction));
}

} // namespace

namespace {

// "Go To View" opens the go-to dialog on a new action; its page, fit and
// zoom become the stored destination. Cancelling it keeps no action.
TEST_F(StampAction, GoToViewStoresThePageFitAndZoom)
{
    host::ASCab cabinet;
    auto dialog = Open(cabinet);
    dialog->show();
    auto* list = Child<QComboBox>(*dialog, "actionComboBox");

    testsupport::WhenModal<CActionGoToDlg>([](CActionGoToDlg* goTo) { goTo->reject(); });
    Choose(list, EntryOf(list, "GoTo"));
    EXPECT_EQ(list->currentIndex(), 0);

    testsupport::WhenModal<CActionGoToDlg>([](CActionGoToDlg* goTo) {
        EXPECT_FALSE(Child<QSpinBox>(goTo, "zoomSpin")->isEnabled());
        Child<QSpinBox>(goTo, "pageNumberSpin")->setValue(3);
        Choose(Child<QComboBox>(goTo, "magnificationCombo"), 1);
        EXPECT_TRUE(Child<QSpinBox>(goTo, "zoomSpin")->isEnabled());
        Child<QSpinBox>(goTo, "zoomSpin")->setValue(150);
        Child<QPushButton>(goTo, "okButton")->click();
    });
    Choose(list, EntryOf(list, "GoTo"));
    EXPECT_EQ(list->currentIndex(), EntryOf(list, "GoTo"));
    Child<QPushButton>(*dialog, "okButton")->click();

    TFileSpecifier file;
    const host::PDDoc stored = CAcroASCab(&cabinet).ASCabGetPDF(stampkeys::kAction, file);
    ASSERT_FALSE(stored.isNull());
    const host::PDAction action = host::bookmarkAction(host::bookmarkFirstChild(host::outlineRoot(stored)));
    const host::CosObj dest = host::cosDictGet(action.cosObj(), "D");
    ASSERT_EQ(host::cosArrayLength(dest), 5);
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(dest, 0)), 2);
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosArrayGet(dest, 1))), "XYZ");
    EXPECT_TRUE(host::cosArrayGet(dest, 2).isNull());
    EXPECT_DOUBLE_EQ(host::cosRealValue(host::cosArrayGet(dest, 4)), 1.5);

    // Reopened: the go-to dialog shows what was stored.
    auto reopened = Open(cabinet);
    reopened->show();
    auto* again = Child<QComboBox>(*reopened, "actionComboBox");
    EXPECT_EQ(again->currentIndex(), EntryOf(again, "GoTo"));
    int shownPage = 0, shownZoom = 0;
    testsupport::WhenModal<CActionGoToDlg>([&](CActionGoToDlg* goTo) {
        shownPage = Child<QSpinBox>(goTo, "pageNumberSpin")->value();
        shownZoom = Child<QSpinBox>(goTo, "zoomSpin")->value();
        goTo->reject();
    });
    Choose(again, EntryOf(again, "GoTo"));
    EXPECT_EQ(shownPage, 3);
    EXPECT_EQ(shownZoom, 150);
    host::closeDocument(stored);
}

} // namespace
