// The Imposition menu item run unattended by orvindale-batch: the new
// document is written by --save-as or into --output-dir under its window
// title, the source stays as it was, bad input fails the file and writes
// nothing; and the free window title of a new imposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "AppDataScope.h"
#include "BoundedRun.h"
#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/ImpositionWindowTitle.h"
#include "ImpositionTestSupport.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/cabinet.h"
#include "host/pd.h"

using testsupport::PdfBuilder;

namespace {

const std::string kExec = "--exec Tolvek::IMPMenuItemIName ";

} // namespace

TEST(ImpositionWindowTitleTest, TheFirstFreeTitleIsTaken)
{
    struct Case {
        std::vector<std::string> taken;
        std::string expected;
    } cases[] = {
        {{}, "New Imposition"},
        {{"report.pdf"}, "New Imposition"},
        {{"New Imposition", "New Imposition 1"}, "New Imposition 2"},
        {{"New Imposition 1"}, "New Imposition"},
        {{"new imposition"}, "New Imposition"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeWindowTitle(kNewImpositionTitle, c.taken), c.expected);
}

TEST(ImpositionCommandTest, AnUnattendedRunWritesTheNewDocumentAndLeavesTheSource)
{
    testsupport::AppDataScope appData;
    const auto& folder = appData.scratch();
    PdfBuilder().labelPrefix("P").pages(16).write(folder.file("source.pdf"));
    const std::string before = FileBytes(folder.file("source.pdf"));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kAutoSizeMedia:bool=true "
                                            "--save-as booklet.pdf source.pdf",
                                    output),
              0)
        << output;
    EXPECT_NE(output.find("source.pdf: done"), std::string::npos) << output;
    EXPECT_NE(output.find("new document \"New Imposition\" written to booklet.pdf"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(folder.file("source.pdf")), before);
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    const auto words = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 1);
    ASSERT_EQ(words.words.size(), 2u);
    EXPECT_EQ(words.words[0].text + " " + words.words[1].text, "P16 P1");

    // Into a folder, under the window's title; a second run takes the next
    // free name and leaves the first file as it was.
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "--output-dir out source.pdf", output), 0) << output;
    const std::string first = FileBytes(folder.file("out/New Imposition.pdf"));
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "--output-dir out source.pdf", output), 0) << output;
    EXPECT_NE(output.find("written to out/New Imposition 2.pdf"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(folder.file("out/New Imposition.pdf")), first);
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/New Imposition 2.pdf")));

    // Over an earlier output the run names the file it replaced.
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "--save-as booklet.pdf source.pdf", output), 0) << output;
    EXPECT_NE(output.find("orvindale-batch: booklet.pdf: replaced the existing file"), std::string::npos) << output;

    // Without a place to write, nothing is written and the run says so.
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "source.pdf", output), 0) << output;
    EXPECT_NE(output.find("new document \"New Imposition\" not saved"), std::string::npos) << output;

    // "Fit to media size" saved from an earlier run has no media to fit to
    // once the media is autosized: the pages keep their scaling, as the
    // dialog has it when autosize is chosen.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kAutoSizeMedia:bool=true "
                                            "--set kScaleIsActive:bool=false --save-as fitted.pdf source.pdf",
                                    output),
              0)
        << output;
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("fitted.pdf")), 8);
}

