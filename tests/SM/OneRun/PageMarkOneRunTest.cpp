// The page-mark import and export given two ways, the Import Page Marks
// and Export Page Mark items in the window and orvindale-batch
// --import-marks and --export-marks, do the same: the imported documents
// agree object by object (the trailer's /ID and the information's dates
// aside) and the exported files byte for byte.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "SM/Ui/USMCallbacks.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PageMarkOneRun : public ::testing::Test {
protected:
    void SetUp() override { host::clearRecordedAlerts(); }
    void TearDown() override { host::closeAllDocs(); }

    std::string File(const std::string& name) const { return scratch().file(name); }
    const testsupport::ScratchFolder& scratch() const { return appData.scratch(); }

    // Opens a copy of the manual in the window, in front.
    host::AVDoc* OpenManual(const std::string& name)
    {
        fs::copy_file(testsupport::latexManual(), File(name), fs::copy_options::overwrite_existing);
        return host::openDocFromFile(host::pathFromText(File(name)));
    }
    // The next file chooser answered with `name` in the scratch folder.
    void Choose(const std::string& name) const
    {
        testsupport::ChooseFiles(QString::fromStdString(scratch().path().string()), {QString::fromStdString(name)});
    }
    int Batch(const std::string& arguments, std::string& said) const
    {
        return testsupport::runBatch(scratch(), arguments, said);
    }

    testsupport::AppDataScope appData;
};

TEST_F(PageMarkOneRun, ImportAndExportDoTheSameInTheWindowAndTheBatch)
{
    // Marks on the first page, in the middle and on the last page, one
    // with every value and one outside ASCII, and the carriage-return line
    // every exported record leaves.
    const int last = testsupport::pdfInfoPages(testsupport::latexManual());
    std::ofstream(File("marks.txt"), std::ios::binary)
        << "1\tfront.pdf\tFront matter\tIntro\tAnne\tk1, k2\n\r\n"
        << "4\tbody.pdf\tCorps\t\tM\xC3\xBCller\t\n"
        << last << "\tend.pdf\n";

    host::AVDoc* window = OpenManual("window.pdf");
    ASSERT_NE(window, nullptr);
    Choose("marks.txt");
    USMCallbacks::ASM_ImportMarkPageCommand(nullptr);
    EXPECT_TRUE(testsupport::AlertMessages().empty());
    host::saveDocument(window->pdDoc(), host::pathFromText(File("window-marked.pdf")), host::saveflags::Full);
    Choose("window-marks");
    USMCallbacks::ASM_ExportMarkPageCommand(nullptr);
    host::closeAllDocs();

    OpenManual("batch.pdf");
    host::closeAllDocs();
    std::string said;
    ASSERT_EQ(Batch("--import-marks marks.txt --export-marks batch-marks.txt --save-as batch-marked.pdf batch.pdf",
                    said),
              0)
        << said;

    EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(File("window-marked.pdf")),
                                           testsupport::pdfContent(File("batch-marked.pdf"))),
              "");
    const std::string exported = ReadFile(File("batch-marks.txt"));
    EXPECT_EQ(ReadFile(File("window-marks.txt")), exported) << "the window's name gets .txt";
    EXPECT_EQ(exported, "1\tfront.pdf\tFront matter\tIntro\tAnne\tk1, k2\n\r\n"
                        "4\tbody.pdf\tCorps\t\tM\xC3\xBCller\t\n\r\n" +
                            std::to_string(last) + "\tend.pdf\t\t\t\t\n\r\n");
}

TEST_F(PageMarkOneRun, AFileThatCannotBeImportedChangesNothingEitherWay)
{
    // The third line names a page the manual lacks.
    std::ofstream(File("bad.txt"), std::ios::binary) << "1\tfront.pdf\n\n900\tlate.pdf\n";
    host::AVDoc* window = OpenManual("window.pdf");
    ASSERT_NE(window, nullptr);
    Choose("bad.txt");
    USMCallbacks::ASM_ImportMarkPageCommand(nullptr);
    EXPECT_EQ(testsupport::AlertMessages(),
              std::vector<std::string>{"Line 3 of the page-mark file cannot be imported: page 900 is not in this "
                                       "document. No page mark was imported."});
    EXPECT_EQ(host::documentFlags(window->pdDoc()) & host::docflags::NeedsSave, 0u);
    host::closeAllDocs();

    OpenManual("batch.pdf");
    host::closeAllDocs();
    const std::string before = ReadFile(File("batch.pdf"));
    std::string said;
    EXPECT_EQ(Batch("--import-marks bad.txt --save batch.pdf", said), 1) << said;
    EXPECT_NE(said.find("batch.pdf: failed: bad.txt, line 3: page 900 is not in this document"), std::string::npos)
        << said;
    EXPECT_EQ(ReadFile(File("batch.pdf")), before);
}

} // namespace
