// The profile manager driven through its buttons, menus and the stamp
// dialogs it opens: profiles made, stamped, exported and imported; stamps
// cut and pasted between profiles; damaged files named and left out; the
// command mode's hand-over.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/Widgets/CPreviewWidget.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampDlg.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "TestPaths.h"
#include "host/view_documents.h"

using testsupport::Child;
using testsupport::Choose;

namespace {

class StampsManager : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override { host::closeAllDocs(); }

    static QString ProfilePath(const QString& name) { return ProfileFile::PathFor(name); }
    // A profile file with text stamps of these names.
    static void WriteProfile(const QString& name, const QStringList& stamps)
    {
        host::ASCab profile;
        profile.putInteger(StampParams::kNumberOfStamps, 0);
        for (const QString& stamp : stamps) {
            auto cab = StampParams::NewStampCabinet(StampParams::kTextStamp);
            cab->putString(StampParams::kStampName, stamp.toStdString());
            ProfileFile::AppendStamp(profile, *cab);
        }
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(profile, ProfilePath(name), error)) << error;
    }
    static QStringList StampsIn(const QString& name)
    {
        std::string error;
        const auto profile = ProfileFile::Load(ProfilePath(name), error);
        QStringList names;
        if (!profile)
            return {QStringLiteral("unreadable: ") + QString::fromStdString(error)};
        for (int i = 0; i < ProfileFile::StampCount(*profile); ++i)
            names << QString::fromUtf8(ProfileFile::Stamp(*profile, i)->getString(StampParams::kStampName, ""));
        return names;
    }
    static QStandardItem* Profile(CStampsManagerDlg& manager, const QString& name)
    {
        const auto found = manager.Model()->findItems(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void Select(CStampsManagerDlg& manager, QStandardItem* item)
    {
        Child<QTreeView>(manager, "profilesTree")->setCurrentIndex(item->index());
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
};

TEST_F(StampsManager, ADamagedProfileIsLeftOutWithItsNameShown)
{
    WriteProfile("Alpha", {"One"});
    WriteProfile("Beta", {"Two", "Three"});
    {
        QFile damaged(ProfilePath("Broken"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("this is no cabinet");
    }
    QString shown;
    testsupport::WhenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    CStampsManagerDlg manager(nullptr, {}, false);
    EXPECT_TRUE(shown.contains("Broken.nxp")) << shown.toStdString();
    ASSERT_EQ(manager.Model()->rowCount(), 2);
    EXPECT_EQ(manager.Model()->item(0)->text(), "Alpha");
    EXPECT_EQ(manager.Model()->item(1)->rowCount(), 2);
    EXPECT_EQ(Child<QTreeView>(manager, "profilesTree")->currentIndex(), manager.Model()->index(0, 0));
    EXPECT_EQ(Child<QPushButton>(manager, "showPreviewBtn")->text(), "Preview <<");

    // Closing without changes writes no file.
    manager.reject();
    EXPECT_EQ(manager.ProfilesWritten(), 0);
    EXPECT_TRUE(QFile::exists(ProfilePath("Broken")));
}

// Cut on a stamp and Paste on another profile moves it: gone from the
// first file, in the second. Copy leaves the original and names the copy.
TEST_F(StampsManager, CutAndPasteMovesAStampBetweenProfiles)
{
    WriteProfile("Alpha", {"One", "Two"});
    WriteProfile("Beta", {"Three"});
    CStampsManagerDlg manager(nullptr, {}, false);
    Select(manager, Profile(manager, "Alpha")->child(1));
    manager.doCutToClipboard();
    Select(manager, Profile(manager, "Beta"));
    manager.doPasteFromClipboard();
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"One"}));
    EXPECT_EQ(StampsIn("Beta"), QStringList({"Three", "Two"}));

    Select(manager, Profile(manager, "Beta")->child(0));
    manager.doCopyToClipboard(false);
    manager.doPasteFromClipboard();
    // A pasted stamp goes right after the profile's first stamp.
    EXPECT_EQ(StampsIn("Beta"), QStringList({"Three", "Copy of Three", "Two"}));
}

// The whole road through the dialogs: a new profile, a text stamp
// "$PageNo[1] of $TotalPages" at the bottom centre made in the text
// dialog, exported, imported under another name, and stamped on a real
// document through the Stamp button.
TEST_F(StampsManager, AProfileMadeThroughTheDialogsStampsADocument)
{
    testsupport::PdfBuilder().pages(3).write(folder.file("doc.pdf"));
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")));
    ASSERT_NE(front, nullptr);

    CStampsManagerDlg manager(nullptr, {}, false);
    manager.show();
    Child<QPushButton>(manager, "newProfileBtn")->click();
    ASSERT_EQ(manager.Model()->rowCount(), 1);
    QStandardItem* profile = manager.Model()->item(0);
    profile->setText("Numbers"); // what the tree's editor does when the user types the name
    EXPECT_TRUE(QFile::exists(ProfilePath("Numbers")));

    Select(manager, profile);
    manager.doAddTextStamp();
    CStampDlg* dialog = manager.OpenStampDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Child<QPushButton>(manager, "closeBtn")->isEnabled());
    Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("Page numbers");
    Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText("$PageNo[1] of $TotalPages");
    Choose(Child<QComboBox>(dialog, "horizontalFromCombo"), 2);
    Choose(Child<QComboBox>(dialog, "verticalFromCombo"), 1);
    Child<QDoubleSpinBox>(dialog, "verticalSpinBox")->setValue(0.5);
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(manager.OpenStampDialog(), nullptr);
    EXPECT_TRUE(Child<QPushButton>(manager, "closeBtn")->isEnabled());
    EXPECT_EQ(StampsIn("Numbers"), QStringList({"Page numbers"}));

    // An image stamp at the top right and a page of another PDF behind the
    // page, each made in its dialog.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(folder.file("logo.png"))));
    testsupport::PdfBuilder().page().text("LETTERHEAD").write(folder.file("letterhead.pdf"));
    struct Made {
        void (CStampsManagerDlg::*add)();
        const char* name;
        const char* file;
    };
    for (const Made& made : {Made{&CStampsManagerDlg::doAddImgStamp, "Logo", "logo.png"},
                             Made{&CStampsManagerDlg::doAddPDFStamp, "Letterhead", "letterhead.pdf"}}) {
        Select(manager, profile);
        (manager.*made.add)();
        CStampDlg* stampDialog = manager.OpenStampDialog();
        ASSERT_NE(stampDialog, nullptr);
        Child<QLineEdit>(stampDialog, "stampNameLineEdit")->setText(made.name);
        Child<QLineEdit>(stampDialog, "fileLineEdit")->setText(QString::fromStdString(folder.file(made.file)));
        if (std::string(made.name) == "Logo") {
            Choose(Child<QComboBox>(stampDialog, "horizontalFromCombo"), 1);
            Child<QDoubleSpinBox>(stampDialog, "horiznotalSpinBox")->setValue(0.5);
            Child<QDoubleSpinBox>(stampDialog, "verticalSpinBox")->setValue(0.5);
        } else {
            Child<QRadioButton>(stampDialog, "underlayRadioBtn")->click();
        }
        Child<QPushButton>(stampDialog, "okButton")->click();
    }
    EXPECT_EQ(StampsIn("Numbers"), QStringList({"Page numbers", "Logo", "Letterhead"}));

    // Export, then import the exported file under another name.
    Select(manager, profile);
    testsupport::WhenModal<QFileDialog>([this](QFileDialog* chooser) {
        chooser->setDirectory(QString::fromStdString(folder.path().string()));
        Child<QLineEdit>(chooser, "fileNameEdit")->setText("Exported");
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Child<QPushButton>(manager, "exportBtn")->click();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder.file("Exported.nxp"))));
    QFile::rename(QString::fromStdString(folder.file("Exported.nxp")), QString::fromStdString(folder.file("Numbers.nxp")));
    testsupport::ChooseFiles(QString::fromStdString(folder.path().string()), {"Numbers.nxp"});
    Child<QPushButton>(manager, "importBtn")->click();
    EXPECT_EQ(StampsIn("Import of Numbers"), QStringList({"Page numbers", "Logo", "Letterhead"}));

    // The preview, once shown, draws page 2 of the front document with the
    // stamp filled in; nothing is drawn while it is hidden.
    Select(manager, Profile(manager, "Import of Numbers"));
    auto* preview = Child<CPreviewWidget>(manager, "previewDrawWidget");
    EXPECT_TRUE(preview->mpPreviewDoc.isNull());
    Child<QPushButton>(manager, "showPreviewBtn")->click();
    EXPECT_TRUE(manager.IsPreviewShown());
    EXPECT_EQ(Child<QPushButton>(manager, "showPreviewBtn")->text(), "Preview >>");
    Child<QSpinBox>(manager, "previewPageSpinBox")->setValue(2);
    ASSERT_FALSE(preview->mpPreviewDoc.isNull());
    ASSERT_TRUE(host::saveDocumentAsNewFile(preview->mpPreviewDoc, host::ASPathName(folder.file("preview.pdf")),
                                            host::saveflags::Full));
    std::string previewText;
    for (const testsupport::WordBox& word : testsupport::pdfWordBoxes(folder.file("preview.pdf"), 1).words)
        previewText += word.text + " ";
    // The page number the engine's preview fills in is its own affair; the
    // manager's part is the chosen page with the stamp and the page count.
    EXPECT_NE(previewText.find("Page2 "), std::string::npos) << previewText;
    EXPECT_NE(previewText.find(" of 3 "), std::string::npos) << previewText;
    EXPECT_EQ(host::pageCount(front->pdDoc()), 3) << "the preview leaves the document alone";

    // Stamp the front document with the imported profile.
    ASSERT_TRUE(Child<QPushButton>(manager, "stampBtn")->isEnabled());
    Child<QPushButton>(manager, "stampBtn")->click();
    EXPECT_EQ(manager.result(), QDialog::Accepted);
    ASSERT_TRUE(host::saveDocumentAsNewFile(front->pdDoc(), host::ASPathName(folder.file("stamped.pdf")), host::saveflags::Full));
    const testsupport::PageWords words = testsupport::pdfWordBoxes(folder.file("stamped.pdf"), 2);
    std::string line;
    double left = 1e9, right = 0, bottom = 0;
    for (const testsupport::WordBox& word : words.words) {
        if (word.yMin < words.height / 2)
            continue; // the fixture's own text and the letterhead at the top
        line += (line.empty() ? "" : " ") + word.text;
        left = std::min(left, word.xMin);
        right = std::max(right, word.xMax);
        bottom = std::max(bottom, word.yMax);
    }
    EXPECT_EQ(line, "2 of 3");
    bool letterhead = false;
    for (const testsupport::WordBox& word : words.words)
        letterhead |= word.text == "LETTERHEAD";
    EXPECT_TRUE(letterhead) << "the page of the other PDF is on the stamped page";
    EXPECT_NEAR((left + right) / 2, words.width / 2, 10.0) << "centred";
    EXPECT_GT(bottom, words.height - 72.0) << "near the bottom";
}