TEST(ImpositionCommandTest, BadInputFailsTheFileAndWritesNothing)
{
    testsupport::AppDataScope appData;
    const auto& folder = appData.scratch();
    PdfBuilder().pages(9).write(folder.file("nine.pdf"));
    PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    struct Case {
        const char* name;
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"grid larger than the sheet",
         "--set kAutoSizeMedia:bool=false --set kSheetName:string=Letter --set kHorSheetSize:double=612 "
         "--set kVertSheetSize:double=792 --set kHorCopies:int=3 --set kVertCopies:int=3 --set kOrientation:int=1 "
         "nine.pdf",
         "failed: The pages do not fit on the sheet"},
        {"margins larger than the sheet",
         "--set kAutoSizeMedia:bool=false --set kSheetName:string=Letter --set kHorSheetSize:double=612 "
         "--set kVertSheetSize:double=792 --set kMarginLeft:double=500 --set kMarginRight:double=500 nine.pdf",
         "failed: The margins are larger than the sheet."},
        {"no permission to change", "locked.pdf", "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, kExec + "--save-as out.pdf " + c.arguments, output), 1) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    }
}

namespace {

// The media box of the first page of `path`: width and height in points.
std::pair<double, double> FirstSheetSize(const std::string& path)
{
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    host::PDPage page = host::acquirePage(doc, 0);
    const host::ASFixedRect box = host::pageBox(page, host::PageBox::Media);
    host::releasePage(page);
    host::closeDocument(doc);
    return {host::fixedToDouble(box.right) - host::fixedToDouble(box.left),
            host::fixedToDouble(box.top) - host::fixedToDouble(box.bottom)};
}

// The user's sheet sizes kept in the settings folder, "NAME WxH" (points).
std::vector<std::string> KeptSizes()
{
    std::vector<std::string> kept;
    for (const ImpositionMedia& media : LoadCustomMedia(CustomMediaFile(UOrvindaleUtils::GetSettingsFolder())))
        kept.push_back(media.name.toStdString() + " " + std::to_string(int(media.points.width())) + "x"
                       + std::to_string(int(media.points.height())));
    return kept;
}

} // namespace

TEST(ImpositionCommandTest, UnattendedValuesAreTakenAsGiven)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const auto& folder = appData.scratch();
    PdfBuilder().pages(4).write(folder.file("four.pdf"));
    const std::string oneUp = "--set kImposType:int=0 --set kHorCopies:int=1 --set kVertCopies:int=1 "
                              "--set kScaleIsActive:bool=true --set kHorScaling:double=100 "
                              "--set kVertScaling:double=100 --set kAddCropMarks:bool=false ";
    std::string output;

    // Lengths in points stay exact whatever unit the dialog shows (inches
    // here: 10 pt would show as 0.14 in, 10.08 pt).
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + oneUp
                                        + "--set kAutoSizeMedia:bool=true --set kMarginLeft:double=10 "
                                          "--set kMarginTop:double=9 --save-as exact.pdf four.pdf",
                                    output),
              0)
        << output;
    const auto [width, height] = FirstSheetSize(folder.file("exact.pdf"));
    EXPECT_NEAR(width, 622, 0.001);
    EXPECT_NEAR(height, 801, 0.001);

    // A sheet size in points that no row of the media table has is taken,
    // and kept among the user's sizes for the dialog.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + oneUp
                                        + "--set kAutoSizeMedia:bool=false --set kHorSheetSize:double=700 "
                                          "--set kVertSheetSize:double=1000 --set kMarginLeft:double=0 "
                                          "--set kMarginTop:double=0 --save-as custom.pdf four.pdf",
                                    output),
              0)
        << output;
    const auto [customWidth, customHeight] = FirstSheetSize(folder.file("custom.pdf"));
    EXPECT_NEAR(customWidth, 700, 0.001);
    EXPECT_NEAR(customHeight, 1000, 0.001);
    EXPECT_EQ(KeptSizes(), std::vector<std::string>{"700 x 1000 pt 700x1000"});

    // A custom A3 typed from the table's inch values is a fraction of a
    // point short of A3; a booklet of A4 pages still fits.
    PdfBuilder().pages(4, 595, 842).write(folder.file("a4.pdf"));
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec
                                        + "--set kImposType:int=2 --set kAutoSizeMedia:bool=false "
                                          "--set kSheetName:string=MyA3 --set kHorSheetSize:double=1190.88 "
                                          "--set kVertSheetSize:double=841.68 --set kOrientation:int=2 "
                                          "--set kAddCropMarks:bool=false --save-as a3.pdf a4.pdf",
                                    output),
              0)
        << output;
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("a3.pdf")), 2);
}

