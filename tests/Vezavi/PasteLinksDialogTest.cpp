// The Paste Links Across Multiple Pages dialog: what it keeps of the page
// choice, and that a bad range pastes nothing.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "LinkFixture.h"
#include "Vezavi/Ui/Tool/CPasteLinksDlg.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"

using namespace linktest;

namespace {

// W looks up a named child of the given class and records a non-fatal failure naming it when none
// exists.
class PasteLinksDialog : public LinkFixture {
protected:
    template <typename Widget>
    Widget* W(QWidget* dialog, const char* name)
    {
        Widget* widget = dialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

} // namespace

// Validate writes the choice into the shared smASCab. The list index maps to a stored code through
// codes[], so index 1 stores 2 and index 2 stores 1. A page code and a range are never stored
// together.
TEST_F(PasteLinksDialog, TheListStoresPageSetCodesAndTheRangeItsText)
{
    openWithLinks({{100, 600, 200, 630}}, 5);
    CPasteLinksDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Paste Links Across Multiple Pages");
    auto* pages = W<QComboBox>(&dialog, "pagesComboBox");
    const int codes[] = {0, 2, 1, 4, 3, 5};
    for (int index = 0; index < pages->count(); ++index) {
        pages->setCurrentIndex(index);
        ASSERT_TRUE(dialog.Validate());
        EXPECT_EQ(CPasteLinksDlg::smASCab->getInteger(kPILPagesDefined, -1), codes[index]) << pages->currentText().toStdString();
        EXPECT_FALSE(CPasteLinksDlg::smASCab->isKnown(kPILPagesRange));
    }
    // Clicking the range button enables the text field and disables the list. Validate then stores
    // the text and drops the page code.
    W<QRadioButton>(&dialog, "rangeRadioButton")->click();
    EXPECT_TRUE(W<QLineEdit>(&dialog, "rangeLineEdit")->isEnabled());
    EXPECT_FALSE(pages->isEnabled());
    W<QLineEdit>(&dialog, "rangeLineEdit")->setText("2-4");
    ASSERT_TRUE(dialog.Validate());
    EXPECT_STREQ(CPasteLinksDlg::smASCab->getString(kPILPagesRange), "2-4");
    EXPECT_FALSE(CPasteLinksDlg::smASCab->isKnown(kPILPagesDefined));
}

// The five-page document starts with one link on page 1, which is selected and copied first. An
// empty range raises one "Error" alert and pastes nothing. "Even Pages" then gives {1, 1, 0, 1,
// 0}: pages 2 and 4 gain a copy.
TEST_F(PasteLinksDialog, OkPastesOnTheChosenPagesAndABadRangeOnlyShowsTheError)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 5);
    CAnnotSelectionServer::CopyProc(doc, CAnnotSelectionServer::SelectAllProc(doc, nullptr));

    auto* bad = new CPasteLinksDlg;
    W<QRadioButton>(bad, "rangeRadioButton")->click();
    W<QPushButton>(bad, "okButton")->click();
    ASSERT_EQ(host::recordedAlerts().size(), 1u) << "an empty range is an error";
    EXPECT_EQ(host::recordedAlerts()[0].request.title, "Error");
    for (int page = 1; page < 5; ++page)
        EXPECT_TRUE(annotsOn(doc, page).empty());

    auto* even = new CPasteLinksDlg;
    W<QComboBox>(even, "pagesComboBox")->setCurrentIndex(2); // "Even Pages"
    W<QPushButton>(even, "okButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int expected[] = {1, 1, 0, 1, 0};
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(static_cast<int>(annotsOn(doc, page).size()), expected[page]) << "page " << page + 1;
}
