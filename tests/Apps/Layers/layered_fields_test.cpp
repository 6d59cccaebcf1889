// A form whose field widgets stand in layers, merged by the mail merge:
// flattened, each field's appearance is drawn in its widget's layer, so the
// field of the hidden layer stays hidden on every record and the field of
// the shown layer shows, and the output lists both groups with their
// states; fillable, the widgets keep their layers. A form whose list of
// layers is damaged shows both fields on every record, as viewers show the
// form. Separate and combined, by orvindale-batch and from the dialog; read
// back with qpdf and rendered by poppler and by mupdf.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "Dataleaf/Ui/COptionsDlg.h"
#include "DialogDriving.h"
#include "LayeredPdf.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPagesPerRecord = 2;
constexpr size_t kRecords = 2;

// The form and two records, the output folder "out".
void PutInputs(const testsupport::ScratchFolder& folder, bool damaged = false)
{
    testsupport::LayeredPdf form;
    form.pages = kPagesPerRecord;
    form.layeredFields = true;
    if (damaged)
        form.damage = testsupport::LayeredPdf::Damage::NotADictionary;
    form.write(folder.file("form.pdf"));
    std::ofstream(folder.file("data.csv")) << "Name\nAnn\nBob\n";
    fs::create_directory(folder.file("out"));
}

std::vector<std::string> Outputs(const testsupport::ScratchFolder& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.file("out")))
        files.push_back(entry.path().string());
    return files;
}

std::multiset<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::multiset<std::string> words;
    for (std::string word; stream >> word;)
        words.insert(word);
    return words;
}

// Every output of a merge of the two records (one file each, or one for
// both): the red field of the hidden layer shows on no page, the green one
// of the shown layer on each record's first page, in both renderers; the
// list of layers holds every group of the form with its state, and every
// group the pages refer to is listed.
void ExpectLayersKept(const std::vector<std::string>& files, bool separate)
{
    ASSERT_EQ(files.size(), separate ? kRecords : 1u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Words(testsupport::defaultViewOf(file)), Words("Text+ DRAFT- FieldOff- FieldOn+"))
            << testsupport::layersOf(file);
        EXPECT_EQ(testsupport::groupsPagesReferTo(file), "DRAFT FieldOff FieldOn Text");
        const size_t pagesExpected = kPagesPerRecord * (separate ? 1 : kRecords);
        for (const auto renderer : {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf}) {
            SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
            const std::vector<testsupport::PageColours> pages = testsupport::pageColours(file, renderer);
            ASSERT_EQ(pages.size(), pagesExpected);
            for (size_t page = 0; page < pages.size(); ++page) {
                EXPECT_EQ(pages[page].red, 0) << "page " << page + 1;
                EXPECT_EQ(pages[page].green > 0, page % kPagesPerRecord == 0) << "page " << page + 1;
                EXPECT_GT(pages[page].blue, 0) << "page " << page + 1;
            }
        }
    }
}

// The same of a form whose list is damaged: the list names one group, shown,
// that every widget and page mark refers to; both fields show on each
// record's first page, and every page shows the squares that show only
// while "Text" is hidden, in both renderers.
void ExpectEveryLayerShown(const std::vector<std::string>& files, bool separate)
{
    ASSERT_EQ(files.size(), separate ? kRecords : 1u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(testsupport::defaultViewOf(file), "Always shown+") << testsupport::layersOf(file);
        EXPECT_EQ(testsupport::groupsPagesReferTo(file), "Always shown");
        const size_t pagesExpected = kPagesPerRecord * (separate ? 1 : kRecords);
        std::vector<testsupport::PagePoint> points = testsupport::layeredMarks();
        // The centres of the fields "Hid" and "Shown".
        points.push_back({102, 70});
        points.push_back({230, 70});
        for (const auto renderer : {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf}) {
            SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
            const std::vector<std::string> pages = testsupport::coloursAt(file, points, renderer);
            ASSERT_EQ(pages.size(), pagesExpected);
            for (size_t page = 0; page < pages.size(); ++page)
                EXPECT_EQ(pages[page], page % kPagesPerRecord == 0 ? "blue orange green red green"
                                                                   : "blue orange green white white")
                    << "page " << page + 1;
        }
    }
}

// The mail merge of the form (its list damaged or not) by the runner, four
// ways, each output checked by `expect`.
void RunMailMerges(bool damaged, void (*expect)(const std::vector<std::string>& files, bool separate))
{
    const testsupport::AppDataScope appData;
    for (const bool separate : {true, false}) {
        for (const bool flatten : {true, false}) {
            SCOPED_TRACE(std::string(separate ? "separate" : "combined") + (flatten ? ", flattened" : ", fillable"));
            testsupport::ScratchFolder folder;
            PutInputs(folder, damaged);
            std::string output;
            ASSERT_EQ(testsupport::runBatch(folder,
                                            "--exec Tolvek::DataleafMenuItemIName --set mDSourcePath:string=data.csv "
                                            "--set mDOutputPath:string=out --set mDCustomFilename:string=M "
                                            "--set mDSaveSeparate:bool="
                                                + std::string(separate ? "true" : "false")
                                                + " --set mDFlattenOutput:bool=" + (flatten ? "true" : "false")
                                                + " form.pdf",
                                            output),
                      0)
                << output;
            expect(Outputs(folder), separate);
        }
    }
}

TEST(LayeredFields, TheMailMergeByTheRunnerKeepsEachFieldInItsLayer)
{
    RunMailMerges(false, ExpectLayersKept);
}

TEST(LayeredFields, TheMailMergeOfAFormWhoseListIsDamagedShowsEveryField)
{
    RunMailMerges(true, ExpectEveryLayerShown);
}

// Also of a form whose list is damaged: every field shows.
TEST(LayeredFields, TheFlattenedMailMergeFromTheDialogKeepsEachFieldInItsLayer)
{
    const testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    for (const bool damaged : {false, true}) {
        for (const bool separate : {true, false}) {
            SCOPED_TRACE(std::string(damaged ? "damaged list, " : "") + (separate ? "separate" : "combined"));
            testsupport::ScratchFolder folder;
            PutInputs(folder, damaged);
            host::closeAllDocs();
            host::openDocFromFile(host::ASPathName(folder.file("form.pdf")));
            {
                COptionsDlg dialog;
                const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
                testsupport::Child<QLineEdit>(dialog, "sourcePathLineEdit")->setText(path("data.csv"));
                testsupport::Child<QLineEdit>(dialog, "savePathLineEdit")->setText(path("out"));
                testsupport::Child<QCheckBox>(dialog, "saveSeparatePdfCheckBox")->setChecked(separate);
                testsupport::Child<QLineEdit>(dialog, "customNameLineEdit")->setText("M");
                testsupport::Child<QCheckBox>(dialog, "flattenOutputCheckBox")->setChecked(true);
                testsupport::Child<QPushButton>(dialog, "startButton")->click();
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
            }
            host::closeAllDocs();
            if (damaged)
                ExpectEveryLayerShown(Outputs(folder), separate);
            else
                ExpectLayersKept(Outputs(folder), separate);
        }
    }
}

} // namespace