// A sheet named with --set is the sheet asked for: a new name with a size
// becomes the user's own size, the same name with another size changes it
// (as Edit does), a predefined name takes its own size or refuses another
// naming both, and a name alone is its row whatever ran before.
TEST(ImpositionCommandTest, ANamedSheetIsTheSheetAskedFor)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const auto& folder = appData.scratch();
    PdfBuilder().pages(2).write(folder.file("two.pdf"));
    const std::string oneUp = "--set kImposType:int=0 --set kHorCopies:int=1 --set kVertCopies:int=1 "
                              "--set kScaleIsActive:bool=false --set kAutoSizeMedia:bool=false "
                              "--set kAddCropMarks:bool=false ";
    const std::string alert = "does not exist";
    struct Case {
        const char* name;
        std::string settings;
        double width, height; // of the sheets made; 0: refused
        std::string says;
    } cases[] = {
        {"a new name with its size", "--set kSheetName:string=Poster --set kHorSheetSize:double=1300 "
                                     "--set kVertSheetSize:double=900",
         1300, 900, ""},
        {"the user's name with another size", "--set kSheetName:string=Poster --set kHorSheetSize:double=1500 "
                                              "--set kVertSheetSize:double=1000",
         1500, 1000, ""},
        {"a predefined name with another size", "--set kSheetName:string=A4 --set kHorSheetSize:double=700 "
                                                "--set kVertSheetSize:double=900",
         0, 0, "The sheet \"A4\" is 595 x 842 pt, not the 700 x 900 pt given"},
        {"a predefined name alone after other sizes", "--set kSheetName:string=Legal", 612, 1008, ""},
        {"a predefined name with its own size", "--set kSheetName:string=A4 --set kHorSheetSize:double=595 "
                                                "--set kVertSheetSize:double=842",
         595, 842, ""},
        {"the user's name alone", "--set kSheetName:string=Poster", 1500, 1000, ""},
        {"a name no row has, alone", "--set kSheetName:string=Nowhere", 0, 0,
         "There is no sheet named \"Nowhere\" in the media table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("out.pdf"));
        std::string output;
        const int status = testsupport::runBatch(folder, kExec + oneUp + c.settings + " --save-as out.pdf two.pdf", output);
        EXPECT_EQ(output.find(alert), std::string::npos) << output;
        if (c.width == 0) {
            EXPECT_EQ(status, 1) << output;
            EXPECT_NE(output.find(c.says), std::string::npos) << output;
            EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
            continue;
        }
        ASSERT_EQ(status, 0) << output;
        // Auto Rotate may turn the sheet.
        const auto [width, height] = FirstSheetSize(folder.file("out.pdf"));
        EXPECT_NEAR(std::min(width, height), std::min(c.width, c.height), 0.001);
        EXPECT_NEAR(std::max(width, height), std::max(c.width, c.height), 0.001);
    }
    EXPECT_EQ(KeptSizes(), std::vector<std::string>{"Poster 1500x1000"});
}