// Command mode: Stamp hands the current stamp's whole profile to the
// caller's cabinet and accepts, also with no document open; Close leaves
// the cabinet alone.
TEST_F(StampsManager, CommandModeHandsTheProfileToTheCaller)
{
    WriteProfile("Alpha", {"One", "Two"});
    host::ASCab caller;
    caller.putString("kept", "yes");
    {
        CStampsManagerDlg manager(nullptr, {}, true);
        manager.SetUserData(&caller);
        manager.reject();
        EXPECT_EQ(manager.result(), QDialog::Rejected);
        EXPECT_TRUE(caller.isKnown("kept"));
    }
    CStampsManagerDlg manager(nullptr, {}, true);
    manager.SetUserData(&caller);
    EXPECT_TRUE(Child<QPushButton>(manager, "stampBtn")->isEnabled());
    Select(manager, Profile(manager, "Alpha"));
    Child<QPushButton>(manager, "stampBtn")->click();
    EXPECT_EQ(manager.result(), QDialog::Accepted);
    EXPECT_FALSE(caller.isKnown("kept"));
    EXPECT_EQ(ProfileFile::StampCount(caller), 2);

    CStampsManagerDlg interactive(nullptr, {}, false);
    EXPECT_FALSE(Child<QPushButton>(interactive, "stampBtn")->isEnabled()) << "no document to stamp";
}

} // namespace

