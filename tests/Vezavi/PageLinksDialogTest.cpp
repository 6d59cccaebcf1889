// The Create Page Links dialog, driven through its widgets offscreen: the
// cabinet it writes and loads, and the links its Create makes.

#include <QTimer>

#include <QApplication>
#include <filesystem>

#include "LinkFixture.h"
#include "PdfContent.h"
#include "Vezavi/Ui/Creation/CPageLinksDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace linktest {
namespace {

using PageLinksDialogTest = LinkFixture;

// The dialog's widgets, found by their names.
struct Form {
    // Each lookup stores what findChild returns for that object name and records a non-fatal
    // failure naming the widget when nothing is found.
    explicit Form(QDialog& dialog)
    {
        // The searched class comes from the member being filled: for a QComboBox* member,
        // std::remove_reference_t<decltype(*widget)> is QComboBox, so findChild<QComboBox*> is
        // used.
        auto find = [&](auto& widget, const char* name) {
            widget = dialog.findChild<std::remove_reference_t<decltype(*widget)>*>(name);
            EXPECT_NE(widget, nullptr) << name;
        };
        find(linkTypeComboBox, "linkTypeComboBox");
        find(styleComboBox, "styleComboBox");
        find(linkThicknessComboBox, "linkThicknessComboBox");
        find(lineColorComboBox, "lineColorComboBox");
        find(magnificationComboBox, "magnificationComboBox");
        find(scanComboBox, "scanComboBox");
        find(magnificationSpinBox, "magnificationSpinBox");
        find(scanRadioButton, "scanRadioButton");
        find(rangeRadioButton, "rangeRadioButton");
        find(rangeLineEdit, "rangeLineEdit");
        find(createButton, "createButton");
    }
    QComboBox *linkTypeComboBox, *styleComboBox, *linkThicknessComboBox, *lineColorComboBox, *magnificationComboBox,
        *scanComboBox;
    QSpinBox* magnificationSpinBox;
    QRadioButton *scanRadioButton, *rangeRadioButton;
    QLineEdit* rangeLineEdit;
    QPushButton* createButton;
};

// The dialog is built with no cabinet, so mCabinet stays null until Save or a caller sets it. The
// marked-state callback is expected true here, while the modal test below expects it false after
// exec.
TEST_F(PageLinksDialogTest, OpensAtItsDefaultsAndEnablesWhatTheChoicesNeed)
{
    CPageLinksDlg dialog;
    Form ui(dialog);
    EXPECT_EQ(ui.linkTypeComboBox->currentText(), "Visible Rectangle");
    EXPECT_EQ(ui.styleComboBox->currentText(), "Solid");
    EXPECT_EQ(ui.linkThicknessComboBox->currentText(), "Thin");
    EXPECT_EQ(ui.lineColorComboBox->currentText(), "(none)");
    EXPECT_EQ(ui.magnificationComboBox->currentText(), "Inherit Zoom");
    EXPECT_EQ(ui.magnificationSpinBox->value(), 100);
    EXPECT_FALSE(ui.magnificationSpinBox->isEnabled());
    EXPECT_TRUE(ui.scanRadioButton->isChecked());
    EXPECT_EQ(dialog.mCabinet, nullptr);
    EXPECT_TRUE(ULCallbacks::LPageLinkMarked(nullptr));

    // Moving off the default "Inherit Zoom" entry to index 1 enables the magnification spin box.
    ui.magnificationComboBox->setCurrentIndex(1);
    EXPECT_TRUE(ui.magnificationSpinBox->isEnabled());
    // Index 0 is the invisible type (the save test below relies on it carrying no look), so style,
    // thickness and colour are disabled.
    ui.linkTypeComboBox->setCurrentIndex(0);
    EXPECT_FALSE(ui.styleComboBox->isEnabled());
    EXPECT_FALSE(ui.linkThicknessComboBox->isEnabled());
    EXPECT_FALSE(ui.lineColorComboBox->isEnabled());
    // Choosing a range enables the range text and disables the page-set list; the two choices
    // exclude each other.
    ui.rangeRadioButton->setChecked(true);
    EXPECT_TRUE(ui.rangeLineEdit->isEnabled());
    EXPECT_FALSE(ui.scanComboBox->isEnabled());
}

// The stored page code is not the list index: "Odd Pages" at index 1 saves code 2, while code 1
// loads as "Even Pages". Thickness index 2 saves width 2, and a colour other than "(none)" adds a
// colour space key.
TEST_F(PageLinksDialogTest, SavesAndLoadsTheBatchCabinet)
{
    CPageLinksDlg dialog;
    Form ui(dialog);
    ui.scanComboBox->setCurrentIndex(1); // "Odd Pages"
    ui.linkThicknessComboBox->setCurrentIndex(2);
    ui.lineColorComboBox->setCurrentIndex(2);
    dialog.Save();
    // The cabinet exists only because Save created it on a dialog that had none.
    const host::ASCab& saved = *dialog.mCabinet;
    EXPECT_EQ(saved.getInteger(kPILPagesDefined, -1), 2);
    EXPECT_EQ(saved.getInteger(kPILStyleWidth, -1), 2);
    EXPECT_TRUE(saved.isKnown(kPILStyleColorSpace));

    // Switching to the invisible type and saving again drops the width and colour space keys, so
    // no look is stored.
    ui.linkTypeComboBox->setCurrentIndex(0);
    dialog.Save();
    EXPECT_FALSE(dialog.mCabinet->isKnown(kPILStyleWidth)) << "invisible links carry no look";
    EXPECT_FALSE(dialog.mCabinet->isKnown(kPILStyleColorSpace));

    // Loading: a range wins over the page code; code 1 would show "Even Pages".
    host::ASCab params;
    // Both a range and a page code are set, so loading has to choose; the range takes the radio
    // button and the text field.
    params.putString(kPILPagesRange, "2-4");
    params.putInteger(kPILPagesDefined, 1);
    // Style type 1 marks the link as visible. The colour 12, 34, 56 matches no fixed list entry,
    // so loading selects entry 11, the custom one.
    params.putInteger(kPILStyleType, 1);
    params.putInteger(kPILStyleColorValue[0], 12);
    params.putInteger(kPILStyleColorValue[1], 34);
    params.putInteger(kPILStyleColorValue[2], 56);
    CPageLinksDlg batch;
    // The dialog only points at the caller's cabinet here; LoadCabData reads it into the widgets.
    batch.mCabinet = &params;
    batch.LoadCabData();
    EXPECT_TRUE(Form(batch).rangeRadioButton->isChecked());
    EXPECT_EQ(Form(batch).rangeLineEdit->text(), "2-4");
    EXPECT_EQ(Form(batch).lineColorComboBox->currentIndex(), 11) << "a colour of no fixed entry is the custom one";
    // With the range gone, the same cabinet falls back to page code 1, which shows "Even Pages".
    params.remove(kPILPagesRange);
    batch.LoadCabData();
    EXPECT_EQ(Form(batch).scanComboBox->currentText(), "Even Pages");
}

// Setting a cabinet before exec makes the dialog modal-style: its Create button reads "OK", and it
// collects settings instead of linking.
TEST_F(PageLinksDialogTest, ModalOkHandsBackTheSettingsWithoutMakingLinks)
{
    // The immediately invoked lambda writes a 3-page PDF and hands its path to open.
    host::AVDoc* doc = open([&] {
        const std::string path = folder.file("modal.pdf");
        testsupport::PdfBuilder().pages(3).write(path);
        return path;
    }());
    host::ASCab params;
    params.putInteger(kPILLinkZoomType, 2);
    CPageLinksDlg dialog;
    dialog.mCabinet = &params;
    // A zero-delay single shot runs only once exec has started its event loop, so the click
    // happens inside the modal dialog.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(Form(dialog).createButton->text(), "OK");
        Form(dialog).createButton->click();
    });
    // exec returns 1 (accepted). mCabinet then points at a new cabinet, not at params, yet it
    // still carries params' zoom type 2.
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_NE(dialog.mCabinet, &params);
    EXPECT_EQ(dialog.mCabinet->getInteger(kPILLinkZoomType, -1), 2);
    EXPECT_FALSE(ULCallbacks::LPageLinkMarked(nullptr));
    EXPECT_EQ(annotsOn(doc, 0).size(), 0u);
}