// Each run on a fresh home, where the dialog opens with Autosize Media on:
// a sheet given by size or name is the sheet the run uses; Autosize Media
// given too sizes the sheets and the run says the sheet given was not used;
// pages larger than the first are named where their cells cut them. A size
// is kept among the user's and the settings remembered only by a run that
// used them.
TEST(ImpositionCommandTest, AFreshRunUsesTheSheetGivenOrSaysWhyNotAndKeepsOnlyWhatItUsed)
{
    const std::string oneUp = "--set kImposType:int=0 --set kHorCopies:int=1 --set kVertCopies:int=1 "
                              "--set kAddCropMarks:bool=false ";
    const std::string largerPages = "Pages 2, 3 are larger than the first page";
    const std::string autosized = "Autosize Media (kAutoSizeMedia true) sized the sheets to their pages";
    struct Case {
        const char* name;
        std::string settings;
        bool mixedPages; // Letter, A4 and Legal; else two Letter pages
        int status;
        double width, height; // of the sheets (either way round); 0: none made
        std::string says, saysNot;
        std::vector<std::string> keptSizes;
        double rememberedWidth; // kHorSheetSize of the last-used settings; -1: none
    } cases[] = {
        {"a size given", "--set kHorSheetSize:double=1300 --set kVertSheetSize:double=900", false, 0, 1300, 900, "",
         autosized, {"1300 x 900 pt 1300x900"}, 1300},
        {"a sheet named", "--set kSheetName:string=Legal", false, 0, 612, 1008, "", autosized, {}, 612},
        {"Autosize Media given with a size",
         "--set kAutoSizeMedia:bool=true --set kHorSheetSize:double=1300 --set kVertSheetSize:double=900", false, 0,
         612, 792, autosized, "", {}, 0},
        {"a size the run refuses",
         "--set kHorSheetSize:double=1300 --set kVertSheetSize:double=900 --set kMarginLeft:double=700 "
         "--set kMarginRight:double=700",
         false, 1, 0, 0, "failed: The margins are larger than the sheet.", autosized, {}, -1},
        {"pages larger than the first", "--set kScaleLargePages:bool=false", true, 0, 612, 792, largerPages, "", {},
         0},
        {"pages larger than the first, scaled", "--set kScaleLargePages:bool=true", true, 0, 612, 792, "",
         largerPages, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::AppDataScope appData;
        UOrvindaleUtils::SetupAppDataFolders();
        const auto& folder = appData.scratch();
        if (c.mixedPages)
            PdfBuilder().page(612, 792).page(595, 842).page(612, 1008).write(folder.file("in.pdf"));
        else
            PdfBuilder().pages(2).write(folder.file("in.pdf"));
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, kExec + oneUp + c.settings + " --save-as out.pdf in.pdf", output),
                  c.status)
            << output;
        if (!c.says.empty())
            EXPECT_NE(output.find(c.says), std::string::npos) << output;
        if (!c.saysNot.empty())
            EXPECT_EQ(output.find(c.saysNot), std::string::npos) << output;
        if (c.width == 0) {
            EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
        } else {
            const auto [width, height] = FirstSheetSize(folder.file("out.pdf"));
            EXPECT_NEAR(std::min(width, height), std::min(c.width, c.height), 0.001);
            EXPECT_NEAR(std::max(width, height), std::max(c.width, c.height), 0.001);
        }
        EXPECT_EQ(KeptSizes(), c.keptSizes);
        const std::string lastUsed = CImpositionMainDlg::LastUsedFile().toStdString();
        if (c.rememberedWidth < 0) {
            EXPECT_FALSE(std::filesystem::exists(lastUsed));
        } else {
            ASSERT_TRUE(std::filesystem::exists(lastUsed));
            const std::unique_ptr<host::ASCab> remembered = host::cabinetReadFile(host::ASPathName(lastUsed));
            EXPECT_NEAR(remembered->getDouble(kImpStr_HorSheetSize, -1), c.rememberedWidth, 0.001);
        }
    }
}

TEST(ImpositionCommandTest, ARefusedOrDeclinedRunMakesNothingAndIsNotRemembered)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const auto& folder = appData.scratch();
    PdfBuilder().pages(9).write(folder.file("nine.pdf"));
    std::string output;

    // Declining the blank pages a booklet needs cancels the run.
    EXPECT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kAutoSizeMedia:bool=true "
                                            "--set kAddMissingPages:bool=false --answer 2 --save-as out.pdf nine.pdf",
                                    output),
              3)
        << output;
    EXPECT_NE(output.find("nine.pdf: cancelled"), std::string::npos) << output;
    EXPECT_NE(output.find("the blank pages it needs were not added, so nothing was made"), std::string::npos)
        << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));

    // An accepted run is remembered; a refused one leaves that as it was,
    // so the next run without the refused value works.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=0 --set kHorCopies:int=2 --set kVertCopies:int=1 "
                                            "--set kAutoSizeMedia:bool=true --save-as first.pdf nine.pdf",
                                    output),
              0)
        << output;
    const std::string remembered = FileBytes(CImpositionMainDlg::LastUsedFile().toStdString());
    ASSERT_FALSE(remembered.empty());
    // A declined run that named a new sheet keeps neither the sheet nor
    // its name.
    EXPECT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kSheetName:string=Poster "
                                            "--set kHorSheetSize:double=1300 --set kVertSheetSize:double=900 "
                                            "--set kAddMissingPages:bool=false --answer 2 --save-as declined.pdf "
                                            "nine.pdf",
                                    output),
              3)
        << output;
    EXPECT_NE(output.find("nine.pdf: cancelled"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(CImpositionMainDlg::LastUsedFile().toStdString()), remembered);
    EXPECT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kAutoSizeMedia:bool=false --set kSheetName:string=Letter "
                                            "--set kHorSheetSize:double=612 --set kVertSheetSize:double=792 "
                                            "--set kMarginLeft:double=500 --set kMarginRight:double=500 "
                                            "--save-as refused.pdf nine.pdf",
                                    output),
              1)
        << output;
    EXPECT_EQ(FileBytes(CImpositionMainDlg::LastUsedFile().toStdString()), remembered);
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "--save-as again.pdf nine.pdf", output), 0) << output;
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("again.pdf")), 5);
}