namespace {

// Cancel during a run: the Close button reads "Cancel" while stamping and
// stops the run; the manager stays open with Close back.
TEST_F(StampsManager, CancelStopsARunningStamp)
{
    WriteProfile("Alpha", {"One"});
    {
        std::string error;
        auto profile = ProfileFile::Load(ProfilePath("Alpha"), error);
        StampParams::WriteStampText(*ProfileFile::Stamp(*profile, 0), "X");
        ASSERT_TRUE(ProfileFile::Save(*profile, ProfilePath("Alpha"), error));
    }
    testsupport::PdfBuilder().pages(40).write(folder.file("long.pdf"));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("long.pdf"))), nullptr);
    CStampsManagerDlg manager(nullptr, {}, false);
    manager.show();
    auto* close = Child<QPushButton>(manager, "closeBtn");
    QString shownWhileStamping;
    QTimer::singleShot(0, [&] {
        shownWhileStamping = close->text();
        close->click();
    });
    Child<QPushButton>(manager, "stampBtn")->click();
    EXPECT_EQ(shownWhileStamping, "Cancel");
    EXPECT_NE(manager.result(), QDialog::Accepted);
    EXPECT_TRUE(manager.isVisible());
    EXPECT_EQ(close->text(), "Close");
}

} // namespace

namespace {

QAction* MenuAction(CStampsManagerDlg& manager, const QString& menuOwner, const char* name)
{
    // The context menus are the dialog's own QMenu children; the profile
    // menu holds "New Stamp", the stamp menu "Edit Stamp".
    for (QMenu* menu : manager.findChildren<QMenu*>()) {
        const QList<QAction*> actions = menu->actions();
        if (std::any_of(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == menuOwner; }))
            for (QAction* action : actions)
                if (action->objectName() == QLatin1String(name))
                    return action;
    }
    return nullptr;
}

} // namespace

