// The Build Table of Contents dialog through its widgets: what it shows on
// first use, what its choices enable, its settings files, the margin check
// and a build from the window read back from the written file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CSetTOCTitleDlg.h"
#include "TOC/Commands/OVTocCommandHandler.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/batch.h"
#include "host/view_alerts.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "DialogDriving.h"

using namespace toctest;

namespace {

using testsupport::Child;
using testsupport::Choose;

// Reads the item at `row` of the text source list's model and reports whether it carries the
// ItemIsEnabled flag; a disabled entry stays in the list but lacks the flag.
bool SourceEnabled(CBuildTOCDlg& dialog, int row)
{
    auto* model = qobject_cast<QStandardItemModel*>(Child<QComboBox>(dialog, "textSourceComboBox")->model());
    return model->item(row)->flags().testFlag(Qt::ItemIsEnabled);
}

// Fixture for the Build Table of Contents dialog. Each test gets fresh app-data folders and a
// scratch folder. Teardown closes every document and processes pending events, so deferred
// deletions and queued timers do not run into the next test.
class TocBuildDialog : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }
    // Clicks the accept button; the title and text of a message box it
    // raises, empty when none.
    static QString ClickAccept(CBuildTOCDlg& dialog)
    {
        // The answer outlives this call when no box comes.
        auto message = std::make_shared<QString>();
        // A zero-delay timer fires inside the event loop of any modal box the click opens. It
        // records the box's title and text, then accepts the box so the click can return.
        QTimer::singleShot(0, [message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *message = box->windowTitle() + ": " + box->text();
                box->accept();
            }
        });
        // The text comes out as "title: text". For example, an error box yields "Error: " followed
        // by the message, which is the form the margin test expects.
        Child<QPushButton>(dialog, "acceptButton")->click();
        // Spends the answer when no box came, so it cannot answer the next.
        QApplication::processEvents();
        // Empty when no message box opened during the click.
        return *message;
    }
    static void SetMargins(CBuildTOCDlg& dialog, int units, double top, double left, double bottom, double right)
    {
        // Units go first; the unit index decides which unit the four values are taken in, e.g. 0
        // gives inches and 1 centimetres in these tests.
        Child<QComboBox>(dialog, "marginUnitsComboBox")->setCurrentIndex(units);
        Child<QDoubleSpinBox>(dialog, "marginTopDoubleSpinBox")->setValue(top);
        Child<QDoubleSpinBox>(dialog, "marginLeftDoubleSpinBox")->setValue(left);
        Child<QDoubleSpinBox>(dialog, "marginBottomDoubleSpinBox")->setValue(bottom);
        Child<QDoubleSpinBox>(dialog, "marginRightDoubleSpinBox")->setValue(right);
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

TEST_F(TocBuildDialog, FirstUseShowsTheDefaultsAndTheTypeDecidesTheSources)
{
    // The dialog is created with new and watched through a QPointer. Closing it is expected to
    // delete it, which the null check at the end shows once deferred deletions run.
    QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Build Table of Contents");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "previewCheckBox")->isChecked());
    EXPECT_EQ(Child<QPushButton>(*dialog, "acceptButton")->text(), "Preview");
    // Page and magnification boxes start disabled; the choices below are what enable them.
    EXPECT_FALSE(Child<QSpinBox>(*dialog, "pageSpinBox")->isEnabled());
    EXPECT_FALSE(Child<QDoubleSpinBox>(*dialog, "magnificationDoubleSpinBox")->isEnabled());
    // The default separator is the dotted one.
    EXPECT_EQ(Child<QComboBox>(*dialog, "separatorComboBox")->currentText(), "Dots................");
    // Margins the settings do not name show one inch each.
    for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                               "marginRightDoubleSpinBox"})
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, margin)->value(), 1.0) << margin;
    EXPECT_EQ(Child<QComboBox>(*dialog, "marginUnitsComboBox")->currentText(), "inch");
    EXPECT_EQ(Child<QSpinBox>(*dialog, "pageSpinBox")->value(), 1);
    // The caption must have been filled in from the title and must not still show the placeholder
    // text.
    EXPECT_NE(Child<QLabel>(*dialog, "titleLabel")->text(), "TextLabel");
    EXPECT_TRUE(Child<QTextEdit>(*dialog, "descriptonTextEdit")->toPlainText().startsWith("A Document Table of Contents"));
    // Under the default Document type only the first two of the eight text sources are enabled;
    // rows 2 to 7 must be disabled.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(SourceEnabled(*dialog, row), row < 2) << row;

    Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(false);
    // Unchecking preview renames the accept button from "Preview" to "Build".
    EXPECT_EQ(Child<QPushButton>(*dialog, "acceptButton")->text(), "Build");
    Choose(Child<QComboBox>(*dialog, "currentFileComboBox"), toc::kPlaceAfter);
    EXPECT_TRUE(Child<QSpinBox>(*dialog, "pageSpinBox")->isEnabled());
    // Magnification entry 1 is the one that enables the number box; entry 0, the default, leaves
    // it disabled.
    Choose(Child<QComboBox>(*dialog, "magnificationComboBox"), 1);
    EXPECT_TRUE(Child<QDoubleSpinBox>(*dialog, "magnificationDoubleSpinBox")->isEnabled());

    // Master enables the file sources; back to Document disables them but
    // keeps the one chosen.
    Choose(Child<QComboBox>(*dialog, "typeComboBox"), toc::kTypeMaster);
    EXPECT_TRUE(SourceEnabled(*dialog, 4));
    Choose(Child<QComboBox>(*dialog, "textSourceComboBox"), toc::kSourceTitle);
    EXPECT_TRUE(Child<QTextEdit>(*dialog, "descriptonTextEdit")->toPlainText().contains("the title (as set"));
    Choose(Child<QComboBox>(*dialog, "typeComboBox"), toc::kTypeDocument);
    EXPECT_FALSE(SourceEnabled(*dialog, 4));
    // The chosen source index survives even though that entry is now disabled.
    EXPECT_EQ(Child<QComboBox>(*dialog, "textSourceComboBox")->currentIndex(), toc::kSourceTitle);

    // The destination buttons switch the position list and the path.
    Child<QRadioButton>(*dialog, "newFileRadioButton")->setChecked(true);
    EXPECT_FALSE(Child<QComboBox>(*dialog, "currentFileComboBox")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "pathLineEdit")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*dialog, "newFileOpenButton")->isEnabled());
    Child<QRadioButton>(*dialog, "currentFileRadioButton")->setChecked(true);
    EXPECT_TRUE(Child<QComboBox>(*dialog, "currentFileComboBox")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "pathLineEdit")->isEnabled());

    Child<QPushButton>(*dialog, "closeButton")->click();
    // Runs the deletion queued by closing, so the QPointer has become null before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// The caption beside "Title..." shows the title as it was typed, also