namespace {

// `pdf` with the content of its first page split over four streams, the
// second of them `megabytes` MB of spaces deflated twice: a few KB in the
// file.
std::string WithInflatingContent(const std::string& pdf, int megabytes)
{
    QPDF qpdf;
    qpdf.processMemoryFile("source", pdf.data(), pdf.size());
    QPDFObjectHandle page = qpdf.getAllPages().at(0);
    Pl_Buffer twice("twice");
    Pl_Flate outer("outer", &twice, Pl_Flate::a_deflate);
    Pl_Flate inner("inner", &outer, Pl_Flate::a_deflate);
    const std::string spaces(size_t(1) << 20, ' ');
    for (int i = 0; i < megabytes; ++i)
        inner.write(reinterpret_cast<const unsigned char*>(spaces.data()), spaces.size());
    inner.finish();
    std::unique_ptr<Buffer> deflated(twice.getBuffer());
    QPDFObjectHandle bomb = QPDFObjectHandle::newStream(&qpdf);
    bomb.replaceStreamData(std::string(reinterpret_cast<const char*>(deflated->getBuffer()), deflated->getSize()),
                           QPDFObjectHandle::parse("[/FlateDecode /FlateDecode]"), QPDFObjectHandle::newNull());
    QPDFObjectHandle parts = QPDFObjectHandle::newArray();
    parts.appendItem(QPDFObjectHandle::newStream(&qpdf, "q\n"));
    parts.appendItem(bomb);
    parts.appendItem(page.getKey("/Contents"));
    parts.appendItem(QPDFObjectHandle::newStream(&qpdf, "Q\n"));
    page.replaceKey("/Contents", parts);
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
    std::unique_ptr<Buffer> written(writer.getBuffer());
    return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
}

} // namespace

// A page drawn by several content streams, one of which inflates far beyond
// the file: the pages are imposed in memory that follows the file, not the
// inflated content, and still show everything the page draws.
TEST(ImpositionCommandTest, APageWhoseContentInflatesFarIsImposedInLittleMemory)
{
    testsupport::AppDataScope appData;
    const auto& folder = appData.scratch();
    constexpr int kInflatedMegabytes = 384;
    const std::string bomb = WithInflatingContent(PdfBuilder().labelPrefix("P").pages(2).bytes(), kInflatedMegabytes);
    ASSERT_LT(bomb.size(), 64u * 1024);
    testsupport::writeBytes(folder.file("bomb.pdf"), bomb);

    const testsupport::RunBounds bounds;
    const testsupport::BoundedRun run = testsupport::runBatchBounded(
        folder,
        {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2", "--set",
         "kVertCopies:int=1", "--set", "kAutoSizeMedia:bool=true", "--save-as", "out.pdf", "bomb.pdf"},
        bounds);
    testsupport::expectRunEndedWithItsLine(run, "bomb.pdf", bounds);
    ASSERT_NE(run.output.find("bomb.pdf: done"), std::string::npos) << run.output;
    EXPECT_LT(run.peakKilobytes, kInflatedMegabytes * 1024 / 2) << "the inflated content was held whole";
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("out.pdf")), 1);
    const std::string text = testsupport::pdfText(folder.file("out.pdf"));
    EXPECT_NE(text.find("P1"), std::string::npos) << text;
    EXPECT_NE(text.find("P2"), std::string::npos) << text;
}
