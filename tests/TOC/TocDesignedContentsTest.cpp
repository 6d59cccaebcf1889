// A contents page designed only through the dialogs, on the real manual:
// the build dialog's choices, the title and level formats through their
// dialogs, the preview, one entry edited there with a destination picked
// in the chooser, and the written pages read back and held against the
// preview's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "AppDataScope.h"
#include "Services/Widgets/CPreviewWidget.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CChooseDestDlg.h"
#include "TOC/Ui/CEditTOCDlg.h"
#include "TOC/Ui/CSetFontStyleDlg.h"
#include "TOC/Ui/CSetTOCTitleDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocKeys.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace toctest;

namespace {

using testsupport::Child;
using testsupport::Choose;

// Runs `work` in the modal dialog of type T that the click opens.
template <typename T>
void InModal(QPushButton* opener, const std::function<void(T&)>& work)
{
    // seen stays false when no modal dialog of type T is active once the event loop runs, for
    // example when the click opened nothing or a different dialog class; the expectation below
    // then names the class it waited for.
    bool seen = false;
    // A zero-delay timer fires only once an event loop runs, which here is the loop the clicked
    // button's modal dialog starts, so the callback finds that dialog already shown and active.
    QTimer::singleShot(0, [&seen, work] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            seen = true;
            work(*dialog);
        }
    });
    // When the click runs the dialog modally, click() returns only after it closes, so every work
    // passed in ends with a button click that closes its dialog.
    opener->click();
    EXPECT_TRUE(seen) << T::staticMetaObject.className();
}

// Depth-first search that checks each child before descending into it and returns the first item
// whose text matches exactly; it returns nullptr when nothing matches, and with duplicate texts
// the first one in that order wins.
QStandardItem* FindEntry(QStandardItem* parent, const QString& text)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        if (parent->child(row)->text() == text)
            return parent->child(row);
        if (QStandardItem* found = FindEntry(parent->child(row), text))
            return found;
    }
    return nullptr;
}

// Used both for the preview's document and for the manual after the build, so both can be read
// back by the same file-based readers.
void Save(const host::PDDoc& doc, const std::string& path)
{
    host::saveDocument(doc, host::pathFromText(path), host::saveflags::Full, host::SaveMode::WriteCopy);
}

// The words of the contents pages, line by line, with where each line is.
struct Page {
    // Page size as pdfWordBoxes reports it; the test compares these sizes with a tolerance of 0.5.
    double width = 0, height = 0;
    std::vector<TextLine> lines;
};
// Reads pages 1 through count, counted from one, taking each page's size from pdfWordBoxes and its
// lines from ReadLines; a count of 0 gives an empty vector.
std::vector<Page> ReadPages(const std::string& path, int count)
{
    std::vector<Page> pages;
    for (int page = 1; page <= count; ++page) {
        const testsupport::PageWords words = testsupport::pdfWordBoxes(path, page);
        pages.push_back({words.width, words.height, ReadLines(path, page)});
    }
    return pages;
}

class TocDesignedContents : public ::testing::Test {
protected:
    // Each test works on a scratch copy of the manual, so the build that inserts pages never
    // touches the data file; copy_file throws if the target already exists.
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        std::filesystem::copy_file(testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf", manual);
        doc = host::openDocFromFile(host::pathFromText(manual));
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        // Closes every document the test opened, then processes events so pending deletions finish
        // before the next test starts.
        host::closeAllDocs();
        QApplication::processEvents();
    }
    // Declaration order matters: appData and scratch are built before manual, whose initializer
    // calls scratch.file.
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
    const std::string manual = scratch.file("manual.pdf");
    host::AVDoc* doc = nullptr;
};

