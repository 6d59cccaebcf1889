// Draws the pictures of the user guide: the plug-in's own dialogs, made
// offscreen with example entries and saved as PNG files.
//
//   orvindale-guide-pictures FOLDER
//
// Runs with a data folder of its own, so that no settings of the person
// building are read or written.
#include <QApplication>
#include <QTreeView>
#include <QDir>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "Services/COrvindalePrefs.h"
#include "Preferences/Ui/COrvindalePrefsDlg.h"
#include "SM/Ui/CAddPageMarkDlg.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Ui/CViewPageMarksDlg.h"
#include "SM/Ui/CMergeDlg.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "Radidezive/Ui/CBuildBookmarksDlg.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Dataleaf/Ui/COptionsDlg.h"
#include "host/files.h"
#include "host/render.h"
#include "host/view_documents.h"

namespace {

// Showing the dialog and running pending events lets it be laid out and painted before the grab.
// The file suffix picks the image format. A failure is reported and returned, so the caller can go
// on with the next picture.
bool save(QWidget& dialog, const QString& path)
{
    dialog.show();
    QApplication::processEvents();
    const bool saved = dialog.grab().save(path);
    dialog.hide();
    if (!saved)
        std::fprintf(stderr, "orvindale-guide-pictures: cannot write %s\n", qPrintable(path));
    return saved;
}

// If no line edit has that object name, nothing happens and the picture shows the field as the
// dialog left it.
void fill(QWidget& dialog, const char* name, const QString& text)
{
    if (auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(text);
}

// The file name and title become the first two values of the record.
pagemark::Record mark(int page, const char* file, const char* title)
{
    pagemark::Record record;
    record.page = page;
    record.values[0] = file;
    record.values[1] = title;
    return record;
}

// A short document with headings, for the dialogs that work on the front
// document.
bool writeExampleDocument(const QString& path)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    // An inactive painter means painting on the writer could not begin, so no file is made.
    if (!painter.isActive())
        return false;
    // Each page refers to another one: page 0 names page 3, page 1 names page 2, and page 2 names
    // page 1.
    const char* headings[] = {"Introduction", "Installation", "Operation"};
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(QStringLiteral("Sans"), 18, QFont::Bold));
        painter.drawText(QPointF(400, 600), QString::fromLatin1(headings[page]));
        painter.setFont(QFont(QStringLiteral("Sans"), 11));
        painter.drawText(QPointF(400, 900), QStringLiteral("See page %1 for the details.").arg(3 - page));
    }
    // The painter is declared after the writer, so it is destroyed first and ends the document on
    // return.
    return true;
}