// New stamps are named "Text", "Text1", ... after the names the profile's
// stamps leave free; a stamp renamed to its sibling's name keeps its own.
TEST_F(StampsManager, NewStampsTakeTheFirstFreeNameAndSiblingsKeepDistinctNames)
{
    WriteProfile("Alpha", {"Text", "Text2", "text"});
    CStampsManagerDlg manager(nullptr, {}, false);
    QStandardItem* alpha = Profile(manager, "Alpha");
    struct Case {
        void (CStampsManagerDlg::*add)();
        const char* expected;
    } cases[] = {{&CStampsManagerDlg::doAddTextStamp, "Text1"},
                 {&CStampsManagerDlg::doAddImgStamp, "Image"},
                 {&CStampsManagerDlg::doAddPDFStamp, "PDF"}};
    for (const Case& c : cases) {
        Select(manager, alpha);
        (manager.*c.add)();
        CStampDlg* dialog = manager.OpenStampDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Child<QLineEdit>(dialog, "stampNameLineEdit")->text(), c.expected);
        dialog->reject();
        QApplication::processEvents();
    }

    // Renaming in place to a sibling's name is refused; a free name is kept.
    QStandardItem* second = alpha->child(1);
    second->setText("Text");
    EXPECT_EQ(second->text(), "Text2");
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"Text", "Text2", "text"}));
    second->setText("Footer");
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"Text", "Footer", "text"}));
}

// Dragging stamps moves them between the stamps of a profile or into
// another one (taking a free name there), copies them with the copy
// modifier; nothing lands between profiles or on a stamp, and profiles
// are not dragged.
TEST_F(StampsManager, DragAndDropMovesAndCopiesStamps)
{
    WriteProfile("Alpha", {"A", "B", "C"});
    WriteProfile("Beta", {"A", "X"});
    CStampsManagerDlg manager(nullptr, {}, false);
    QStandardItemModel* model = manager.Model();
    auto* tree = Child<QTreeView>(manager, "profilesTree");
    const auto drag = [&](QList<QStandardItem*> items, Qt::DropAction action, int row, QStandardItem* parent) {
        tree->selectionModel()->clearSelection();
        QModelIndexList indexes;
        for (QStandardItem* item : items) {
            tree->selectionModel()->select(item->index(), QItemSelectionModel::Select);
            indexes << item->index();
        }
        std::unique_ptr<QMimeData> data(model->mimeData(indexes));
        const QModelIndex at = parent ? parent->index() : QModelIndex();
        const bool allowed = model->canDropMimeData(data.get(), action, row, 0, at);
        model->dropMimeData(data.get(), action, row, 0, at);
        return allowed;
    };
    QStandardItem* alpha = Profile(manager, "Alpha");
    QStandardItem* beta = Profile(manager, "Beta");
    EXPECT_FALSE(alpha->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(alpha->child(0)->flags() & Qt::ItemIsDropEnabled);

    // C before A within its profile.
    EXPECT_TRUE(drag({alpha->child(2)}, Qt::MoveAction, 0, alpha));
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"C", "A", "B"}));
    // A onto Beta, which has an A already.
    EXPECT_TRUE(drag({alpha->child(1)}, Qt::MoveAction, -1, beta));
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"C", "B"}));
    EXPECT_EQ(StampsIn("Beta"), QStringList({"A", "X", "Copy of A"}));
    // Copied with the modifier: the original stays.
    EXPECT_TRUE(drag({beta->child(1)}, Qt::CopyAction, 1, alpha));
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"C", "X", "B"}));
    EXPECT_EQ(StampsIn("Beta"), QStringList({"A", "X", "Copy of A"}));
    // Refused: between profiles, onto a stamp.
    EXPECT_FALSE(drag({alpha->child(0)}, Qt::MoveAction, 1, nullptr));
    EXPECT_FALSE(drag({alpha->child(0)}, Qt::MoveAction, -1, beta->child(0)));
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"C", "X", "B"}));
}

// Cut of a profile and Paste move it (its file comes back under its own
// name); pasted stamps go after the target's first stamp and show, also in
// a collapsed profile.
TEST_F(StampsManager, CutMovesAProfileAndPastedStampsShow)
{
    WriteProfile("Letters", {"One"});
    WriteProfile("Target", {"X", "Y"});
    CStampsManagerDlg manager(nullptr, {}, false);
    auto* tree = Child<QTreeView>(manager, "profilesTree");
    Select(manager, Profile(manager, "Letters"));
    manager.doCutToClipboard();
    manager.doPasteFromClipboard();
    ASSERT_EQ(manager.Model()->rowCount(), 2);
    EXPECT_EQ(manager.Model()->item(1)->text(), "Letters");
    EXPECT_TRUE(manager.Model()->findItems("Copy of Letters").isEmpty());
    EXPECT_EQ(StampsIn("Letters"), QStringList({"One"}));

    QStandardItem* letters = Profile(manager, "Letters");
    tree->selectionModel()->clearSelection();
    tree->selectionModel()->select(letters->child(0)->index(), QItemSelectionModel::Select);
    tree->setCurrentIndex(letters->child(0)->index());
    manager.doCopyToClipboard(false);
    QStandardItem* target = Profile(manager, "Target");
    tree->collapseAll();
    Select(manager, target);
    manager.doPasteFromClipboard();
    EXPECT_EQ(StampsIn("Target"), QStringList({"X", "One", "Y"}));
    EXPECT_TRUE(tree->isExpanded(target->index()));
    EXPECT_EQ(tree->currentIndex(), target->child(1)->index());
}

