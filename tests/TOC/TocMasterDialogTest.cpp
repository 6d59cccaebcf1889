// The several-files dialog and its sort options through their widgets: the
// list read from and written to the contents settings, adding files, a
// folder and a control file, moving, removing and sorting, and a contents of
// five real files built from the window in the order chosen there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "Libraries/Corvale/Run/Job.h"
#include "AppDataScope.h"
#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "Services/SettingsCabinets.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CMasterTOCDlg.h"
#include "TOC/Engine/CMasterTocComparator.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Ui/CSortOptionsDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/TocKeys.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/view_documents.h"
#include "DialogDriving.h"

// A list that differs prints as its entries.
static void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(" | ").toStdString(); }
// gtest calls these when a QString or QStringList comparison fails, so the failure shows readable
// text.
static void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

// Progress and cancel nobody shows.
run::Job gQuiet;

using testsupport::Child;

using namespace toctest;

// Runs `action` on the modal window of type T that the next click opens,
// inside that window's own event loop, once it is the active one.
template <typename T>
void WhenModal(std::function<void(T*)> action, int turns = 1000)
{
    // A zero-delay timer fires from inside whatever event loop is running, including the modal
    // loop the next click enters. It keeps re-posting itself up to `turns` times until a visible
    // active modal of type T appears. If none appears, it records a failure and closes any other
    // modal, so the test is not left blocked in that modal's loop.
    QTimer::singleShot(0, [action, turns] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            action(window);
        } else if (turns > 0) {
            WhenModal<T>(action, turns - 1);
        } else {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
}

// Answers a file chooser with these names typed in `folder`; no names
// cancels it.
void ChooseFiles(const QString& folder, const QStringList& names)
{
    // Must be armed before the click that opens the chooser, since that click does not return
    // until the chooser closes.
    WhenModal<QFileDialog>([folder, names](QFileDialog* chooser) {
        if (names.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->setDirectory(folder);
        QString typed;
        for (const QString& name : names)
            typed += names.size() > 1 ? "\"" + name + "\" " : name;
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(typed.trimmed());
        // accept is called by name through the meta-object system.
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

// Answers a folder chooser with `folder`.
void ChooseFolder(const QString& folder)
{
    WhenModal<QFileDialog>([folder](QFileDialog* chooser) {
        chooser->setDirectory(folder);
        chooser->selectFile(folder);
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

// Answers the sort options with a key and an order, by OK or by `button`.
void AnswerSort(int sortBy, int order, const char* button = "okButton")
{
    // Captures by value because the lambda runs after AnswerSort has returned.
    WhenModal<CSortOptionsDlg>([=](CSortOptionsDlg* options) {
        Child<QComboBox>(*options, "sortComboBox")->setCurrentIndex(sortBy);
        Child<QComboBox>(*options, "orderComboBox")->setCurrentIndex(order);
        Child<QPushButton>(*options, button)->click();
    });
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Clicks the centre of the row's rectangle on the viewport, which receives the list's mouse
    // events; Shift extends the selection to a range, Control adds a single row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// Remove, Move Up and Move Down, enabled (1) or not (0).
std::string Enabling(QWidget& dialog)
{
    // For example, "100" means only Remove is enabled.
    std::string state;
    for (const char* name : {"removeButton", "moveUpButton", "moveDownButton"})
        state += Child<QPushButton>(dialog, name)->isEnabled() ? '1' : '0';
    return state;
}

QStringList CabinetFiles(const host::ASCab& cabinet)
{
    // A missing count reads as -1 and gives an empty list; a missing path shows as "(missing)", so
    // a gap in the stored keys is visible.
    QStringList files;
    for (int n = 0; n < cabinet.getInteger(toc::kBuildFilesCount, -1); ++n)
        files.append(QString::fromUtf8(cabinet.getString("kBuildFilePath" + std::to_string(n), "(missing)")));
    return files;
}

class TocMasterDialog : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    // closeAllDocs closes documents left open; processEvents then runs events still queued before
    // the next test.
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }
    QString Path(const std::string& name) const { return QString::fromStdString(scratch.file(name)); }
    QString Folder() const { return QString::fromStdString(scratch.path().string()); }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

TEST_F(TocMasterDialog, TheListComesFromTheSettingsAndOkWritesItBack)
{
    host::ASCab cabinet;
    // The count says 3 but path 1 is absent, and the dialog lists only the two paths present.
    cabinet.putInteger(toc::kBuildFilesCount, 3);
    cabinet.putString("kBuildFilePath0", "/docs/a.pdf");
    cabinet.putString("kBuildFilePath2", "/docs/c.pdf");
    // A control file: the text before a comma names a file, and reading
    // ends at the first empty line.
    std::ofstream(scratch.file("list.txt")) << "/docs/b.pdf,the second part\n"
                                               "C:\\docs\\d,e.pdf\r\n"
                                               "/docs/a.pdf\n"
                                               "\n"
                                               "/docs/after-the-gap.pdf\n";
    {
        CMasterTOCDlg dialog(nullptr, &cabinet);
        EXPECT_EQ(dialog.windowTitle(), "Master Table of Contents");
        EXPECT_EQ(dialog.Files(), QStringList({"/docs/a.pdf", "/docs/c.pdf"}));
        // Nothing is selected yet, so Remove, Move Up and Move Down are all off.
        EXPECT_EQ(Enabling(dialog), "000");
        ChooseFiles(Folder(), {"list.txt"});
        Child<QPushButton>(dialog, "controlFileButton")->click();
        // The control file's folder is remembered under its own key.
        EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(CMasterTOCDlg::kControlFileKey), Folder());
        // "b.pdf" comes from before its comma, "C:\docs\d" is cut at the comma inside its name,
        // and a.pdf is added again though already listed.
        EXPECT_EQ(dialog.Files(),
                  QStringList({"/docs/a.pdf", "/docs/c.pdf", "/docs/b.pdf", "C:\\docs\\d", "/docs/a.pdf"}));
        Child<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Paths are stored with forward slashes; the same file twice stays twice.
    EXPECT_EQ(CabinetFiles(cabinet),
              QStringList({"/docs/a.pdf", "/docs/c.pdf", "/docs/b.pdf", "C:/docs/d", "/docs/a.pdf"}));

    // Cancel writes nothing; a file that cannot be read adds nothing.
    {
        CMasterTOCDlg dialog(nullptr, &cabinet);
        dialog.show();
        // A control file that does not exist adds nothing; the list stays at five.
        dialog.AddControlFile(Path("absent.txt"));
        EXPECT_EQ(dialog.Files().size(), 5);
        ChooseFiles(Folder(), {});
        Child<QPushButton>(dialog, "controlFileButton")->click();
        // The first row is removed, but Cancel below discards that removal too.
        ClickRow(Child<QListWidget>(dialog, "fileListWidget"), 0);
        Child<QPushButton>(dialog, "removeButton")->click();
        Child<QPushButton>(dialog, "cancelButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(CabinetFiles(cabinet).size(), 5);

    // Removing every file and OK leaves no file for the next build.
    {
        CMasterTOCDlg dialog(nullptr, &cabinet);
        dialog.show();
        ClickRow(Child<QListWidget>(dialog, "fileListWidget"), 0);
        // Click then Shift-click selects rows 0 to 4, every file.
        ClickRow(Child<QListWidget>(dialog, "fileListWidget"), 4, Qt::ShiftModifier);
        Child<QPushButton>(dialog, "removeButton")->click();
        EXPECT_TRUE(dialog.Files().isEmpty());
        Child<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_EQ(cabinet.getInteger(toc::kBuildFilesCount, -1), 0);
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    // A master build with no files fails, and its error is kNoDocument.
    std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
    EXPECT_FALSE(builder->BuildTree());
    EXPECT_STREQ(builder->ErrorText(), CTocBuilder::kNoDocument);
}

TEST_F(TocMasterDialog, AddsChosenFilesAndThePdfFilesOfAFolder)
{
    std::filesystem::create_directories(scratch.path() / "in" / "sub");
    for (const char* name : {"in/b.pdf", "in/A.PDF", "in/sub/d.pdf", "in/.hidden.pdf"})
        testsupport::PdfBuilder().pages(1).write(scratch.file(name));
    std::ofstream(scratch.file("in/c.txt")) << "text";

    host::ASCab cabinet;
    CMasterTOCDlg dialog(nullptr, &cabinet);
    ChooseFolder(Path("in"));
    Child<QPushButton>(dialog, "addFolderButton")->click();
    // Only PDF files directly in the folder are added, whatever the case of the extension; the
    // file in "sub", the hidden file and the text file are skipped.
    EXPECT_EQ(dialog.Files(), QStringList({Path("in/A.PDF"), Path("in/b.pdf")}));
    // The folder key remembers the parent of the chosen folder, while the add-files key below
    // remembers the folder the files came from.
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(CMasterTOCDlg::kAddFolderKey), Folder());
    EXPECT_EQ(Enabling(dialog), "000");

    ChooseFiles(Path("in/sub"), {"d.pdf"});
    Child<QPushButton>(dialog, "addFilesButton")->click();
    // Files already listed are added again; only their count is checked, not their order after
    // d.pdf.
    ChooseFiles(Path("in"), {"b.pdf", "A.PDF"});
    Child<QPushButton>(dialog, "addFilesButton")->click();
    // A cancelled chooser adds nothing, so the list stays at five.
    ChooseFiles(Path("in"), {});
    Child<QPushButton>(dialog, "addFilesButton")->click();
    const QStringList files = dialog.Files();
    ASSERT_EQ(files.size(), 5) << files.join("|").toStdString();
    EXPECT_EQ(files[2], Path("in/sub/d.pdf"));
    EXPECT_EQ(QStringList(files.mid(3)).count(Path("in/b.pdf")), 1);
    EXPECT_EQ(QStringList(files.mid(3)).count(Path("in/A.PDF")), 1);
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(CMasterTOCDlg::kAddFilesKey), Path("in"));
}

TEST_F(TocMasterDialog, MovesAndRemovesTheCurrentEntry)
{
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildFilesCount, 4);
    for (int n = 0; n < 4; ++n)
        cabinet.putString("kBuildFilePath" + std::to_string(n), "/f" + std::to_string(n));
    CMasterTOCDlg dialog(nullptr, &cabinet);
    dialog.show();
    QListWidget* list = Child<QListWidget>(dialog, "fileListWidget");
    auto click = [&](const char* name) { Child<QPushButton>(dialog, name)->click(); };

    ClickRow(list, 0);
    // All three buttons are enabled even on the first row, and Move Up there leaves the list
    // unchanged.
    EXPECT_EQ(Enabling(dialog), "111");
    click("moveUpButton");
    EXPECT_EQ(dialog.Files(), QStringList({"/f0", "/f1", "/f2", "/f3"}));
    // f0 moves down twice and the current row follows it to row 2.
    click("moveDownButton");
    click("moveDownButton");
    EXPECT_EQ(dialog.Files(), QStringList({"/f1", "/f2", "/f0", "/f3"}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(Enabling(dialog), "111");
    ClickRow(list, 3);
    // Move Down on the last row changes nothing; Move Up then swaps f3 and f0.
    click("moveDownButton");
    click("moveUpButton");
    EXPECT_EQ(dialog.Files(), QStringList({"/f1", "/f2", "/f3", "/f0"}));

    // Several selected: all are removed.
    ClickRow(list, 0);
    // Control-click adds row 2 to the selection, so f1 and f3 are removed together.
    ClickRow(list, 2, Qt::ControlModifier);
    click("removeButton");
    EXPECT_EQ(dialog.Files(), QStringList({"/f2", "/f0"}));
    dialog.reject();
}

TEST_F(TocMasterDialog, SortsAsTheOptionsSayAndKeepsTheChoice)
{
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildFilesCount, 3);
    cabinet.putString("kBuildFilePath0", "/z/b.pdf");
    cabinet.putString("kBuildFilePath1", "/y/A.pdf");
    cabinet.putString("kBuildFilePath2", "/x/c.pdf");
    CMasterTOCDlg dialog(nullptr, &cabinet);
    dialog.show();
    // Reads the sort settings back from the stored settings; -9 marks a key that was never
    // written.
    const auto stored = [] {
        host::ASCab settings;
        LoadAsCabFromReg(&settings, CSortOptionsDlg::kSettingsName);
        return std::make_pair(settings.getInteger(CSortOptionsDlg::kSortByKey, -9),
                              settings.getInteger(CSortOptionsDlg::kOrderKey, -9));
    };

    // First use: file name, ascending.
    QString shown;
    WhenModal<CSortOptionsDlg>([&](CSortOptionsDlg* options) {
        shown = options->windowTitle() + "|" + Child<QComboBox>(*options, "sortComboBox")->currentText() + "|" +
                Child<QComboBox>(*options, "orderComboBox")->currentText();
        Child<QComboBox>(*options, "orderComboBox")->setCurrentIndex(CMasterTocComparator::kDescending);
        Child<QPushButton>(*options, "okButton")->click();
    });
    ClickRow(Child<QListWidget>(dialog, "fileListWidget"), 0);
    Child<QPushButton>(dialog, "sortButton")->click();
    EXPECT_EQ(shown, "Sort Options|Filename|Ascending");
    // Descending by file name gives c, b, A; sorting by the whole path would have put b first, so
    // only the name counts.
    EXPECT_EQ(dialog.Files(), QStringList({"/x/c.pdf", "/z/b.pdf", "/y/A.pdf"}));
    EXPECT_EQ(Enabling(dialog), "000");
    // Sort key 0 (file name) and order 1 (descending) were stored once OK was pressed.
    EXPECT_EQ(stored(), std::make_pair(0, 1));

    // Cancel and Escape neither sort nor store.
    AnswerSort(CMasterTocComparator::kFilename, CMasterTocComparator::kAscending, "cancelButton");
    Child<QPushButton>(dialog, "sortButton")->click();
    WhenModal<CSortOptionsDlg>([](CSortOptionsDlg* options) {
        Child<QComboBox>(*options, "orderComboBox")->setCurrentIndex(CMasterTocComparator::kAscending);
        QTest::keyClick(options, Qt::Key_Escape);
    });
    Child<QPushButton>(dialog, "sortButton")->click();
    EXPECT_EQ(dialog.Files(), QStringList({"/x/c.pdf", "/z/b.pdf", "/y/A.pdf"}));
    EXPECT_EQ(stored(), std::make_pair(0, 1));

    // The next sort offers the last choice; files that do not open have
    // equal titles and keep their order.
    WhenModal<CSortOptionsDlg>([&](CSortOptionsDlg* options) {
        shown = Child<QComboBox>(*options, "sortComboBox")->currentText() + "|" +
                Child<QComboBox>(*options, "orderComboBox")->currentText();
        Child<QComboBox>(*options, "sortComboBox")->setCurrentIndex(CMasterTocComparator::kTitle);
        Child<QPushButton>(*options, "okButton")->click();
    });
    Child<QPushButton>(dialog, "sortButton")->click();
    EXPECT_EQ(shown, "Filename|Descending");
    EXPECT_EQ(dialog.Files(), QStringList({"/x/c.pdf", "/z/b.pdf", "/y/A.pdf"}));
    // Title is stored as key 2; the paths do not exist, so all titles are equal and the sort keeps
    // the earlier order.
    EXPECT_EQ(stored(), std::make_pair(2, 1));
    dialog.reject();
}

// Five files cut from the manual, added as a folder, sorted by name, one
// moved by hand, and built from the build dialog into a new file: the
// contents lists them in that order and each entry opens its file.
TEST_F(TocMasterDialog, BuildsTheContentsOfAFolderInTheChosenOrder)
{
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    std::filesystem::create_directory(scratch.path() / "parts");
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"delta.pdf", "1-3"}, {"Alpha.pdf", "4-6"}, {"echo.pdf", "7-10"}, {"Charlie.pdf", "11-14"}, {"bravo.pdf", "15-19"}};
    for (const auto& [name, pages] : parts) {
        const QString out = Path("parts/" + name);
        // qpdf's --empty with --pages writes a new file holding only that page range of the
        // manual; exit code 0 means it was written.
        ASSERT_EQ(QProcess::execute("qpdf", {"--empty", "--pages", QString::fromStdString(manual),
                                             QString::fromStdString(pages), "--", out}),
                  0)
            << name;
    }
    const std::string contents = scratch.file("contents.pdf");

    // The dialog deletes itself after a successful build; QPointer becomes null then, which the
    // test checks.
    QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
    dialog->show();
    // Preview off, so accepting builds straight into the file with no preview window.
    Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(false);
    QComboBox* type = Child<QComboBox>(*dialog, "typeComboBox");
    EXPECT_FALSE(Child<QPushButton>(*dialog, "filesButton")->isEnabled());
    type->setCurrentIndex(toc::kTypeMaster);
    // setCurrentIndex alone does not emit activated, which only user choice sends, so the signal
    // is emitted by hand to enable the files button.
    emit type->activated(toc::kTypeMaster);
    ASSERT_TRUE(Child<QPushButton>(*dialog, "filesButton")->isEnabled());
    // File names as the entry text, so each line reads as its file's name.
    Child<QComboBox>(*dialog, "textSourceComboBox")->setCurrentIndex(toc::kSourceFilename);
    Child<QRadioButton>(*dialog, "newFileRadioButton")->setChecked(true);
    Child<QLineEdit>(*dialog, "pathLineEdit")->setText(QString::fromStdString(contents));

    QStringList chosen;
    // The handlers for the folder chooser and the sort options are armed inside the master
    // dialog's loop, each just before the click that opens it.
    WhenModal<CMasterTOCDlg>([&](CMasterTOCDlg* files) {
        ChooseFolder(Path("parts"));
        Child<QPushButton>(*files, "addFolderButton")->click();
        // Ascending by name ignores letter case: Alpha and Charlie fall between the lower-case
        // names.
        AnswerSort(CMasterTocComparator::kFilename, CMasterTocComparator::kAscending);
        Child<QPushButton>(*files, "sortButton")->click();
        // Alpha, bravo, Charlie, delta, echo; then echo moved up twice.
        ClickRow(Child<QListWidget>(*files, "fileListWidget"), 4);
        Child<QPushButton>(*files, "moveUpButton")->click();
        Child<QPushButton>(*files, "moveUpButton")->click();
        chosen = files->Files();
        Child<QPushButton>(*files, "okButton")->click();
    });
    Child<QPushButton>(*dialog, "filesButton")->click();
    const QStringList order = {"Alpha.pdf", "bravo.pdf", "echo.pdf", "Charlie.pdf", "delta.pdf"};
    QStringList expected;
    for (const QString& name : order)
        expected.append(Path("parts/" + name.toStdString()));
    ASSERT_EQ(chosen, expected);

    Child<QPushButton>(*dialog, "acceptButton")->click();
    // Runs the pending deleteLater, so the self-deleted dialog is really gone before QPointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(contents, &report)) << report;
    std::vector<std::string> listed;
    // The contents fits on page 1; only lines with a page number are entries.
    for (const TextLine& line : ReadLines(contents, 1)) {
        const EntryLine entry = SplitEntry(line);
        if (!entry.number.empty())
            listed.push_back(entry.text);
    }
    std::vector<std::string> names;
    for (const QString& name : order)
        names.push_back(name.toStdString());
    EXPECT_EQ(listed, names);
    std::vector<LinkAnnot> links = ReadLinks(contents, 0);
    // PDF y grows upward, so sorting by top from highest gives links from the top of the page
    // down, in list order.
    std::stable_sort(links.begin(), links.end(), [](const LinkAnnot& a, const LinkAnnot& b) { return a.top > b.top; });
    ASSERT_EQ(links.size(), order.size());
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Each link is a GoToR action that opens its file at page 0.
        EXPECT_EQ(links[i].kind, "GoToR");
        EXPECT_EQ(links[i].file, expected[static_cast<int>(i)].toStdString());
        EXPECT_EQ(links[i].page, 0);
    }
}

// A listed file that is missing or damaged stops the build, or empties the
// preview, with a message naming it; nothing is written and the dialog keeps
// every setting.
TEST_F(TocMasterDialog, AnUnreadableFileIsNamedAndNothingIsWritten)
{
    testsupport::PdfBuilder().pages(1).bookmark("Start", 0).write(scratch.file("good.pdf"));
    testsupport::writeUnrepairablePdf(scratch.file("damaged.pdf"));
    const std::string contents = scratch.file("contents.pdf");
    // Both bad files are named, each on its own line after a blank line; good.pdf is not named.
    const QString expected = QString("Error: ") + CTocBuilder::kReadingProblem + "\n\n" + Path("damaged.pdf") + "\n" +
                             Path("gone.pdf");
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "build");
        host::ASCab cabinet;
        cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
        cabinet.putInteger(toc::kBuildFilesCount, 3);
        cabinet.putString("kBuildFilePath0", scratch.file("good.pdf"));
        cabinet.putString("kBuildFilePath1", scratch.file("damaged.pdf"));
        cabinet.putString("kBuildFilePath2", scratch.file("gone.pdf"));
        cabinet.putBoolean(toc::kBuildCurrentFile, false);
        cabinet.putString(toc::kBuildNewFile, contents);
        cabinet.putBoolean(toc::kBuildPreview, preview);

        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg(nullptr, {}, &cabinet);
        dialog->show();
        QString message;
        bool previewShown = false;
        // In preview mode the preview opens after the message box, so its handler is armed before
        // the box is accepted.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            message = box->windowTitle() + ": " + box->text();
            if (preview)
                WhenModal<CTOCPreviewDlg>([&](CTOCPreviewDlg* shown) {
                    previewShown = true;
                    Child<QPushButton>(*shown, "cancelButton")->click();
                });
            box->accept();
        });
        Child<QPushButton>(*dialog, "acceptButton")->click();
        EXPECT_EQ(message, expected);
        EXPECT_EQ(previewShown, preview);
        // A failed build keeps the dialog open and alive, not deleted.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(std::filesystem::exists(contents));
        EXPECT_EQ(CabinetFiles(cabinet), QStringList({Path("good.pdf"), Path("damaged.pdf"), Path("gone.pdf")}));
        EXPECT_EQ(Child<QLineEdit>(*dialog, "pathLineEdit")->text().toStdString(), contents);
        Child<QPushButton>(*dialog, "closeButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

// Pages that cannot be written are told too: a destination that exists but
// is no PDF is kept as it was.
TEST_F(TocMasterDialog, AContentsThatCannotBeWrittenIsToldAndTheFileKept)
{
    testsupport::PdfBuilder().pages(1).write(scratch.file("good.pdf"));
    // A file that exists but is not a PDF; it must come through unchanged.
    std::ofstream(scratch.file("notes.pdf")) << "my notes";
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    cabinet.putInteger(toc::kBuildTextSource, toc::kSourceFilename);
    cabinet.putInteger(toc::kBuildFilesCount, 1);
    cabinet.putString("kBuildFilePath0", scratch.file("good.pdf"));
    cabinet.putBoolean(toc::kBuildCurrentFile, false);
    cabinet.putString(toc::kBuildNewFile, scratch.file("notes.pdf"));
    cabinet.putBoolean(toc::kBuildPreview, false);

    QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg(nullptr, {}, &cabinet);
    dialog->show();
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->windowTitle() + ": " + box->text();
        box->accept();
    });
    Child<QPushButton>(*dialog, "acceptButton")->click();
    // The message is the writer's kNoDocument, not the builder's reading error.
    EXPECT_EQ(message, QString("Error: ") + CPDFToc::kNoDocument);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    std::string kept;
    std::getline(std::ifstream(scratch.file("notes.pdf")), kept);
    EXPECT_EQ(kept, "my notes");
    Child<QPushButton>(*dialog, "closeButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
