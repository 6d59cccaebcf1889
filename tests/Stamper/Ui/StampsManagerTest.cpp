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
#include <QPlainTextEdit>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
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
    EXPECT_EQ(StampsIn("Beta"), QStringList({"Copy of Three", "Three", "Two"}));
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