// The buttons and the context menus follow the selection; Stamp wants a
// front document that may be changed.
TEST_F(StampsManager, ButtonsAndMenusFollowTheSelection)
{
    WriteProfile("Alpha", {"One", "Two"});
    WriteProfile("Beta", {});
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("open.pdf"));
    CStampsManagerDlg manager(nullptr, {}, false);
    manager.show();
    auto* tree = Child<QTreeView>(manager, "profilesTree");
    QStandardItem* alpha = Profile(manager, "Alpha");
    const auto states = [&] {
        QString on;
        for (const char* name : {"addStampBtn", "editStampBtn", "deleteStampBtn", "moveUpBtn", "moveDownBtn",
                                 "exportBtn", "stampBtn"})
            on += Child<QPushButton>(manager, name)->isEnabled() ? "1" : "0";
        return on;
    };
    const auto select = [&](QList<QStandardItem*> items) {
        tree->selectionModel()->clearSelection();
        for (QStandardItem* item : items)
            tree->selectionModel()->select(item->index(), QItemSelectionModel::Select);
        if (!items.isEmpty())
            tree->selectionModel()->setCurrentIndex(items.last()->index(), QItemSelectionModel::NoUpdate);
        manager.doUpdateDialog();
    };
    select({alpha});
    EXPECT_EQ(states(), "1010010") << "no front document to stamp";
    host::openDocFromFile(host::ASPathName(folder.file("locked.pdf")));
    manager.doUpdateDialog();
    EXPECT_EQ(states(), "1010010") << "its security forbids changes";
    host::closeAllDocs();
    host::openDocFromFile(host::ASPathName(folder.file("open.pdf")));
    manager.doUpdateDialog();
    EXPECT_EQ(states(), "1010011");
    select({alpha->child(1)});
    EXPECT_EQ(states(), "1111100");
    select({alpha, alpha->child(1)});
    EXPECT_EQ(states(), "0010000");
    select({});
    EXPECT_EQ(states(), "0000000");

    // The context menus: one entry, or several stamps without a profile.
    const auto enabled = [&](const QString& owner, std::initializer_list<const char*> names) {
        QString on;
        for (const char* name : names) {
            QAction* action = MenuAction(manager, owner, name);
            on += action && action->isEnabled() ? "1" : "0";
        }
        return on;
    };
    const auto openMenu = [&](QStandardItem* clicked) {
        const QRect rect = tree->visualRect(clicked->index());
        manager.doOpenMenu(rect.center());
        for (QMenu* menu : manager.findChildren<QMenu*>())
            menu->hide();
    };
    tree->expandAll();
    const std::initializer_list<const char*> stampItems = {"editAction", "renameAction", "deleteAction",
                                                           "cutAction",  "copyAction",   "pasteAction"};
    select({alpha->child(0), alpha->child(1)});
    openMenu(alpha->child(1));
    EXPECT_EQ(enabled("Edit Stamp", stampItems), "001110") << "two stamps";
    EXPECT_EQ(tree->selectionModel()->selectedRows().size(), 2) << "a right click keeps the selection it is in";
    select({alpha, alpha->child(1)});
    openMenu(alpha->child(1));
    EXPECT_EQ(enabled("Edit Stamp", stampItems), "001000") << "a profile among them";
    select({alpha->child(0)});
    openMenu(alpha->child(0));
    EXPECT_EQ(enabled("Edit Stamp", stampItems), "111111");
    select({alpha});
    openMenu(alpha);
    EXPECT_EQ(enabled("New Stamp", {"newStampAction", "renameAction", "deleteAction", "exportAction", "cutAction",
                                    "copyAction", "pasteAction"}),
              "1111111");
}

