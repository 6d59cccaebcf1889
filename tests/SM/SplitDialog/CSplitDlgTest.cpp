// The split dialog under the offscreen platform: defaults, saved settings,
// checks with their message boxes, the folder chooser, OK and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "SM/Ui/CSplitDlg.h"
#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/Split/SplitParams.h"
#include "AppDataScope.h"
#include "DialogDriving.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/SettingsCabinets.h"
#include "host/view_modal.h"

using namespace SplitParams;

namespace {

using testsupport::Child;

// The form's widgets the tests use.
struct Form {
    // Each widget is looked up by its object name, so the names must match the form's exactly,
    // even "useFilenameCheckox". Form does not own the widgets, and the pointers are valid only
    // while the dialog lives.
    explicit Form(QDialog& d)
        : intoFilesOFRadioBtn(Child<QRadioButton>(d, "intoFilesOFRadioBtn")),
          intoFilesOfSpinBox(Child<QSpinBox>(d, "intoFilesOfSpinBox")),
          byPageRangeRadioBtn(Child<QRadioButton>(d, "byPageRangeRadioBtn")),
          pageRangeEdit(Child<QPlainTextEdit>(d, "pageRangeEdit")),
          enableFastWebCheckBox(Child<QCheckBox>(d, "enableFastWebCheckBox")),
          updateNavElementsCheckBox(Child<QCheckBox>(d, "updateNavElementsCheckBox")),
          bookmarksStateCombo(Child<QComboBox>(d, "bookmarksStateCombo")),
          useFilenameCheckox(Child<QCheckBox>(d, "useFilenameCheckox")),
          baseFileNameLineEdit(Child<QLineEdit>(d, "baseFileNameLineEdit")),
          makeTargetFileByComboBox(Child<QComboBox>(d, "makeTargetFileByComboBox")),
          makeTargetFileByNumberSpinBox(Child<QSpinBox>(d, "makeTargetFileByNumberSpinBox")),
          padding_widget(Child<QWidget>(d, "padding_widget")),
          zeroesSpinBox(Child<QSpinBox>(d, "zeroesSpinBox")),
          sameAsSourceRadioBtn(Child<QRadioButton>(d, "sameAsSourceRadioBtn")),
          inRadioBtn(Child<QRadioButton>(d, "inRadioBtn")),
          destFolderLineEdit(Child<QLineEdit>(d, "destFolderLineEdit")),
          browseDestFolderBtn(Child<QPushButton>(d, "browseDestFolderBtn")),
          splitBtn(Child<QPushButton>(d, "splitBtn"))
    {
    }
    QRadioButton* intoFilesOFRadioBtn;
    QSpinBox* intoFilesOfSpinBox;
    QRadioButton* byPageRangeRadioBtn;
    QPlainTextEdit* pageRangeEdit;
    QCheckBox* enableFastWebCheckBox;
    QCheckBox* updateNavElementsCheckBox;
    QComboBox* bookmarksStateCombo;
    QCheckBox* useFilenameCheckox;
    QLineEdit* baseFileNameLineEdit;
    QComboBox* makeTargetFileByComboBox;
    QSpinBox* makeTargetFileByNumberSpinBox;
    QWidget* padding_widget;
    QSpinBox* zeroesSpinBox;
    QRadioButton* sameAsSourceRadioBtn;
    QRadioButton* inRadioBtn;
    QLineEdit* destFolderLineEdit;
    QPushButton* browseDestFolderBtn;
    QPushButton* splitBtn;
};

// The settings file of "CSplit" is removed before and after each test.
class SplitDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        // Removing the file here and again in TearDown makes each test open on first-use defaults
        // and leave none behind for the next.
        Forget();
    }
    void TearDown() override { Forget(); }
    testsupport::AppDataScope appData;
    static void Forget()
    {
        TFileSpecifier file("");
        GetRegFileName(file, kSplitSettingsName);
        // The non-throwing outcome of std::filesystem::remove on a missing file means a first run
        // with no settings file passes.
        std::filesystem::remove(static_cast<const char*>(file));
    }
    static void Save(const host::ASCab& settings)
    {
        auto copy = settings.duplicate();
        // A failure here returns only from this helper, not from the test, because ASSERT_TRUE in
        // a void function ends just that function.
        ASSERT_TRUE(SaveAsCabToReg(copy.get(), kSplitSettingsName));
    }
    static std::unique_ptr<host::ASCab> Saved()
    {
        auto settings = std::make_unique<host::ASCab>();
        // The load's result is not checked, so a test that compares against this cabinet sees
        // whatever the load left.
        LoadAsCabFromReg(settings.get(), kSplitSettingsName);
        return settings;
    }
};

// Closes the next modal message box, remembering its title and text.
struct BoxCatcher {
    QString title;
    QString text;
    // Call Arm before the call that opens the box. The zero-delay timer fires inside the box's own
    // modal loop. If no message box is active then, title and text stay empty, which is what the
    // accepted cases expect.
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
    }
};

