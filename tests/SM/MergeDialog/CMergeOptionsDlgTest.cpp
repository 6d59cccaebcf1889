// The merge options dialog: what it shows for an entry, which editors are
// enabled, what OK checks and writes, and that Cancel changes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "MergeDialogTestSupport.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Ui/CMergeOptionsDlg.h"

namespace {

using dialogtest::AlertMessages;
using dialogtest::Child;

// Builds a ten-page and a one-page PDF in the scratch folder and loads each into a CMergeFile.
// Each test opens dialogs on these two entries and reads back what OK or Cancel left in them.
class CMergeOptionsDlgTest : public dialogtest::DialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp clears recorded alerts and queued alert answers, so each test's alert
        // checks see only its own dialogs.
        DialogTest::SetUp();
        testsupport::PdfBuilder().pages(10).write(folder.file("ten.pdf"));
        testsupport::PdfBuilder().pages(1).write(folder.file("one.pdf"));
        // A failed Initialize stops SetUp here, so no test body runs on an entry that was never
        // loaded.
        ASSERT_TRUE(ten.Initialize(host::ASPathName(folder.file("ten.pdf"))));
        ASSERT_TRUE(one.Initialize(host::ASPathName(folder.file("one.pdf"))));
    }
    // Which of the editors are enabled: combo, line edit, from, to, validate.
    static std::string Enabled(QWidget* dialog)
    {
        // One character per editor, in the order of the list below, '1' when enabled. For example
        // "01001" means only the line edit and the validate check are enabled.
        std::string flags;
        for (const char* name : {"mergeCombo", "pagesLineEdit", "pageRangeFromSpin", "pageRangeToSpin",
                                 "validatePageRangeCheck"})
            flags += Child(dialog, name)->isEnabled() ? '1' : '0';
        return flags;
    }
    // Clicking OK runs the dialog's checks. The tests then read result() to see whether it
    // accepted.
    static void PressOk(QWidget* dialog) { Child<QPushButton>(dialog, "okBtn")->click(); }

    // The ten-page entry, used for the range and text checks. `one` is the one-page entry, used
    // for the even-pages case.
    CMergeFile ten;
    CMergeFile one;
};

TEST_F(CMergeOptionsDlgTest, ShowsTheEntrysChoiceWithOnlyItsEditorEnabled)
{
    {
        // A fresh entry opens on the merge radio with "All pages", so only the combo is enabled.
        CMergeOptionsDlg dialog(&ten, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Select Merge Options");
        EXPECT_EQ(Child<QPlainTextEdit>(&dialog, "filenameLabel")->toPlainText().toStdString(), folder.file("ten.pdf"));
        EXPECT_EQ(Child<QLabel>(&dialog, "totalPagesLabel")->text(), "10");
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "mergeRadioBtn")->isChecked());
        EXPECT_EQ(Child<QComboBox>(&dialog, "mergeCombo")->currentText(), "All pages");
        EXPECT_EQ(Enabled(&dialog), "10000");
        // Each radio enables only its own editors. The validate check stays enabled for both the
        // text and the range choice.
        Child<QRadioButton>(&dialog, "pagesRadioBtn")->setChecked(true);
        EXPECT_EQ(Enabled(&dialog), "01001");
        Child<QRadioButton>(&dialog, "pageRangeRadioBtn")->setChecked(true);
        EXPECT_EQ(Enabled(&dialog), "00111");
    }
    // The entry stores start 2 and end 4, but the spin boxes show 3 and 5. Pressing OK unchanged
    // writes back 2 and 4, so the conversion goes both ways without drift.
    ten.SetMergeMode(CMergeFile::kStartToEnd);
    ten.SetStartPage(2);
    ten.SetEndPage(4);
    {
        CMergeOptionsDlg dialog(&ten, nullptr);
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "pageRangeRadioBtn")->isChecked());
        EXPECT_EQ(Child<QSpinBox>(&dialog, "pageRangeFromSpin")->value(), 3);
        EXPECT_EQ(Child<QSpinBox>(&dialog, "pageRangeToSpin")->value(), 5);
        PressOk(&dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ten.GetStartPage(), 2);
    EXPECT_EQ(ten.GetEndPage(), 4);
    // With the page-text mode and validation set, the dialog opens on the pages radio with the
    // same text and the box checked.
    ten.SetMergeMode(CMergeFile::kPageText);
    ten.SetPages("1-2,5");
    ten.SetValidate(1);
    CMergeOptionsDlg dialog(&ten, nullptr);
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "pagesRadioBtn")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "pagesLineEdit")->text(), "1-2,5");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "validatePageRangeCheck")->isChecked());
    EXPECT_EQ(Enabled(&dialog), "01001");
}