// The preview stamps what is selected: a stamp alone, or a whole profile;
// the manager's log lines frame its life.
TEST_F(StampsManager, ThePreviewShowsTheSelectedStampsAndTheLogFramesTheManager)
{
    host::ASCab profile;
    profile.putInteger(StampParams::kNumberOfStamps, 0);
    for (const char* text : {"FIRSTWORD", "SECONDWORD"}) {
        auto cab = StampParams::NewStampCabinet(StampParams::kTextStamp);
        cab->putString(StampParams::kStampName, text);
        StampParams::WriteStampText(*cab, text);
        cab->putDouble(StampParams::kVertical, std::string(text) == "FIRSTWORD" ? 1 : 3);
        ProfileFile::AppendStamp(profile, *cab);
    }
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(profile, ProfilePath("Words"), error)) << error;
    std::vector<QString> lines;
    smOrvindalePreferences = new COrvindalePrefs;
    smOrvindalePreferences->LogSetStatus(true);
    UOrvindaleUtils::gReportsSystem.SetLineListener([&lines](const QString& line) { lines.push_back(line); });
    {
        CStampsManagerDlg manager(nullptr, {}, false);
        auto* tree = Child<QTreeView>(manager, "profilesTree");
        QStandardItem* words = Profile(manager, "Words");
        Child<QPushButton>(manager, "showPreviewBtn")->click();
        const auto previewText = [&](QList<QStandardItem*> items) {
            tree->selectionModel()->clearSelection();
            for (QStandardItem* item : items)
                tree->selectionModel()->select(item->index(), QItemSelectionModel::Select);
            manager.doUpdateDialog();
            auto* drawn = Child<CPreviewWidget>(manager, "previewDrawWidget");
            const std::string file = folder.file("preview.pdf");
            std::filesystem::remove(file);
            EXPECT_TRUE(host::saveDocumentAsNewFile(drawn->mpPreviewDoc, host::ASPathName(file), host::saveflags::Full));
            std::string text;
            for (const auto& word : testsupport::pdfWordBoxes(file, 1).words)
                text += word.text + " ";
            return text;
        };
        EXPECT_EQ(previewText({words->child(1)}), "SECONDWORD ");
        EXPECT_EQ(previewText({words}), "FIRSTWORD SECONDWORD ");
        EXPECT_EQ(previewText({words, words->child(0)}), "FIRSTWORD SECONDWORD ") << "once, through its profile";
        EXPECT_EQ(previewText({}), "");
        manager.reject();
    }
    UOrvindaleUtils::gReportsSystem.SetLineListener({});
    delete smOrvindalePreferences;
    smOrvindalePreferences = nullptr;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].contains("SManage") && lines[0].contains("Started")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Finished with reject")) << lines[1].toStdString();
}

// The preview draws every stamp it can: a stamp that cannot be put on (an
// image whose file is gone) between two others is left out of the picture
// and the stamp after it is drawn all the same.
TEST_F(StampsManager, ThePreviewDrawsTheStampsAfterOneThatCannotBePutOn)
{
    host::ASCab profile;
    profile.putInteger(StampParams::kNumberOfStamps, 0);
    const auto textStamp = [](const char* text, double vertical) {
        auto cab = StampParams::NewStampCabinet(StampParams::kTextStamp);
        cab->putString(StampParams::kStampName, text);
        StampParams::WriteStampText(*cab, text);
        cab->putDouble(StampParams::kVertical, vertical);
        return cab;
    };
    ProfileFile::AppendStamp(profile, *textStamp("FIRSTWORD", 1));
    auto image = StampParams::NewStampCabinet(StampParams::kImageStamp);
    image->putString(StampParams::kStampName, "Gone");
    image->putText(StampParams::kSelectFile, host::ASText::fromUtf8(folder.file("gone.png")));
    ProfileFile::AppendStamp(profile, *image);
    ProfileFile::AppendStamp(profile, *textStamp("THIRDWORD", 3));
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(profile, ProfilePath("Three"), error)) << error;

    CStampsManagerDlg manager(nullptr, {}, false);
    Select(manager, Profile(manager, "Three"));
    Child<QPushButton>(manager, "showPreviewBtn")->click();
    auto* drawn = Child<CPreviewWidget>(manager, "previewDrawWidget");
    const std::string file = folder.file("preview.pdf");
    ASSERT_TRUE(host::saveDocumentAsNewFile(drawn->mpPreviewDoc, host::ASPathName(file), host::saveflags::Full));
    std::string text;
    for (const auto& word : testsupport::pdfWordBoxes(file, 1).words)
        text += word.text + " ";
    EXPECT_EQ(text, "FIRSTWORD THIRDWORD ");
    manager.reject();
}