// The first side of a marked 2-up booklet of the example document.
bool saveImposedSheet(const QString& example, const QString& path)
{
    // The whole set of settings goes to RunImposition as one cabinet, with margins of 54 on all
    // four sides.
    host::ASCab settings;
    settings.putInteger("kImposType", 2);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    settings.putBoolean("kAddMissingPages", true);
    settings.putBoolean("kAddCropMarks", true);
    settings.putBoolean("kAddRegMarks", true);
    settings.putBoolean("kAddDescription", true);
    for (const char* margin : {"kMarginLeft", "kMarginRight", "kMarginTop", "kMarginBottom"})
        settings.putDouble(margin, 54);
    const host::PDDoc source = host::openDocument(host::pathFromText(example.toStdString()));
    run::Job quiet;
    const host::PDDoc sheets = imposition::RunImposition({&settings, source}, quiet).TakeDocument();
    // The source is closed as soon as the run ends; the imposed document is closed only after its
    // first page has been rendered at 0.4 scale.
    host::closeDocument(source);
    if (sheets.isNull())
        return false;
    const QImage image = host::renderPage(sheets, 0, 0.4);
    host::closeDocument(sheets);
    return image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    // QTemporaryDir removes the folder on exit, together with the example document and the
    // settings written into it.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // The environment is set before QApplication is built, so Qt takes the offscreen platform and
    // the scratch home, data, config and temporary folders from it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());
    QApplication application(argc, argv);
    // The argument check comes after QApplication because its constructor may remove Qt's own
    // options from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvindale-guide-pictures FOLDER\n");
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("PDF Orvindale"));
    QApplication::setOrganizationName(QStringLiteral("Tolvek"));
    UOrvindaleUtils::SetupAppDataFolders();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parent folders. Its result is not checked, so a folder that cannot
    // be made shows up as failed saves.
    QDir().mkpath(folder.path());

    // Failures are gathered with &=, so every picture is still tried after one fails, and the exit
    // code is 1 if any failed.
    bool all = true;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is made.
        CSplitDlg split;
        all &= save(split, folder.filePath(QStringLiteral("split-dialog.png")));
    }
    {
        CMergeDlg merge;
        all &= save(merge, folder.filePath(QStringLiteral("merge-dialog.png")));
    }
    {
        CAddPageMarkDlg pageMark;
        pageMark.SetPages(1, 29);
        fill(pageMark, "filenameLineEdit", QStringLiteral("introduction.pdf"));
        fill(pageMark, "titleLineEdit", QStringLiteral("Introduction"));
        fill(pageMark, "authorLineEdit", QStringLiteral("Press office"));
        all &= save(pageMark, folder.filePath(QStringLiteral("page-mark-dialog.png")));
    }
    {
        PageMarkEntries entries = {pagemark::entry::Make(mark(1, "introduction.pdf", "Introduction"), 29),
                                   pagemark::entry::Make(mark(5, "installation.pdf", "Installation"), 29),
                                   pagemark::entry::Make(mark(12, "operation.pdf", "Operation"), 29)};
        CViewPageMarksDlg view(&entries);
        all &= save(view, folder.filePath(QStringLiteral("page-marks-view.png")));
    }
    {
        // The preferences dialog reads the settings store of the loaded
        // plug-in; here a fresh one in the scratch data folder.
        smOrvindalePreferences = new COrvindalePrefs;
        {
            // The inner block destroys the dialog before the store it reads is deleted below.
            COrvindalePrefsDlg prefs;
            // Row 2 selects the third entry of the list before the picture is taken.
            if (auto* list = prefs.findChild<QListWidget*>(QStringLiteral("listWidget")))
                list->setCurrentRow(2);
            all &= save(prefs, folder.filePath(QStringLiteral("preferences-dialog.png")));
        }
        delete smOrvindalePreferences;
        // Resetting the global to null keeps later code from reaching the deleted store.
        smOrvindalePreferences = nullptr;
    }
    {
        // Bookmarks, links and contents act on the front document.
        const QString example = home.filePath(QStringLiteral("manual.pdf"));
        // The example document is written into the scratch folder and opened as the front
        // document. If either step fails, the program stops with 1 before the remaining pictures.
        if (!writeExampleDocument(example) || !host::openDocFromFile(host::pathFromText(example.toStdString()))) {
            std::fprintf(stderr, "orvindale-guide-pictures: cannot open an example document\n");
            return 1;
        }
        {
            CBuildBookmarksDlg build;
            all &= save(build, folder.filePath(QStringLiteral("build-bookmarks-dialog.png")));
        }
        {
            CKeywordLinksDlg keywords;
            all &= save(keywords, folder.filePath(QStringLiteral("keyword-links-dialog.png")));
        }
        {
            CBuildTOCDlg contents;
            all &= save(contents, folder.filePath(QStringLiteral("contents-dialog.png")));
        }
        {
            CImpositionMainDlg imposition;
            if (auto* type = imposition.findChild<QComboBox*>(QStringLiteral("layoutTypeComboBox"))) {
                // doUpdate runs after index 2 is chosen, so the dialog shows that layout type when
                // it is grabbed.
                type->setCurrentIndex(2);
                imposition.doUpdate();
            }
            all &= save(imposition, folder.filePath(QStringLiteral("imposition-dialog.png")));
            // The same dialog is grabbed again with its second tab showing.
            if (auto* tabs = imposition.findChild<QTabWidget*>(QStringLiteral("tabWidget")))
                tabs->setCurrentIndex(1);
            all &= save(imposition, folder.filePath(QStringLiteral("imposition-media.png")));
        }
        // The imposed sheet comes straight from the engine, not from the dialog above.
        all &= saveImposedSheet(example, folder.filePath(QStringLiteral("imposition-sheet.png")));
        {
            // Two example profiles, the first with a page-number footer.
            auto footer = StampParams::NewStampCabinet(StampParams::kTextStamp);
            footer->putString(StampParams::kStampName, "Page numbers");
            StampParams::WriteStampText(*footer, "$PageNo[1] of $TotalPages");
            // The footer is centred horizontally and placed from the bottom edge, with a vertical
            // offset of 0.5.
            footer->putInteger(StampParams::kHorizontalFrom, StampParams::kFromCentreH);
            footer->putInteger(StampParams::kVerticalFrom, StampParams::kFromBottom);
            footer->putDouble(StampParams::kVertical, 0.5);
            auto logo = StampParams::NewStampCabinet(StampParams::kImageStamp);
            logo->putString(StampParams::kStampName, "Logo");
            host::ASCab letters;
            // Each profile cabinet starts with a stamp count of 0 before AppendStamp adds the
            // footer and logo; Draft stays empty.
            letters.putInteger(StampParams::kNumberOfStamps, 0);
            ProfileFile::AppendStamp(letters, *footer);
            ProfileFile::AppendStamp(letters, *logo);
            host::ASCab draft;
            draft.putInteger(StampParams::kNumberOfStamps, 0);
            std::string error;
            // Both profiles are saved where ProfileFile::PathFor puts them. The error text is not
            // read.
            all &= ProfileFile::Save(letters, ProfileFile::PathFor(QStringLiteral("Letters")), error);
            all &= ProfileFile::Save(draft, ProfileFile::PathFor(QStringLiteral("Draft")), error);
            CStampsManagerDlg manager(nullptr, {}, false);
            if (auto* tree = manager.findChild<QTreeView*>(QStringLiteral("profilesTree"))) {
                tree->expandAll();
                // Selects the first child of the second top-level row, so it needs at least two
                // rows and a child under the second.
                tree->setCurrentIndex(manager.Model()->item(1)->child(0)->index());
            }
            manager.doUpdateDialog();
            all &= save(manager, folder.filePath(QStringLiteral("stamps-manager.png")));
            // The text stamp dialog works on `footer`, which is declared earlier in the block and
            // so outlives the dialog.
            CTextStampDlg text(footer.get(), nullptr, {}, true);
            all &= save(text, folder.filePath(QStringLiteral("text-stamp-dialog.png")));
        }
        // Closing every document before the next block leaves the sample form as the front
        // document.
        host::closeAllDocs();
    }
    {
        // Mail Merge works on a form: the sample form with its records.
        const std::string form = std::string(ORVINDALE_SAMPLES_DIR) + "/membership-form.pdf";
        if (!host::openDocFromFile(host::pathFromText(form))) {
            std::fprintf(stderr, "orvindale-guide-pictures: cannot open %s\n", form.c_str());
            return 1;
        }
        {
            COptionsDlg mailMerge;
            // The data file comes from the same samples folder as the form.
            fill(mailMerge, "sourcePathLineEdit", QString::fromUtf8(ORVINDALE_SAMPLES_DIR) + "/members.csv");
            if (auto* qualifier = mailMerge.findChild<QComboBox*>(QStringLiteral("qualifierComboBox")))
                qualifier->setCurrentIndex(1);
            fill(mailMerge, "savePathLineEdit", QStringLiteral("/home/ann/letters"));
            fill(mailMerge, "customNameLineEdit", QStringLiteral("Member"));
            // The advanced button is clicked before the grab, so the picture shows the dialog
            // after that click.
            if (auto* advanced = mailMerge.findChild<QPushButton*>(QStringLiteral("advancedButton")))
                advanced->click();
            all &= save(mailMerge, folder.filePath(QStringLiteral("mail-merge-dialog.png")));
        }
        host::closeAllDocs();
    }
    return all ? 0 : 1;
}