// A shown dialog with no cabinet acts on the front document. Range "2-3" selects zero-based pages
// 1 and 2. Each page's "PageN" label names itself, so page 2's link targets index 1.
TEST_F(PageLinksDialogTest, CreateLinksThePagesOfTheFrontDocument)
{
    const std::string path = folder.file("create.pdf");
    testsupport::PdfBuilder().pages(4).write(path);
    host::AVDoc* doc = open(path);
    auto* dialog = new CPageLinksDlg;
    dialog->show();
    Form(*dialog).rangeRadioButton->setChecked(true);
    // An empty range must not create anything; the dialog stays visible and waits for another
    // click.
    Form(*dialog).rangeLineEdit->setText("");
    Form(*dialog).createButton->click();
    EXPECT_TRUE(dialog->isVisible()) << "an empty range is refused and the dialog stays";
    Form(*dialog).rangeLineEdit->setText("2-3");
    Form(*dialog).createButton->click();
    const std::vector<std::vector<ReadLink>> links = readLinks(save(doc, "created.pdf"));
    EXPECT_EQ(links[0].size(), 0u);
    ASSERT_EQ(links[1].size(), 1u);
    EXPECT_EQ(links[1][0].targetPage, 1);
    EXPECT_EQ(links[2].size(), 1u);
    EXPECT_EQ(links[3].size(), 0u);
    const std::vector<host::AlertRecord>& alerts = host::recordedAlerts();
    ASSERT_FALSE(alerts.empty());
    // The last alert reports the count: one label link on each of the two ranged pages.
    EXPECT_NE(alerts.back().request.message.find("2 page links were successfully created."), std::string::npos);
}