TEST_F(CMergeOptionsDlgTest, OkChecksTheChoiceAgainstThePages)
{
    // Each row gives a range typed into the spin boxes, whether OK accepts it, and the single
    // alert expected, or none. A page past ten is refused, and the alert names the offending end.
    // The reversed range 9-3 is accepted.
    const struct {
        int from, to;
        bool accepted;
        std::string alert;
    } ranges[] = {
        {8, 12, false, "The end page 12 is greater than the number of pages in the document."},
        {12, 8, false, "The start page 12 is greater than the number of pages in the document."},
        {9, 3, true, ""},
    };
    for (const auto& c : ranges) {
        // Cleared on each pass so AlertMessages holds only this dialog's alert.
        host::clearRecordedAlerts();
        CMergeOptionsDlg dialog(&ten, nullptr);
        Child<QRadioButton>(&dialog, "pageRangeRadioBtn")->setChecked(true);
        Child<QSpinBox>(&dialog, "pageRangeFromSpin")->setValue(c.from);
        Child<QSpinBox>(&dialog, "pageRangeToSpin")->setValue(c.to);
        PressOk(&dialog);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.from << "-" << c.to;
        EXPECT_EQ(AlertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
    }
    // The refused rows left the entry alone, so its display still shows the accepted 9-3 range
    // against ten pages.
    EXPECT_STREQ(ten.GetDisplayOptions(), "[9 - 3/10]");

    // "3-x" does not parse, "11" is past the last page and the empty text names no page. Every
    // refusal must raise an alert, and the accepted text must raise none.
    const struct {
        const char* text;
        bool accepted;
    } texts[] = {{"1-2,5", true}, {"3-x", false}, {"11", false}, {"", false}};
    for (const auto& c : texts) {
        host::clearRecordedAlerts();
        CMergeOptionsDlg dialog(&ten, nullptr);
        Child<QRadioButton>(&dialog, "pagesRadioBtn")->setChecked(true);
        Child<QLineEdit>(&dialog, "pagesLineEdit")->setText(c.text);
        PressOk(&dialog);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.text;
        EXPECT_EQ(host::recordedAlerts().empty(), c.accepted) << c.text;
    }
    EXPECT_STREQ(ten.GetDisplayOptions(), "[1-2,5/10]");

    CMergeOptionsDlg tooLong(&ten, nullptr);
    Child<QRadioButton>(&tooLong, "pagesRadioBtn")->setChecked(true);
    // That is 600 copies of "1," plus a final "1", 1201 characters in all. OK refuses it and
    // leaves the entry's pages text as it was.
    Child<QLineEdit>(&tooLong, "pagesLineEdit")->setText(QString("1,").repeated(600) + "1");
    PressOk(&tooLong);
    EXPECT_NE(tooLong.result(), QDialog::Accepted);
    EXPECT_STREQ(ten.GetPages(), "1-2,5") << "an over-long text is refused, not cut";

    // Combo index 1 is even pages. A one-page file has no even page, yet OK accepts the empty set
    // and stores the mode.
    CMergeOptionsDlg even(&one, nullptr);
    Child<QComboBox>(&even, "mergeCombo")->setCurrentIndex(1);
    PressOk(&even);
    EXPECT_EQ(even.result(), QDialog::Accepted) << "even pages of one page: an empty set, accepted";
    EXPECT_EQ(one.GetMergeMode(), CMergeFile::kEvenPages);
}

TEST_F(CMergeOptionsDlgTest, CancelLeavesTheEntryAsItWas)
{
    // Cancel after switching to the pages radio and typing "4": the odd-pages mode and the empty
    // pages text both survive.
    ten.SetMergeMode(CMergeFile::kOddPages);
    CMergeOptionsDlg dialog(&ten, nullptr);
    Child<QRadioButton>(&dialog, "pagesRadioBtn")->setChecked(true);
    Child<QLineEdit>(&dialog, "pagesLineEdit")->setText("4");
    Child<QPushButton>(&dialog, "cancelBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ten.GetMergeMode(), CMergeFile::kOddPages);
    EXPECT_STREQ(ten.GetPages(), "");
}

} // namespace