// Delete asks about what is selected; No deletes nothing, Yes deletes it
// (a profile with its file).
TEST_F(StampsManager, DeleteAsksAboutWhatIsSelected)
{
    WriteProfile("Alpha", {"One", "Two"});
    WriteProfile("Beta", {"Three"});
    CStampsManagerDlg manager(nullptr, {}, false);
    auto* tree = Child<QTreeView>(manager, "profilesTree");
    const auto ask = [&](QList<QStandardItem*> items, QMessageBox::StandardButton answer) {
        tree->selectionModel()->clearSelection();
        for (QStandardItem* item : items)
            tree->selectionModel()->select(item->index(), QItemSelectionModel::Select);
        tree->selectionModel()->setCurrentIndex(items.last()->index(), QItemSelectionModel::NoUpdate);
        QString asked;
        testsupport::WhenModal<QMessageBox>([&asked, answer](QMessageBox* box) {
            asked = box->windowTitle() + ": " + box->text();
            box->button(answer)->click();
        });
        manager.doDelete();
        return asked;
    };
    QStandardItem* alpha = Profile(manager, "Alpha");
    EXPECT_EQ(ask({alpha->child(0)}, QMessageBox::No), "Tolvek PDF Orvindale: Are you sure you want to delete this stamp?");
    EXPECT_EQ(ask({alpha, alpha->child(1)}, QMessageBox::No),
              "Tolvek PDF Orvindale: Are you sure you want to delete all selected stamps?");
    EXPECT_EQ(StampsIn("Alpha"), QStringList({"One", "Two"}));
    EXPECT_EQ(ask({Profile(manager, "Beta")}, QMessageBox::Yes),
              "Tolvek PDF Orvindale: Are you sure you want to delete this profile and corresponding stamps?");
    EXPECT_FALSE(QFile::exists(ProfilePath("Beta")));
    EXPECT_EQ(manager.Model()->rowCount(), 1);
}

// A new stamp goes right after the stamp that is current (the row order is
// the stamping order, so it is drawn over that one), or after the last
// stamp when the profile is current; it becomes current itself.
TEST_F(StampsManager, ANewStampGoesRightAfterTheCurrentStamp)
{
    struct Case {
        const char* name;
        int current; // -1: the profile row
        QStringList stamps;
    } cases[] = {
        {"first of three current", 0, {"One", "New", "Two", "Three"}},
        {"last of three current", 2, {"One", "Two", "Three", "New"}},
        {"the profile current", -1, {"One", "Two", "Three", "New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile("Alpha", {"One", "Two", "Three"});
        CStampsManagerDlg manager(nullptr, {}, false);
        QStandardItem* alpha = Profile(manager, "Alpha");
        Select(manager, c.current < 0 ? alpha : alpha->child(c.current));
        manager.doAddTextStamp();
        CStampDlg* dialog = manager.OpenStampDialog();
        ASSERT_NE(dialog, nullptr);
        Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("New");
        Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText("NEW");
        Child<QPushButton>(dialog, "okButton")->click();
        ASSERT_EQ(manager.OpenStampDialog(), nullptr);
        EXPECT_EQ(StampsIn("Alpha"), c.stamps);
        const QModelIndex current = Child<QTreeView>(manager, "profilesTree")->currentIndex();
        EXPECT_EQ(current.data().toString(), "New");
        EXPECT_EQ(current.row(), c.stamps.indexOf("New"));
    }
}

// The preview draws the page in the middle of its area: a wide page with
// the free height, a tall one with the free width, shared on both sides.
TEST_F(StampsManager, ThePreviewCentresThePage)
{
    WriteProfile("Alpha", {});
    const QColor background(10, 20, 200);
    struct Case {
        const char* name;
        double width;
        double height;
    } cases[] = {{"wide", 900, 200}, {"tall", 150, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PdfBuilder().page(c.width, c.height).write(folder.file("page.pdf"));
        ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("page.pdf"))), nullptr);
        CStampsManagerDlg manager(nullptr, {}, false);
        manager.show();
        Select(manager, Profile(manager, "Alpha"));
        Child<QPushButton>(manager, "showPreviewBtn")->click();
        auto* preview = Child<CPreviewWidget>(manager, "previewDrawWidget");
        preview->setAutoFillBackground(true);
        QPalette palette = preview->palette();
        palette.setColor(QPalette::Window, background);
        preview->setPalette(palette);
        ASSERT_FALSE(preview->mpPreviewDoc.isNull());
        const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect page;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != background)
                    page |= QRect(x, y, 1, 1);
        ASSERT_FALSE(page.isEmpty());
        const int left = page.left(), right = image.width() - 1 - page.right();
        const int top = page.top(), bottom = image.height() - 1 - page.bottom();
        EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
        EXPECT_LE(std::abs(top - bottom), 1) << top << " " << bottom;
        // It fits: one pair of sides touches the area's edges.
        EXPECT_TRUE(std::min(left, right) == 0 || std::min(top, bottom) == 0);
        EXPECT_GT(std::max(left, top), 10) << "the free space is shared, not left at one side";
        manager.reject();
        host::closeAllDocs();
    }
}

