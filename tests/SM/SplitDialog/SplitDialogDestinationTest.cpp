// The split dialog's destination and naming as a person meets them again:
// the folder chosen last time comes back while it exists, a folder that is
// not there is refused before the dialog closes, page marks with full paths
// need no folder, and choosing page marks drops the added number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Engine/Split/SplitParams.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/SettingsCabinets.h"

using namespace SplitParams;

namespace {

using testsupport::Child;

class SplitDialogDestination : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void SaveSettingsWithFolder(const std::string& folder)
    {
        host::ASCab settings;
        settings.putBoolean(kSaveAsSource, false);
        settings.putString(kTargetFolderName, folder);
        auto copy = settings.duplicate();
        ASSERT_TRUE(SaveAsCabToReg(copy.get(), kSplitSettingsName));
    }
    // Validates, answering the message box; answers its text (empty: none).
    static QString Refusal(CSplitDlg& dialog, bool& accepted)
    {
        QString text;
        QTimer::singleShot(0, [&text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        accepted = dialog.doValidate();
        QApplication::processEvents();
        return text;
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

TEST_F(SplitDialogDestination, TheLastFolderComesBackWhileItExists)
{
    const std::string folder = scratch.path().string() + "/";
    SaveSettingsWithFolder(folder);
    CSplitDlg dialog;
    EXPECT_TRUE(Child<QRadioButton>(dialog, "inRadioBtn")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "destFolderLineEdit")->text().toStdString(), folder);

    SaveSettingsWithFolder(scratch.file("gone") + "/");
    CSplitDlg later;
    EXPECT_TRUE(Child<QRadioButton>(later, "sameAsSourceRadioBtn")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(later, "destFolderLineEdit")->text(), "");
}

TEST_F(SplitDialogDestination, AFolderThatIsNotThereKeepsTheDialogOpenAndPageMarkPathsNeedNone)
{
    CSplitDlg dialog;
    Child<QRadioButton>(dialog, "inRadioBtn")->setChecked(true);
    const QString missing = QString::fromStdString(scratch.file("missing"));
    Child<QLineEdit>(dialog, "destFolderLineEdit")->setText(missing);
    bool accepted = true;
    const QString text = Refusal(dialog, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_NE(text.indexOf(missing + "\" does not exist"), -1) << text.toStdString();
    EXPECT_EQ(Child<QLineEdit>(dialog, "destFolderLineEdit")->text(), missing) << "the settings stay";

    // Marks that name whole paths: the folder is not used, so not asked for.
    Child<QRadioButton>(dialog, "byPageMarksRadioBtn")->setChecked(true);
    Child<QCheckBox>(dialog, "pageMarkFullPathAndFilename")->setChecked(true);
    Child<QLineEdit>(dialog, "destFolderLineEdit")->setText("");
    EXPECT_EQ(Refusal(dialog, accepted), "");
    EXPECT_TRUE(accepted);
}

TEST_F(SplitDialogDestination, ChoosingPageMarksKeepsTheMarksOwnNames)
{
    CSplitDlg dialog;
    QComboBox* naming = Child<QComboBox>(dialog, "makeTargetFileByComboBox");
    ASSERT_EQ(naming->currentIndex(), kNameNumber) << "the first-use default";
    QTest::mouseClick(Child<QRadioButton>(dialog, "byPageMarksRadioBtn"), Qt::LeftButton);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "byPageMarksRadioBtn")->isChecked());
    EXPECT_EQ(naming->currentIndex(), kNameNothing);
    EXPECT_EQ(dialog.GetParams()->getInteger(kOutputFilenameOptions), kNameNothing);
}

} // namespace