TEST_F(SplitDialog, FirstUseShowsTheDefaults)
{
    CSplitDlg dialog;
    Form form(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Split File");
    EXPECT_TRUE(form.intoFilesOFRadioBtn->isChecked());
    EXPECT_EQ(form.intoFilesOfSpinBox->value(), 1);
    EXPECT_TRUE(form.enableFastWebCheckBox->isChecked());
    EXPECT_TRUE(form.updateNavElementsCheckBox->isChecked());
    EXPECT_EQ(form.bookmarksStateCombo->currentText(), "Do not change");
    EXPECT_TRUE(form.useFilenameCheckox->isChecked());
    // The base name is only editable once "use filename" is cleared.
    EXPECT_FALSE(form.baseFileNameLineEdit->isEnabled());
    EXPECT_EQ(form.makeTargetFileByComboBox->currentText(), "number starting at");
    EXPECT_EQ(form.makeTargetFileByNumberSpinBox->value(), 1);
    EXPECT_TRUE(form.makeTargetFileByNumberSpinBox->isEnabled());
    EXPECT_TRUE(form.sameAsSourceRadioBtn->isChecked());
    // The folder field is disabled while "same as source" is checked.
    EXPECT_FALSE(form.destFolderLineEdit->isEnabled());
    EXPECT_FALSE(form.pageRangeEdit->isEnabled());
    // The zeroes field belongs to the padded-number naming only.
    EXPECT_TRUE(form.padding_widget->isHidden());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(SplitDialog, SavedSettingsReopenButNotTheirFolder)
{
    host::ASCab settings;
    // The defaults fill every key the dialog reads, so only the overridden keys differ from first
    // use.
    PutCreatedDefaults(settings);
    settings.putInteger(kSplitOperation, kMethodPageRange);
    settings.putString(kPageRange, "1-3;");
    settings.putInteger(kOutputFilenameOptions, kNamePaddedNumber);
    settings.putInteger(kZeroesCount, 2);
    settings.putBoolean(kSaveAsSource, false);
    settings.putString(kTargetFolderName, "/somewhere/");
    Save(settings);

    CSplitDlg dialog;
    Form form(dialog);
    EXPECT_TRUE(form.byPageRangeRadioBtn->isChecked());
    EXPECT_TRUE(form.pageRangeEdit->isEnabled());
    EXPECT_EQ(form.pageRangeEdit->toPlainText(), "1-3;");
    EXPECT_EQ(form.makeTargetFileByComboBox->currentIndex(), kNamePaddedNumber);
    // Visibility of the zeroes field follows changes of the naming combo, not the loaded value.
    // Switching away to the letter naming and back is what reveals it with the saved count of 2.
    EXPECT_TRUE(form.padding_widget->isHidden()) << "opens without the zeroes field";
    form.makeTargetFileByComboBox->setCurrentIndex(kNameLetter);
    form.makeTargetFileByComboBox->setCurrentIndex(kNamePaddedNumber);
    EXPECT_FALSE(form.padding_widget->isHidden());
    EXPECT_EQ(form.zeroesSpinBox->value(), 2);
    EXPECT_TRUE(form.sameAsSourceRadioBtn->isChecked());
    // The saved folder is not brought back when the dialog opens on its own, even though
    // kSaveAsSource was false.
    EXPECT_EQ(form.destFolderLineEdit->text(), "");

    // A batch sequence's own parameters bring their folder back.
    CSplitDlg edited;
    // The second argument makes the dialog take the folder from these parameters, so "in" is
    // chosen with "/somewhere/".
    edited.InitParams(settings, true);
    EXPECT_TRUE(Form(edited).inRadioBtn->isChecked());
    EXPECT_EQ(Form(edited).destFolderLineEdit->text(), "/somewhere/");
}

TEST_F(SplitDialog, ChecksRefuseWhatCannotBeSplit)
{
    struct CheckCase {
        std::function<void(Form&)> set;
        QString title; // empty: accepted
        QString text;
    };
    const QString invalid = "The filename you specified is not a valid filename, please avoid using these characters: "
                            "/,\\,?,*,#,|,\",<,>,+";
    // Each case shows what validation accepts. "1-3; 5-9 odd" and an empty range pass, while
    // "1-3a" and a bare "Odd" are refused. ':' in a base name is refused but '#' passes. An empty
    // base name or an empty chosen folder each raise their own box.
    const CheckCase cases[] = {
        {[](Form& f) { f.byPageRangeRadioBtn->setChecked(true); f.pageRangeEdit->setPlainText("1-3; 5-9 odd"); }, {}, {}},
        {[](Form& f) { f.byPageRangeRadioBtn->setChecked(true); f.pageRangeEdit->setPlainText("1-3a"); },
         "Tolvek PDF Orvindale", SplitMessages::kPageRangeMessage},
        {[](Form& f) { f.byPageRangeRadioBtn->setChecked(true); f.pageRangeEdit->setPlainText("Odd"); },
         "Tolvek PDF Orvindale", SplitMessages::kPageRangeMessage},
        {[](Form& f) { f.byPageRangeRadioBtn->setChecked(true); f.pageRangeEdit->setPlainText(""); }, {}, {}},
        {[](Form& f) { f.useFilenameCheckox->setChecked(false); f.baseFileNameLineEdit->setText("a:b"); },
         "Invalid Characters", invalid},
        {[](Form& f) { f.useFilenameCheckox->setChecked(false); f.baseFileNameLineEdit->setText("a#b"); }, {}, {}},
        {[](Form& f) { f.useFilenameCheckox->setChecked(false); },
         "Missing Filename",
         "If the 'Use filename' option is not selected then a base filename must be provided before these changes can "
         "be saved."},
        {[](Form& f) { f.inRadioBtn->setChecked(true); },
         "Missing Folder", "Choose the folder that receives the split files, or select 'Same as source folder'."},
    };
    for (const CheckCase& c : cases) {
        // A fresh dialog per case keeps one case's settings from leaking into the next.
        CSplitDlg dialog;
        Form form(dialog);
        c.set(form);
        BoxCatcher box;
        box.Arm();
        const bool accepted = dialog.doValidate();
        // Processing events lets the armed timer run while `box` is still alive, even when no
        // message box opened, since its lambda holds `box`'s address.
        QApplication::processEvents();
        EXPECT_EQ(accepted, c.title.isEmpty()) << c.title.toStdString();
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
    }

    CSplitDlg empty;
    Form(empty).byPageRangeRadioBtn->setChecked(true);
    // An empty range text is stored as a lone ";" terminator, in the same form as the "1-3;" saved
    // above.
    EXPECT_EQ(std::string(empty.GetParams()->getString(kPageRange)), ";");
}

TEST_F(SplitDialog, BrowsingOkAndCancelKeepSettingsAndBalanceTheModalState)
{
    testsupport::ScratchFolder folder;
    const std::string chosen = folder.file("outputs");
    std::filesystem::create_directories(chosen);
    // The depth is recorded so that both the accepted and the cancelled runs can be checked to
    // return to it.
    const int depth = host::modalDepth();

    CSplitDlg dialog;
    Form form(dialog);
    form.inRadioBtn->setChecked(true);
    EXPECT_TRUE(form.browseDestFolderBtn->isEnabled());
    // Only a QFileDialog that is the active modal widget is driven. Otherwise the click returns
    // without a choice and the folder check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(chooser->windowTitle(), "Select target folder");
            chooser->setDirectory(QString::fromStdString(folder.path().string()));
            chooser->selectFile("outputs");
            // Accepting through the meta-object calls the slot from within the chooser's own modal
            // loop.
            QMetaObject::invokeMethod(chooser, "accept");
        }
    });
    QTest::mouseClick(form.browseDestFolderBtn, Qt::LeftButton);
    // The field gets the chosen folder without a trailing slash, while the last-visited location
    // records its parent, the scratch folder.
    EXPECT_EQ(form.destFolderLineEdit->text().toStdString(), chosen);
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(kSplitBrowseLocationKey).toStdString(), folder.path().string());

    form.intoFilesOfSpinBox->setValue(7);
    QTimer::singleShot(0, [&] { QTest::mouseClick(form.splitBtn, Qt::LeftButton); });
    // The Split click is queued, so it runs inside ExecModal's loop and closes the dialog as
    // Accepted.
    EXPECT_EQ(dialog.ExecModal(), QDialog::Accepted);
    EXPECT_EQ(host::modalDepth(), depth);
    auto saved = Saved();
    EXPECT_EQ(saved->getInteger(kPagesPerFile), 7);
    // On save a trailing "/" is added to the folder; choosing it also clears "same as source".
    EXPECT_EQ(std::string(saved->getString(kTargetFolderName)), chosen + "/");
    EXPECT_FALSE(saved->getBoolean(kSaveAsSource));
    // What OK writes is exactly what the dialog reports as its parameters.
    EXPECT_EQ(*saved, *dialog.GetParams());

    // Cancel writes back the settings as they were loaded.
    CSplitDlg again;
    EXPECT_EQ(Form(again).intoFilesOfSpinBox->value(), 7);
    Form(again).intoFilesOfSpinBox->setValue(9);
    QTimer::singleShot(0, [&] { QTest::keyClick(&again, Qt::Key_Escape); });
    // Escape closes the dialog as Rejected, so the 9 is not kept.
    EXPECT_EQ(again.ExecModal(), QDialog::Rejected);
    EXPECT_EQ(host::modalDepth(), depth);
    EXPECT_EQ(*Saved(), *saved);
}

} // namespace