// Two managers (two windows) open on one profile, each with the copy it read
// when it opened: each saves its change into the profile as the file holds
// it then, so both changes stay, and the second shows the first's once it
// has written.
TEST_F(StampsManager, TwoManagersOnOneProfileKeepEachOthersSavedChanges)
{
    using Change = std::function<void(CStampsManagerDlg&)>;
    const auto stampRow = [](CStampsManagerDlg& manager, const QString& name) -> QStandardItem* {
        QStandardItem* shared = Profile(manager, "Shared");
        for (int row = 0; shared && row < shared->rowCount(); ++row)
            if (shared->child(row)->text() == name)
                return shared->child(row);
        ADD_FAILURE() << "no stamp " << name.toStdString();
        return nullptr;
    };
    // The stamp's text as the edit dialog shows it (Cancel closes it).
    const auto shownText = [&](CStampsManagerDlg& manager, const QString& name) {
        Select(manager, stampRow(manager, name));
        manager.doEditStamp();
        CStampDlg* dialog = manager.OpenStampDialog();
        if (!dialog)
            return QStringLiteral("no dialog");
        const QString text = Child<QPlainTextEdit>(dialog, "stampTextEdit")->toPlainText();
        dialog->reject();
        return text;
    };
    const auto editText = [&](const QString& name, const QString& text) -> Change {
        return [=](CStampsManagerDlg& manager) {
            Select(manager, stampRow(manager, name));
            manager.doEditStamp();
            CStampDlg* dialog = manager.OpenStampDialog();
            ASSERT_NE(dialog, nullptr);
            Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(text);
            Child<QPushButton>(dialog, "okButton")->click();
        };
    };
    // A stamp the file no longer holds: its dialog does not open.
    const auto openGone = [&](const QString& name) -> Change {
        return [=](CStampsManagerDlg& manager) {
            Select(manager, stampRow(manager, name));
            manager.doEditStamp();
            EXPECT_EQ(manager.OpenStampDialog(), nullptr);
        };
    };
    const auto add = [&](const QString& after, const QString& name) -> Change {
        return [=](CStampsManagerDlg& manager) {
            Select(manager, stampRow(manager, after));
            manager.doAddTextStamp();
            CStampDlg* dialog = manager.OpenStampDialog();
            ASSERT_NE(dialog, nullptr);
            Child<QLineEdit>(dialog, "stampNameLineEdit")->setText(name);
            Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(name);
            Child<QPushButton>(dialog, "okButton")->click();
        };
    };
    const auto rename = [&](const QString& name, const QString& to) -> Change {
        return [=](CStampsManagerDlg& manager) { stampRow(manager, name)->setText(to); };
    };
    const auto remove = [&](const QString& name) -> Change {
        return [=](CStampsManagerDlg& manager) {
            Select(manager, stampRow(manager, name));
            testsupport::WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            manager.doDelete();
        };
    };
    const auto moveUp = [&](const QString& name) -> Change {
        return [=](CStampsManagerDlg& manager) {
            Select(manager, stampRow(manager, name));
            manager.doMoveUp();
        };
    };
    struct Case {
        const char* name;
        Change first, second;
        QStringList stamps;
        // A stamp's text each window changed, and what it holds after.
        QStringList edited, texts;
    } cases[] = {
        {"each edits a stamp", editText("One", "FROM FIRST"), editText("Three", "FROM SECOND"),
         {"One", "Two", "Three"}, {"One", "Three"}, {"FROM FIRST", "FROM SECOND"}},
        {"one adds, the other deletes", add("One", "Added"), remove("Two"), {"One", "Added", "Three"}, {}, {}},
        {"one renames, the other moves", rename("Two", "Deux"), moveUp("Three"), {"One", "Three", "Deux"}, {}, {}},
        {"both add after the same stamp", add("One", "Mine"), add("One", "Theirs"),
         {"One", "Theirs", "Mine", "Two", "Three"}, {}, {}},
        {"both edit one stamp: the later save wins", editText("Two", "EARLIER"), editText("Two", "LATER"),
         {"One", "Two", "Three"}, {"Two"}, {"LATER"}},
        {"one deletes a stamp the other then opens: it stays deleted", remove("Two"), openGone("Two"),
         {"One", "Three"}, {}, {}},
        {"both add a stamp of one name: the later takes a free name", add("One", "Same"), add("Three", "Same"),
         {"One", "Same", "Two", "Three", "Copy of Same"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile("Shared", {"One", "Two", "Three"});
        CStampsManagerDlg first(nullptr, {}, false);
        CStampsManagerDlg second(nullptr, {}, false);
        c.first(first);
        c.second(second);
        EXPECT_EQ(StampsIn("Shared"), c.stamps) << "one window's saved change was undone";
        // The second window wrote last: it shows the file as it is.
        QStringList shown;
        for (int row = 0; row < Profile(second, "Shared")->rowCount(); ++row)
            shown << Profile(second, "Shared")->child(row)->text();
        EXPECT_EQ(shown, c.stamps);
        std::string error;
        const auto profile = ProfileFile::Load(ProfilePath("Shared"), error);
        ASSERT_NE(profile, nullptr) << error;
        for (int i = 0; i < c.edited.size(); ++i) {
            const int index = c.stamps.indexOf(c.edited[i]);
            ASSERT_GE(index, 0);
            EXPECT_EQ(StampParams::ReadStampText(*ProfileFile::Stamp(*profile, index)), c.texts[i].toStdString());
            EXPECT_EQ(shownText(second, c.edited[i]), c.texts[i]);
        }
        second.reject();
        first.reject();
    }
}