// The same settings through the dialog's Create (every page of the front
// document) and through the batch command make the same document.
TEST_F(PageLinksDialogTest, TheDialogAndTheBatchCommandMakeTheSameDocument)
{
    // Each case links a fresh copy of the manual through the dialog. It then runs the batch
    // command on the untouched manual with the parameters that Save stored, and compares the two
    // saved files.
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    const struct {
        const char* what;
        // List indexes for the five combo boxes, set in order below.
        int type, style, thickness, colour, zoom;
    } cases[] = {
        {"visible, red, dashed, fit width", 1, 1, 2, 4, 2},
        {"invisible, inherit zoom", 0, 0, 0, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string copy = folder.file("window" + std::to_string(++n) + ".pdf");
        std::filesystem::copy_file(manual, copy);
        host::AVDoc* doc = open(copy);
        // The command callback opens the dialog without a cabinet; the loop below takes the last
        // visible CPageLinksDlg among the top-level widgets.
        ULCallbacks::LPageLinkExec(nullptr);
        CPageLinksDlg* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CPageLinksDlg*>(w); d && d->isVisible())
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        Form form(*dialog);
        form.linkTypeComboBox->setCurrentIndex(c.type);
        form.styleComboBox->setCurrentIndex(c.style);
        form.linkThicknessComboBox->setCurrentIndex(c.thickness);
        form.lineColorComboBox->setCurrentIndex(c.colour);
        form.magnificationComboBox->setCurrentIndex(c.zoom);
        // The batch command's parameters as the modal dialog stores them.
        dialog->Save();
        // The duplicate is taken before the click, so the parameters outlive the dialog. Pending
        // deferred deletions are flushed right after the click.
        const std::unique_ptr<host::ASCab> params = dialog->mCabinet->duplicate();
        form.createButton->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string window = save(doc, "window-links" + std::to_string(n) + ".pdf");
        const std::string batch = runLinkCommand("ZEMO_CreatePageLinksCmd", *params, manual,
                                                 "batch-links" + std::to_string(n) + ".pdf");
        // The window copy must hold more Link annotations than the manual itself, or an empty
        // Create would compare equal to an empty batch run.
        EXPECT_GT(testsupport::storedAnnotations(window, "Link"), testsupport::storedAnnotations(manual, "Link"))
            << c.what << ": links were made";
        // firstDifference returns an empty string only when the two content dumps match.
        EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(window), testsupport::pdfContent(batch)), "")
            << c.what;
        // Closing every document keeps the next case's copy the only open one.
        host::closeAllDocs();
    }
}

} // namespace
} // namespace linktest