// outside plain ASCII.
TEST_F(TocBuildDialog, TheTitleCaptionShowsTheTitleAsTyped)
{
    CBuildTOCDlg dialog;
    dialog.show();
    // Built from UTF-8 bytes so the title goes beyond plain ASCII.
    const QString title = QString::fromUtf8("\xC3\x9C" "bersicht der Kapitel");
    // The zero-delay timer runs inside the modal title dialog that the click below opens; it types
    // the title and presses OK.
    QTimer::singleShot(0, [title] {
        if (auto* box = qobject_cast<CSetTOCTitleDlg*>(QApplication::activeModalWidget())) {
            Child<QTextEdit>(*box, "textTextEdit")->setPlainText(title);
            Child<QPushButton>(*box, "okButton")->click();
        }
    });
    Child<QPushButton>(dialog, "titleButton")->click();
    // The caption starts with the typed title and a comma, and other details follow it.
    EXPECT_TRUE(Child<QLabel>(dialog, "titleLabel")->text().startsWith(title + ", "))
        << Child<QLabel>(dialog, "titleLabel")->text().toStdString();
}

// Each use of the menu item opens a dialog of its own; closing one leaves
// the other open with what the user set in it.
TEST_F(TocBuildDialog, ClosingOneDialogLeavesTheOtherOpen)
{
    UTocCallbacks::TocExec(nullptr);
    // smDialog points at the dialog opened most recently, so each call's dialog is caught before
    // the next call replaces it.
    QPointer<CBuildTOCDlg> first = CBuildTOCDlg::smDialog;
    UTocCallbacks::TocExec(nullptr);
    QPointer<CBuildTOCDlg> second = CBuildTOCDlg::smDialog;
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_NE(first.data(), second.data());
    // Entry 7 is a value the other dialog does not have, so it shows that closing the first dialog
    // leaves the second one's state untouched.
    Child<QComboBox>(*second, "sizeComboBox")->setCurrentIndex(7);

    Child<QPushButton>(*first, "closeButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(Child<QComboBox>(*second, "sizeComboBox")->currentIndex(), 7);
    // Closing the older dialog leaves smDialog on the one still open; after the last one closes it
    // becomes null.
    EXPECT_EQ(CBuildTOCDlg::smDialog, second.data());

    Child<QPushButton>(*second, "closeButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(CBuildTOCDlg::smDialog, nullptr);
}

TEST_F(TocBuildDialog, SaveStoresWhatTheWidgetsShow)
{
    host::ASCab cabinet;
    // The dialog is given a cabinet, and Save writes the widgets' values into it.
    CBuildTOCDlg dialog(nullptr, {}, &cabinet);
    Choose(Child<QComboBox>(dialog, "typeComboBox"), toc::kTypeMaster);
    Child<QComboBox>(dialog, "linksComboBox")->setCurrentIndex(toc::kLinksRelative);
    // Typed in inches, then the unit switched: the number stays and is
    // stored with the new unit.
    SetMargins(dialog, 0, 1.0, 0.5, 0, 0);
    // Switching from inches to centimetres keeps the shown numbers, so 1.0 and 0.5 are now read as
    // centimetres.
    Child<QComboBox>(dialog, "marginUnitsComboBox")->setCurrentIndex(1);
    Child<QRadioButton>(dialog, "landscapeOrientRadioButton")->setChecked(true);
    dialog.Save();
    EXPECT_EQ(cabinet.getInteger(toc::kBuildLinks, -1), toc::kLinksAbsolute);
    // Stored values scale with the shown number: 1.0 is stored as 27.56 and 0.5 as half that, in
    // the chosen unit, which is stored as kCentimetre.
    EXPECT_DOUBLE_EQ(cabinet.getDouble(toc::kBuildTop), 27.56);
    EXPECT_DOUBLE_EQ(cabinet.getDouble(toc::kBuildLeft), 0.5 * 27.56);
    EXPECT_EQ(cabinet.getInteger(toc::kMarginUnits), static_cast<int>(UUnitConverter::kCentimetre));
    EXPECT_FALSE(cabinet.getBoolean(toc::kBuildPortrait, true));
    // The new-file path is stored even though the current-file destination is chosen, and it is
    // stored as an empty string.
    ASSERT_TRUE(cabinet.isKnown(toc::kBuildNewFile));
    EXPECT_STREQ(cabinet.getString(toc::kBuildNewFile), "");
}

TEST_F(TocBuildDialog, SettingsFilesRestoreEveryWidget)
{
    const QString path = QString::fromStdString(scratch.file("job.ina"));
    {
        // This dialog lives only inside the block, so the dialog loaded below shares nothing with
        // it except the file.
        CBuildTOCDlg dialog;
        Choose(Child<QComboBox>(dialog, "typeComboBox"), toc::kTypeMaster);
        Choose(Child<QComboBox>(dialog, "textSourceComboBox"), toc::kSourceAuthor);
        Child<QComboBox>(dialog, "secNumbersComboBox")->setCurrentIndex(toc::kSectionsAdd);
        Child<QComboBox>(dialog, "lineSpacingComboBox")->setCurrentIndex(2);
        Choose(Child<QComboBox>(dialog, "magnificationComboBox"), 1);
        Child<QDoubleSpinBox>(dialog, "magnificationDoubleSpinBox")->setValue(150);
        Child<QComboBox>(dialog, "separatorComboBox")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "sizeComboBox")->setCurrentIndex(7);
        // Units index 2 with four different margins, so a swapped side would show up.
        SetMargins(dialog, 2, 10, 20, 30, 40);
        Child<QRadioButton>(dialog, "newFileRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "pathLineEdit")->setText(QString::fromUtf8("/tmp/Inhalt \xC3\xBC.pdf"));
        Choose(Child<QComboBox>(dialog, "currentFileComboBox"), toc::kPlaceAfter);
        Child<QSpinBox>(dialog, "pageSpinBox")->setValue(12);
        Child<QCheckBox>(dialog, "previewCheckBox")->setChecked(false);
        dialog.Save();
        // Save fills the dialog's settings from the widgets first, and the file is then written
        // from them.
        ASSERT_TRUE(dialog.SaveSettingsTo(path));
    }
    CBuildTOCDlg loaded;
    ASSERT_TRUE(loaded.LoadSettingsFrom(path));
    EXPECT_EQ(Child<QComboBox>(loaded, "typeComboBox")->currentIndex(), toc::kTypeMaster);
    EXPECT_EQ(Child<QComboBox>(loaded, "textSourceComboBox")->currentIndex(), toc::kSourceAuthor);
    EXPECT_EQ(Child<QComboBox>(loaded, "secNumbersComboBox")->currentIndex(), toc::kSectionsAdd);
    EXPECT_EQ(Child<QComboBox>(loaded, "lineSpacingComboBox")->currentIndex(), 2);
    EXPECT_EQ(Child<QComboBox>(loaded, "magnificationComboBox")->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(loaded, "magnificationDoubleSpinBox")->value(), 150);
    EXPECT_EQ(Child<QComboBox>(loaded, "separatorComboBox")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>(loaded, "sizeComboBox")->currentIndex(), 7);
    EXPECT_EQ(Child<QComboBox>(loaded, "marginUnitsComboBox")->currentIndex(), 2);
    // Margins are compared with a tolerance of 0.005, because they are stored converted from the
    // shown unit and converted back on loading.
    EXPECT_NEAR(Child<QDoubleSpinBox>(loaded, "marginTopDoubleSpinBox")->value(), 10, 0.005);
    EXPECT_NEAR(Child<QDoubleSpinBox>(loaded, "marginLeftDoubleSpinBox")->value(), 20, 0.005);
    EXPECT_NEAR(Child<QDoubleSpinBox>(loaded, "marginBottomDoubleSpinBox")->value(), 30, 0.005);
    EXPECT_NEAR(Child<QDoubleSpinBox>(loaded, "marginRightDoubleSpinBox")->value(), 40, 0.005);
    EXPECT_TRUE(Child<QRadioButton>(loaded, "newFileRadioButton")->isChecked());
    // The path box comes back enabled because the new-file button is restored as checked.
    EXPECT_TRUE(Child<QLineEdit>(loaded, "pathLineEdit")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(loaded, "pathLineEdit")->text(), QString::fromUtf8("/tmp/Inhalt \xC3\xBC.pdf"));
    EXPECT_EQ(Child<QComboBox>(loaded, "currentFileComboBox")->currentIndex(), toc::kPlaceAfter);
    EXPECT_EQ(Child<QSpinBox>(loaded, "pageSpinBox")->value(), 12);
    EXPECT_FALSE(Child<QCheckBox>(loaded, "previewCheckBox")->isChecked());
    // The description follows the restored Master type.
    EXPECT_TRUE(Child<QTextEdit>(loaded, "descriptonTextEdit")->toPlainText().startsWith("A Master Table of Contents"));

    // A damaged or missing file changes nothing.
    {
        // The temporary stream writes and closes within this statement, so the file is complete
        // before it is loaded.
        std::ofstream(scratch.file("bad.ina")) << "not a settings file";
    }
    // Size 3 is set before the failed loads so that any change they made would show.
    Child<QComboBox>(loaded, "sizeComboBox")->setCurrentIndex(3);
    EXPECT_FALSE(loaded.LoadSettingsFrom(QString::fromStdString(scratch.file("bad.ina"))));
    EXPECT_FALSE(loaded.LoadSettingsFrom(QString::fromStdString(scratch.file("absent.ina"))));
    EXPECT_EQ(Child<QComboBox>(loaded, "sizeComboBox")->currentIndex(), 3);
}

// The settings buttons as a user clicks them: the chooser names the file,
// a file that is not a settings file is told and changes no widget.
TEST_F(TocBuildDialog, SettingsButtonsSaveLoadAndTellABadFile)
{
    const QString saved = QString::fromStdString(scratch.file("chosen.ina"));
    const QString damaged = QString::fromStdString(scratch.file("damaged.ina"));
    {
        std::ofstream(scratch.file("damaged.ina")) << "not a settings file";
    }
    // Answers the next file chooser with `path` and the next message box
    // (if any) by noting its text.
    auto answer = [](const QString& path, std::shared_ptr<QString> told) {
        // WhenModal answers the next file chooser. It types `path` into the chooser's name field
        // and accepts it by a queued call.
        testsupport::WhenModal<QFileDialog>([path, told](QFileDialog* chooser) {
            chooser->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            QMetaObject::invokeMethod(chooser, "accept");
            // A second zero-delay timer catches a message box raised after the chooser closes,
            // noting its text in `told` and accepting it.
            QTimer::singleShot(0, [told] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    *told = box->text();
                    box->accept();
                }
            });
        });
    };
    {
        CBuildTOCDlg dialog;
        dialog.show();
        Child<QComboBox>(dialog, "sizeComboBox")->setCurrentIndex(6);
        auto told = std::make_shared<QString>();
        answer(saved, told);
        Child<QPushButton>(dialog, "saveSettingsButton")->click();
        // Saving raises no message box, so `told` stays empty.
        EXPECT_TRUE(told->isEmpty()) << told->toStdString();
        ASSERT_TRUE(std::filesystem::exists(saved.toStdString()));
    }
    struct Case {
        const char* name;
        QString file;
        int sizeAfter;
        QString message;
    };
    // The saved file brings back size 6. The damaged file leaves size 2 as it was set and reports
    // kSettingsNotRead.
    const Case cases[] = {
        {"a saved file", saved, 6, ""},
        {"a damaged file", damaged, 2, CBuildTOCDlg::kSettingsNotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuildTOCDlg dialog;
        dialog.show();
        Child<QComboBox>(dialog, "sizeComboBox")->setCurrentIndex(2);
        auto told = std::make_shared<QString>();
        answer(c.file, told);
        Child<QPushButton>(dialog, "loadSettingsButton")->click();
        EXPECT_EQ(*told, c.message);
        EXPECT_EQ(Child<QComboBox>(dialog, "sizeComboBox")->currentIndex(), c.sizeAfter);
    }
}

TEST_F(TocBuildDialog, MarginsMustFitTheFrontPage)
{
    // A two-page PDF with one bookmark; its page count is kept to show at the end that no case
    // added pages.
    testsupport::PdfBuilder().bookmark("One", 0).pages(2).write(scratch.file("letter.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("letter.pdf")));
    ASSERT_NE(doc, nullptr);
    const int pages = host::pageCount(doc->pdDoc());

    struct Case {
        double top, left, bottom, right;
        bool fits;
    };
    const Case cases[] = {
        {12, 0, 0, 0, false}, // 840 points above a 792-point page
        {11, 0, 11, 0, true}, // 770 points
        {0, 11, 0, 0, false}, // 770 points wider than 612
        {0, 0, 0, 8.7, true}, // 609 points
    };
    for (const Case& c : cases) {
        // Labels each case by a weighted sum of its margins; for example {11, 0, 11, 0} shows as
        // 11 + 0 + 1100 + 0 = 1111.
        SCOPED_TRACE(c.top + c.left * 10 + c.bottom * 100 + c.right * 1000);
        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
        dialog->show();
        Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(false);
        // No text source: margins that fit reach the run, which writes
        // nothing and says why; the dialog stays open either way.
        Choose(Child<QComboBox>(*dialog, "textSourceComboBox"), 99);
        SetMargins(*dialog, 0, c.top, c.left, c.bottom, c.right);
        const QString message = ClickAccept(*dialog);
        // Margins that fit pass the dialog's check and reach the run, whose error is kNoBuilder.
        // Margins that do not fit are stopped by the dialog with kMarginsOutOfBounds.
        EXPECT_EQ(message, QString("Error: ") + (c.fits ? toc::kNoBuilder : CBuildTOCDlg::kMarginsOutOfBounds));
        EXPECT_TRUE(dialog->isVisible());
        Child<QPushButton>(*dialog, "closeButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each case gets its own dialog and checks that it is deleted before the next case starts.
        EXPECT_TRUE(dialog.isNull());
    }
    EXPECT_EQ(host::pageCount(doc->pdDoc()), pages);
}

// The whole road from the menu: two levels of bookmarks, dotted leaders and
// margins in centimetres, built into the document in front and read back.
TEST_F(TocBuildDialog, BuildFromTheMenuWritesTheContentsIntoTheFrontDocument)
{
    // Six pages; bookmarks on pages 0 and 3 are top level, and those on pages 1, 2 and 4 sit one
    // level below.
    testsupport::PdfBuilder()
        .pages(6)
        .bookmark("Introduction", 0)
        .bookmark("Scope", 1, 1)
        .bookmark("Terms", 2, 1)
        .bookmark("Results", 3)
        .bookmark("Tables", 4, 1)
        .write(scratch.file("report.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("report.pdf")));
    ASSERT_NE(doc, nullptr);

    UTocCallbacks::TocExec(nullptr);
    // smDialog is the dialog that TocExec just opened.
    auto* dialog = qobject_cast<CBuildTOCDlg*>(CBuildTOCDlg::smDialog);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(false);
    // Separator entry 0 is the dotted leader that the entries are checked for below.
    Choose(Child<QComboBox>(*dialog, "separatorComboBox"), 0);
    // The title, through its own dialog.
    QString shownTitle;
    // Runs inside the modal title dialog that the click below opens, setting the text, centred
    // alignment and size 18, then pressing OK.
    QTimer::singleShot(0, [&shownTitle] {
        auto* title = qobject_cast<CSetTOCTitleDlg*>(QApplication::activeModalWidget());
        if (!title)
            return;
        shownTitle = title->windowTitle();
        Child<QTextEdit>(*title, "textTextEdit")->setPlainText("Report Contents");
        Child<QComboBox>(*title, "alignmentComboBox")->setCurrentIndex(CTextFormatEntry::kCentred);
        Child<QSpinBox>(*title, "sizeSpinBox")->setValue(18);
        Child<QPushButton>(*title, "okButton")->click();
    });
    Child<QPushButton>(*dialog, "titleButton")->click();
    EXPECT_EQ(shownTitle, "Set TOC Title");
    // The caption must show the chosen size 18.
    EXPECT_TRUE(Child<QLabel>(*dialog, "titleLabel")->text().contains("18")) << Child<QLabel>(*dialog, "titleLabel")->text().toStdString();
    // Units index 1 is centimetres, as the Save test shows; the right margin of 3.0 is used below.
    SetMargins(*dialog, 1, 2.5, 3.0, 2.5, 3.0);
    QPointer<CBuildTOCDlg> watch = dialog;
    // A successful build shows no box and closes the dialog, which is deleted once deferred
    // deletions run.
    EXPECT_TRUE(ClickAccept(*dialog).isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    const std::string out = scratch.file("out.pdf");
    host::saveDocument(doc->pdDoc(), host::pathFromText(out), host::saveflags::Full, host::SaveMode::WriteCopy);
    // The copy's page count minus the six original pages gives the pages the contents took;
    // exactly one is expected.
    const int inserted = testsupport::pdfInfoPages(out) - 6;
    ASSERT_EQ(inserted, 1);
    const double width = 612;
    std::vector<EntryLine> entries;
    std::vector<TextLine> lines = ReadLines(out, 1);
    ASSERT_FALSE(lines.empty());
    // The first line read is the title; every line after it is an entry.
    EXPECT_EQ(SplitEntry(lines[0]).text, "Report Contents");
    for (size_t i = 1; i < lines.size(); ++i)
        entries.push_back(SplitEntry(lines[i]));
    const std::vector<std::pair<std::string, int>> expected = {
        {"Introduction", 1}, {"Scope", 2}, {"Terms", 3}, {"Results", 4}, {"Tables", 5}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(entries[i].text, expected[i].first);
        EXPECT_TRUE(entries[i].leader);
        // Each number is the bookmark's 1-based page shifted by the inserted page; for example
        // "Results" on page index 3 becomes 4 + 1 = "5".
        EXPECT_EQ(entries[i].number, std::to_string(expected[i].second + inserted));
        // The right edge of each number sits at the page width less the 3.0 right margin scaled by
        // 27.56, that is 612 - 82.68 = 529.32, within 1.5.
        EXPECT_NEAR(entries[i].numberRight, width - 3.0 * 27.56, 1.5);
    }
    const std::vector<LinkAnnot> links = ReadLinks(out, 0);
    // Page 0 holds one link per entry, which puts the contents page at the front of the document.
    EXPECT_EQ(links.size(), expected.size());
}

// A build whose entries hold a character no installed font has says which
// in a note and in the application log, and still writes the contents.
TEST_F(TocBuildDialog, EntriesNoFontDrawsAreNamedInANoteAndTheLog)
{
    testsupport::PdfBuilder().pages(2).bookmark("Odd \xCD\xB8 sign", 1).write(scratch.file("odd.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("odd.pdf")));
    ASSERT_NE(doc, nullptr);
    // Logging is switched on, and the preferences are installed globally so the reports system
    // writes lines to the listener.
    COrvindalePrefs prefs;
    prefs.LogSetStatus(true);
    smOrvindalePreferences = &prefs;
    QStringList log;
    UOrvindaleUtils::gReportsSystem.SetLineListener([&log](const QString& line) { log << line; });
    // Alerts are cleared here so that the single expected alert can only come from the build.
    host::clearRecordedAlerts();

    UTocCallbacks::TocExec(nullptr);
    auto* dialog = qobject_cast<CBuildTOCDlg*>(CBuildTOCDlg::smDialog);
    ASSERT_NE(dialog, nullptr);
    Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(false);
    EXPECT_TRUE(ClickAccept(*dialog).isEmpty());
    // The listener captures `log` by reference and `prefs` is local, so both are unhooked before
    // the test's locals go out of scope.
    UOrvindaleUtils::gReportsSystem.SetLineListener({});
    smOrvindalePreferences = nullptr;

    const std::string named = "Entry \"Odd \xCD\xB8 sign\": no installed font has U+0378 '\xCD\xB8'; drawn as the missing-glyph box";
    // Exactly one note for the one entry that has the character.
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.title, "Contents");
    EXPECT_EQ(host::recordedAlerts()[0].request.message, named);
    // The log quotes its fields; the entry and the character are in one line.
    EXPECT_EQ(log.filter("Odd \u0378 sign").filter("no installed font has U+0378").size(), 1)
        << log.join("\n").toStdString();
    // The original two pages plus one contents page: the build still wrote the contents despite
    // the missing font.
    EXPECT_EQ(host::pageCount(doc->pdDoc()), 3);
}

// The batch command's dialog: modal, no preview, "Save" stores the
// settings as the command's parameters and changes no document.
TEST_F(TocBuildDialog, TheCommandDialogOnlySavesTheSettings)
{
    // Registers the command handler so that commandNew can find the command by its name.
    PIInitializeTOCCommandHandler();
    host::AVCommand command = host::commandNew(host::atomFromString(kTocCommandName));
    ASSERT_NE(command, nullptr);
    QString acceptText;
    bool previewShown = true;
    // The zero-delay timer runs inside the modal dialog that commandShowDialog opens. It notes the
    // button text and whether preview is visible, changes size and margins, then presses the
    // accept button.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CBuildTOCDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        acceptText = Child<QPushButton>(*dialog, "acceptButton")->text();
        previewShown = Child<QCheckBox>(*dialog, "previewCheckBox")->isVisible();
        Child<QComboBox>(*dialog, "sizeComboBox")->setCurrentIndex(7);
        SetMargins(*dialog, 1, 2, 2, 2, 2);
        Child<QPushButton>(*dialog, "acceptButton")->click();
    });
    EXPECT_EQ(host::commandShowDialog(command), host::CommandReady);
    EXPECT_EQ(acceptText, "Save");
    EXPECT_FALSE(previewShown);
    host::ASCab params;
    host::commandGetParams(command, params);
    EXPECT_EQ(params.getInteger(toc::kBuildSize), 7);
    // A 2 cm top margin is stored as 2 × 27.56, the same scaling the Save test shows.
    EXPECT_DOUBLE_EQ(params.getDouble(toc::kBuildTop), 2 * 27.56);
    // Preview is stored as false even though the test never unchecked it; with true as the
    // default, a missing key would fail this check.
    EXPECT_FALSE(params.getBoolean(toc::kBuildPreview, true));
    // The command is destroyed here, after its parameters have been read.
    host::commandDestroy(command);
}

} // namespace