TEST_F(TocDesignedContents, WrittenPagesAreThePreviewedOnesWithTheEditedEntry)
{
    // Page count before the build; the count after the build minus this gives the number of
    // contents pages inserted.
    const int manualPages = testsupport::pdfInfoPages(manual);
    const std::string previewed = scratch.file("preview.pdf");
    // QPointer turns null when the dialog is deleted, which the test later uses to check that
    // building closed and destroyed it.
    QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
    dialog->show();
    // The test relies on the preview box being checked by default, because it expects acceptButton
    // to open CTOCPreviewDlg.
    ASSERT_TRUE(Child<QCheckBox>(*dialog, "previewCheckBox")->isChecked());
    Choose(Child<QComboBox>(*dialog, "textSourceComboBox"), toc::kSourceBookmarks);
    Choose(Child<QComboBox>(*dialog, "separatorComboBox"), 0);
    // Autosize is only asserted, not chosen, and the per-page checks below expect the contents
    // pages to take the manual's page size.
    ASSERT_EQ(Child<QComboBox>(*dialog, "sizeComboBox")->currentText(), "Autosize");
    InModal<CSetTOCTitleDlg>(Child<QPushButton>(*dialog, "titleButton"), [](CSetTOCTitleDlg& title) {
        Child<QTextEdit>(title, "textTextEdit")->setPlainText("Manual Contents");
        Child<QSpinBox>(title, "sizeSpinBox")->setValue(16);
        Child<QPushButton>(title, "okButton")->click();
    });
    // The second level one centimetre in.
    InModal<CSetFontStyleDlg>(Child<QPushButton>(*dialog, "level2Button"), [](CSetFontStyleDlg& level) {
        Child<QComboBox>(level, "unitsComboBox")->setCurrentIndex(1);
        Child<QDoubleSpinBox>(level, "indentDoubleSpinBox")->setValue(1.0);
        Child<QPushButton>(level, "okButton")->click();
    });
    // The margin units are switched before the four values are set; the right margin of 1.5 is
    // checked later as 1.5 * 27.56 in from the page width.
    Child<QComboBox>(*dialog, "marginUnitsComboBox")->setCurrentIndex(1);
    for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                               "marginRightDoubleSpinBox"})
        Child<QDoubleSpinBox>(*dialog, margin)->setValue(1.5);

    // Filled inside the chooser and checked only after every dialog has closed.
    std::vector<std::string> chooserRows;
    InModal<CTOCPreviewDlg>(Child<QPushButton>(*dialog, "acceptButton"), [&](CTOCPreviewDlg& preview) {
        // qobject_cast gives nullptr when the tree's model is not a QStandardItemModel, which the
        // assert catches.
        auto* model = qobject_cast<QStandardItemModel*>(Child<QTreeView>(preview, "tocTreeView")->model());
        ASSERT_NE(model, nullptr);
        QStandardItem* safety = FindEntry(model->invisibleRootItem(), "1.2 Safety");
        ASSERT_NE(safety, nullptr);
        // Having a parent shows the entry sits under a top-level entry, so it is a second-level
        // one.
        ASSERT_NE(safety->parent(), nullptr);
        Child<QTreeView>(preview, "tocTreeView")->setCurrentIndex(safety->index());
        emit Child<QTreeView>(preview, "tocTreeView")->clicked(safety->index());

        // New text, and a named destination of this document picked in the
        // chooser.
        InModal<CEditTOCDlg>(Child<QPushButton>(preview, "editButton"), [&](CEditTOCDlg& editor) {
            Child<QTextEdit>(editor, "titleTextEdit")->setPlainText("1.2 Safety before delivery");
            // Together with the named-destination radio button and section.4 picked below, this
            // gives the entry a destination; the final checks expect it to be the page of the
            // bookmark "4 Delivery".
            Choose(Child<QComboBox>(editor, "actionComboBox"), CTocData::kPageHere);
            Child<QRadioButton>(editor, "namedDestRadioButton")->setChecked(true);
            InModal<CChooseDestDlg>(Child<QPushButton>(editor, "browseDestinationButton"), [&](CChooseDestDlg& chooser) {
                auto* list = Child<QListWidget>(chooser, "destinationListWidget");
                // Every offered row is recorded before choosing, so the test can check afterwards
                // that section.4 was among them.
                for (int row = 0; row < list->count(); ++row)
                    chooserRows.push_back(list->item(row)->text().toStdString());
                // If section.4 is missing, findItems returns an empty list and value(0) gives
                // nullptr, so no row becomes current.
                list->setCurrentItem(list->findItems("section.4", Qt::MatchExactly).value(0));
                Child<QPushButton>(chooser, "okButton")->click();
            });
            Child<QPushButton>(editor, "okButton")->click();
        });
        // The preview is refreshed before it is saved, so the saved copy holds the edited entry
        // and can be compared with what the build writes.
        Child<QPushButton>(preview, "refreshButton")->click();
        Save(Child<CPreviewWidget>(preview, "previewDrawWidget")->mpPreviewDoc, previewed);
        Child<QPushButton>(preview, "buildButton")->click();
    });
    // Objects removed with deleteLater are destroyed only when DeferredDelete events are
    // dispatched; sending them here is what lets the QPointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Every dialog on the way left the host's modal state it entered.
    EXPECT_EQ(host::modalDepth(), 0);
    EXPECT_NE(std::find(chooserRows.begin(), chooserRows.end(), "section.4"), chooserRows.end());

    const std::string written = scratch.file("written.pdf");
    Save(doc->pdDoc(), written);
    // For example, a manual that grows from N to N+2 pages gives inserted 2, and the saved preview
    // must then hold exactly 2 pages.
    const int inserted = testsupport::pdfInfoPages(written) - manualPages;
    ASSERT_GE(inserted, 1);
    ASSERT_EQ(testsupport::pdfInfoPages(previewed), inserted);

    // Page for page, line for line, word for word, in the same places, on
    // the manual's own page size.
    const std::vector<Page> shown = ReadPages(previewed, inserted);
    // Reading pages 1 through inserted of the written file assumes the contents pages were put at
    // the front of the manual.
    const std::vector<Page> pages = ReadPages(written, inserted);
    // The first page of the copy gives the body page size that every contents page must match.
    const testsupport::PageWords body = testsupport::pdfWordBoxes(manual, 1);
    for (int page = 0; page < inserted; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(pages[page].width, body.width, 0.5);
        EXPECT_NEAR(pages[page].height, body.height, 0.5);
        EXPECT_NEAR(shown[page].width, pages[page].width, 0.5);
        EXPECT_NEAR(shown[page].height, pages[page].height, 0.5);
        ASSERT_EQ(shown[page].lines.size(), pages[page].lines.size());
        for (size_t line = 0; line < pages[page].lines.size(); ++line) {
            EXPECT_EQ(shown[page].lines[line].words, pages[page].lines[line].words);
            EXPECT_NEAR(shown[page].lines[line].yMin, pages[page].lines[line].yMin, 0.5);
        }
    }

    // Two levels with dotted leaders under the title; the edited entry among
    // them with the number of the page it now leads to.
    const std::vector<TextLine>& lines = pages[0].lines;
    // The title line plus at least three more; the first three lines are indexed directly below.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(SplitEntry(lines[0]).text, "Manual Contents");
    const EntryLine first = SplitEntry(lines[1]);
    const EntryLine second = SplitEntry(lines[2]);
    EXPECT_EQ(first.text, "1 Getting started");
    EXPECT_EQ(second.text, "1.1 Unpacking");
    EXPECT_TRUE(second.leader);
    // Numbers end at the right margin, 1.5 cm in.
    EXPECT_NEAR(second.numberRight, pages[0].width - 1.5 * 27.56, 1.5);
    // -1 marks "not found", which the ASSERT_GE below rejects, since inserted is at least 1.
    int deliveryPage = -1;
    for (const OutlineEntry& entry : ReadOutline(written))
        if (entry.title == "4 Delivery")
            deliveryPage = entry.page;
    // The outline's page is a zero-based index in the written file, so a value of at least
    // inserted places "4 Delivery" after the contents pages; the printed number is that index plus
    // one, e.g. index 5 shows "6".
    ASSERT_GE(deliveryPage, inserted);
    int editedPage = -1;
    double editedTop = 0;
    // The outer loop stops after the first page that holds the edited line, although every line on
    // that page is still scanned.
    for (int page = 0; page < inserted && editedPage < 0; ++page)
        for (const TextLine& line : pages[page].lines)
            if (SplitEntry(line).text == "1.2 Safety before delivery") {
                editedPage = page;
                editedTop = line.yMin;
                EXPECT_TRUE(SplitEntry(line).leader);
                EXPECT_EQ(SplitEntry(line).number, std::to_string(deliveryPage + 1));
            }
    ASSERT_GE(editedPage, 0);
    // Its link, found by where it sits on the page, lands on that page.
    int landing = -2;
    for (const LinkAnnot& link : ReadLinks(written, editedPage)) {
        // Link rectangles have their origin at the bottom of the page; subtracting from the height
        // gives the top-down y that yMin uses. For example, with height 595.3 and link.top 500,
        // top becomes 95.3.
        const double top = pages[editedPage].height - link.top;
        const double bottom = pages[editedPage].height - link.bottom;
        // One point of slack on each side; if several links cover the line, the last one found
        // wins.
        if (editedTop >= top - 1 && editedTop <= bottom + 1)
            landing = link.page;
    }
    EXPECT_EQ(landing, deliveryPage);
}

// "Autosize" previews on the page the build would write: the first page of
// the document in front, of the file named as destination, or the new
// document's default when that file is not there yet.
TEST_F(TocDesignedContents, AutosizePreviewsTheDestinationsPageSize)
{
    // A single 612 by 792 page, so the existing-file case has a size that differs from the
    // manual's.
    const std::string letter = scratch.file("letter.pdf");
    testsupport::PdfBuilder().page(612, 792).write(letter);
    struct Case {
        const char* what;
        std::string destination; // empty: the document in front
        double width, height;
    };
    // One case for each way the preview's page size is chosen, with the size expected for that
    // way.
    const Case cases[] = {
        {"the manual in front", "", 419.5, 595.3},
        {"an existing file", letter, 612, 792},
        {"a file not made yet", scratch.file("new.pdf"), 597.6, 842.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
        dialog->show();
        // An empty destination keeps the dialog's default, the document in front.
        if (!c.destination.empty()) {
            Child<QRadioButton>(*dialog, "newFileRadioButton")->setChecked(true);
            Child<QLineEdit>(*dialog, "pathLineEdit")->setText(QString::fromStdString(c.destination));
        }
        // Both stay 0 when the preview has no document or no pages, which fails the expectations
        // below.
        double width = 0, height = 0;
        InModal<CTOCPreviewDlg>(Child<QPushButton>(*dialog, "acceptButton"), [&](CTOCPreviewDlg& preview) {
            const host::PDDoc shown = Child<CPreviewWidget>(preview, "previewDrawWidget")->mpPreviewDoc;
            if (!shown.isNull() && host::pageCount(shown) > 0) {
                // The page is released straight after its media box is read; width and height come
                // from the box's edges, converted from fixed point.
                host::PDPage first = host::acquirePage(shown, 0);
                const host::ASFixedRect box = host::pageBox(first, host::PageBox::Media);
                host::releasePage(first);
                width = host::fixedToDouble(box.right) - host::fixedToDouble(box.left);
                height = host::fixedToDouble(box.top) - host::fixedToDouble(box.bottom);
            }
            // Cancel returns to the build dialog without building, which is why the dialog still
            // exists afterwards and the new file is never written.
            Child<QPushButton>(preview, "cancelButton")->click();
        });
        EXPECT_NEAR(width, c.width, 0.5);
        EXPECT_NEAR(height, c.height, 0.5);
        ASSERT_FALSE(dialog.isNull());
        // Closing is followed at once by dispatching deferred deletions, so each case's dialog is
        // gone before the next one is made.
        Child<QPushButton>(*dialog, "closeButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Previewing alone must not create the destination file.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("new.pdf")));
}

} // namespace
