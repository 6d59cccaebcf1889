// Imposing real PDFs and reading the results back with poppler and qpdf:
// booklet order and orientation, blank pages, large pages, one form per
// source page, crop marks outside the trim box, reordered double-sided
// runs, cancel, bad input; the source file is never changed.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cmath>
#include <cstdio>
#include <regex>

#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Engine/UImposition.h"
#include "DamagedPdf.h"
#include "ImpositionTestSupport.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/render.h"

using testsupport::PdfBuilder;
using testsupport::ScratchFolder;

namespace {

// Exact text match; returns the first such word or nullptr. Callers assert non-null before using
// the box.
const testsupport::WordBox* FindWord(const testsupport::PageWords& words, const std::string& text)
{
    for (const auto& word : words.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

// `across` pages side by side on a sheet sized to them, at their size, no
// marks.
void PutNUpSettings(host::ASCab& settings, int across)
{
    // The run takes the imposition type, copies, autosizing and scaling from these keys; every
    // other key keeps its default.
    settings.putInteger("kImposType", kImpNUp);
    settings.putInteger("kHorCopies", across);
    settings.putInteger("kVertCopies", 1);
    // The sheet is sized to the grid, so `across` 612 pt pages give a sheet `across` x 612 pt
    // wide.
    settings.putBoolean("kAutoSizeMedia", true);
    // 100 % both ways: each page is placed at its own size.
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
}

} // namespace

TEST(ImpositionEngineTest, ASixteenPageBookletPrintsItsPagesInPrintersOrder)
{
    ScratchFolder folder;
    const std::string source = folder.file("sixteen.pdf");
    PdfBuilder().labelPrefix("P").pages(16).write(source);
    // The source's bytes before the run, compared afterwards to show the run never writes to it.
    const std::string before = FileBytes(source);
    host::ASCab settings;
    PutBookletSettings(settings);
    RecordingJob job;
    const ImposedFile imposed = Impose(source, settings, folder.file("booklet.pdf"), job);
    ASSERT_EQ(imposed.result, run::Outcome::Done);
    ASSERT_TRUE(imposed.written);
    // 16 pages need no blank pages, so no question is asked (14 pages need 2, see the next test).
    EXPECT_TRUE(job.questions.empty());
    EXPECT_EQ(FileBytes(source), before);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("booklet.pdf")));

    // 4 sheets, 8 sides: left half, right half.
    const std::pair<int, int> sides[] = {{16, 1}, {2, 15}, {14, 3}, {4, 13}, {12, 5}, {6, 11}, {10, 7}, {8, 9}};
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    for (int side = 0; side < 8; ++side) {
        SCOPED_TRACE("side " + std::to_string(side + 1));
        const auto words = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), side + 1);
        // The sheet is two 612 x 792 pages side by side: 1224 x 792.
        EXPECT_DOUBLE_EQ(words.width, 1224);
        EXPECT_DOUBLE_EQ(words.height, 792);
        const auto* left = FindWord(words, "P" + std::to_string(sides[side].first));
        const auto* right = FindWord(words, "P" + std::to_string(sides[side].second));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Each label stands upright where the source has it: 72 pt in from
        // its page's left edge, near the top.
        EXPECT_NEAR(left->xMin, 72, 2);
        // The right page starts at x 612, so its label lies at 612 + 72 = 684.
        EXPECT_NEAR(right->xMin, 612 + 72, 2);
        // The word boxes count down from the sheet's top, so a yMax under 80 means near the top,
        // upright, not turned.
        EXPECT_LT(left->yMax, 80);
        EXPECT_LT(right->yMax, 80);
    }
    // Each source page is one form.
    EXPECT_EQ(StoredForms(folder.file("booklet.pdf")), 16);
}

TEST(ImpositionEngineTest, AFourteenPageBookletGetsTwoBlankPagesWhenTheUserAgrees)
{
    ScratchFolder folder;
    const std::string source = folder.file("fourteen.pdf");
    PdfBuilder().labelPrefix("P").pages(14).write(source);
    host::ASCab settings;
    PutBookletSettings(settings);

    // A job that answers no to the question about blank pages.
    RecordingJob declines;
    declines.answer = false;
    const ImposedFile declined = Impose(source, settings, folder.file("declined.pdf"), declines);
    // Declining cancels the run with no file written and the reason in the message.
    EXPECT_EQ(declined.result, run::Outcome::Cancelled);
    EXPECT_EQ(declined.message, "The imposition was cancelled: the blank pages it needs were not added, so nothing "
                                "was made.");
    EXPECT_FALSE(declined.written);
    ASSERT_EQ(declines.questions.size(), 1u);
    EXPECT_EQ(declines.questions[0],
              "This document requires 2 page(s) added in order to perform this imposition. Would you like Tolvek "
              "PDF Orvindale to insert blank pages at the end of the document?");

    // A default RecordingJob agrees, and the run goes on with 16 pages.
    RecordingJob agrees;
    const ImposedFile imposed = Impose(source, settings, folder.file("booklet.pdf"), agrees);
    ASSERT_EQ(imposed.result, run::Outcome::Done);
    // 14 + 2 = 16 pages still make 8 sides.
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    // Pages 15 and 16 are the blanks: side 1 shows only P1 on its right,
    // side 2 only P2 on its left.
    const auto first = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 1);
    // Side 1 is 16 | 1 and page 16 is blank, so only P1 shows; side 2 is 2 | 15, with P2 on the
    // left half (x below 612).
    ASSERT_EQ(first.words.size(), 1u);
    EXPECT_EQ(first.words[0].text, "P1");
    const auto second = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 2);
    ASSERT_EQ(second.words.size(), 1u);
    EXPECT_EQ(second.words[0].text, "P2");
    EXPECT_LT(second.words[0].xMin, 612);

    // Asked beforehand: no question.
    settings.putBoolean("kAddMissingPages", true);
    // With kAddMissingPages set beforehand, the blanks are added without asking.
    RecordingJob silent;
    EXPECT_EQ(Impose(source, settings, folder.file("silent.pdf"), silent).result, run::Outcome::Done);
    EXPECT_TRUE(silent.questions.empty());
}

TEST(ImpositionEngineTest, LargePagesAreScaledIntoTheFirstPagesBoxWhenAsked)
{
    ScratchFolder folder;
    const std::string source = folder.file("mixed.pdf");
    // Page 2 is exactly twice page 1 in each direction.
    PdfBuilder().labelPrefix("P").page(612, 792).page(1224, 1584).write(source);
    host::ASCab settings;
    PutNUpSettings(settings, 2);
    // Pages are scaled to the first page's box, which is also each cell's size.
    settings.putBoolean("kScaleLargePages", true);
    RecordingJob job;
    ASSERT_EQ(Impose(source, settings, folder.file("two-up.pdf"), job).result, run::Outcome::Done);
    const auto words = testsupport::pdfWordBoxes(folder.file("two-up.pdf"), 1);
    // Two cells of the first page's width, 612, make a 1224 pt sheet.
    EXPECT_DOUBLE_EQ(words.width, 1224);
    const auto* first = FindWord(words, "P1");
    const auto* second = FindWord(words, "P2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The double-size page is drawn at half size in the second cell: its
    // label 36 pt in from the cell's left edge, half as tall as the first.
    EXPECT_NEAR(second->xMin, 612 + 36, 2);
    EXPECT_NEAR(second->yMax - second->yMin, (first->yMax - first->yMin) / 2, 1);
    // Its height and its distance from the top halve along with the page.
    EXPECT_NEAR(second->yMax, first->yMax / 2, 2);
}

TEST(ImpositionEngineTest, StepAndRepeatSharesOneFormAcrossTheSheet)
{
    ScratchFolder folder;
    const std::string source = folder.file("one.pdf");
    // A 200 x 100 page repeated 3 x 3 fills a 600 x 300 sheet.
    PdfBuilder().labelPrefix("P").page(200, 100).write(source);
    host::ASCab settings;
    settings.putInteger("kImposType", kImpStepAndRepeat);
    settings.putInteger("kHorCopies", 3);
    settings.putInteger("kVertCopies", 3);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    RecordingJob job;
    ASSERT_EQ(Impose(source, settings, folder.file("repeat.pdf"), job).result, run::Outcome::Done);
    // All nine copies draw the same single form rather than nine.
    EXPECT_EQ(StoredForms(folder.file("repeat.pdf")), 1);
    const auto words = testsupport::pdfWordBoxes(folder.file("repeat.pdf"), 1);
    EXPECT_DOUBLE_EQ(words.width, 600);
    EXPECT_DOUBLE_EQ(words.height, 300);
    // Nine labels, one per copy.
    EXPECT_EQ(words.words.size(), 9u);
}

TEST(ImpositionEngineTest, CropMarksLieOutsideTheTrimBox)
{
    ScratchFolder folder;
    const std::string source = folder.file("four.pdf");
    PdfBuilder().labelPrefix("P").pages(4).write(source);
    host::ASCab settings;
    PutBookletSettings(settings);
    // 54 pt margins on every side leave room for the marks around the trim box.
    for (const char* key : {"kMarginLeft", "kMarginRight", "kMarginTop", "kMarginBottom"})
        settings.putDouble(key, 54);
    settings.putBoolean("kAddCropMarks", true);
    RecordingJob job;
    const std::string output = folder.file("marked.pdf");
    ASSERT_EQ(Impose(source, settings, output, job).result, run::Outcome::Done);

    host::PDDoc doc = host::openDocument(host::ASPathName(output));
    host::PDPage page = host::acquirePage(doc, 0);
    // The trim box read back gives the exact corners to test the marks against.
    const host::ASFixedRect trim = host::pageBox(page, host::PageBox::Trim);
    const host::ASFixedRect media = host::pageBox(page, host::PageBox::Media);
    host::releasePage(page);
    host::closeDocument(doc);
    const double left = host::fixedToDouble(trim.left);
    const double top = host::fixedToDouble(trim.top);
    const double right = host::fixedToDouble(trim.right);
    const double bottom = host::fixedToDouble(trim.bottom);
    // The trim box starts at the margins: left 54, bottom 54, right 54 + 1224 = 1278, top 54 + 792
    // = 846.
    EXPECT_NEAR(left, 54, 0.01);
    EXPECT_NEAR(right, 54 + 2 * 612, 0.01);
    EXPECT_NEAR(top, 54 + 792, 0.01);
    EXPECT_NEAR(bottom, 54, 0.01);
    // The sheet height flips PDF y, which grows upward, into image rows, which grow downward.
    const double sheetHeight = host::fixedToDouble(media.top);

    // At zoom 4 each point is 4 pixels, enough to tell 5 pt from 9 pt.
    const double zoom = 4;
    const QImage image = host::renderPage(QByteArray::fromStdString(FileBytes(output)), 0, zoom);
    // Grey below 200 counts as ink, so white paper and light anti-aliasing do not.
    auto inked = [&](double x, double y) {
        const QRgb pixel = image.pixel(int(std::lround(x * zoom)), int(std::lround((sheetHeight - y) * zoom)));
        return qGray(pixel) < 200;
    };
    // Each corner: a stroke from 9 to 36 pt outside the corner along both
    // edges, and nothing in the first 9 pt or beyond 36 pt.
    struct Corner {
        double x, y, dx, dy;
    } corners[] = {{left, top, -1, 1}, {right, top, 1, 1}, {left, bottom, -1, -1}, {right, bottom, 1, -1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // 20 pt out along each edge lies inside the 9 to 36 pt stroke; 5 pt out lies in the gap;
        // 40 pt out lies beyond it.
        EXPECT_TRUE(inked(c.x + 20 * c.dx, c.y));
        EXPECT_TRUE(inked(c.x, c.y + 20 * c.dy));
        EXPECT_FALSE(inked(c.x + 5 * c.dx, c.y));
        EXPECT_FALSE(inked(c.x, c.y + 5 * c.dy));
        EXPECT_FALSE(inked(c.x + 40 * c.dx, c.y));
    }
    // The marks are drawn in the registration colour.
    std::string json;
    // The qpdf JSON dump holds the sheet's resources. A /Separation colour space named /All is
    // PDF's registration colour, which prints on every plate.
    ASSERT_EQ(testsupport::runCommand("qpdf --json=2 --json-key=qpdf " + testsupport::shellQuoted(output), json), 0);
    EXPECT_NE(json.find("\"/All\""), std::string::npos);
    EXPECT_NE(json.find("\"/Separation\""), std::string::npos);
}

TEST(ImpositionEngineTest, DoubleSidedRunsAreTurnedAndReordered)
{
    ScratchFolder folder;
    const std::string source = folder.file("twelve.pdf");
    PdfBuilder().labelPrefix("P").pages(12).write(source);
    host::ASCab settings;
    // Two pages across a sheet twice 612 pt wide.
    PutNUpSettings(settings, 2);
    settings.putBoolean("kDoubleSided", true);
    settings.putBoolean("kFlipBacks", true);
    // Fronts in order first, then all backs in order.
    settings.putInteger("kDoubleSideOrder", kSidesFrontsThenBacks);
    RecordingJob job;
    const std::string output = folder.file("sides.pdf");
    ASSERT_EQ(Impose(source, settings, output, job).result, run::Outcome::Done);
    // Fronts 1-3 then backs 1-3; the backs turned.
    const char* expected[] = {"P1 P3", "P5 P7", "P9 P11", "P2 P4", "P6 P8", "P10 P12"};
    host::PDDoc doc = host::openDocument(host::ASPathName(output));
    ASSERT_EQ(host::pageCount(doc), 6);
    for (int i = 0; i < 6; ++i) {
        const auto words = testsupport::pdfWordBoxes(output, i + 1);
        std::string labels;
        for (const auto& w : words.words)
            labels += (labels.empty() ? "" : " ") + w.text;
        host::PDPage page = host::acquirePage(doc, i);
        // Backs are turned by the page's /Rotate of 180, not by redrawing their content.
        EXPECT_EQ(host::pageRotation(page), i < 3 ? 0 : 180) << i;
        host::releasePage(page);
        // A turned back shows its labels in reverse order when read.
        if (i >= 3) {
            const std::string first = expected[i];
            const auto space = first.find(' ');
            // After the 180 turn, reading order runs right to left: "P2 P4" reads as "P4 P2".
            EXPECT_EQ(labels, first.substr(space + 1) + " " + first.substr(0, space)) << i;
        } else {
            EXPECT_EQ(labels, expected[i]) << i;
        }
    }
    host::closeDocument(doc);
}

TEST(ImpositionEngineTest, ACancelledRunKeepsTheSheetsMadeAndSaysSo)
{
    ScratchFolder folder;
    const std::string source = folder.file("ten.pdf");
    PdfBuilder().labelPrefix("P").pages(10).write(source);
    host::ASCab settings;
    PutNUpSettings(settings, 1);
    RecordingJob job;
    // The run asks once for each of the ten pages it reads, then once for
    // each sheet it makes.
    job.cancelAtPoll = 10 + 3;
    const ImposedFile imposed = Impose(source, settings, folder.file("partial.pdf"), job);
    EXPECT_EQ(imposed.result, run::Outcome::Cancelled);
    EXPECT_EQ(imposed.message, "The imposition was cancelled. The new document holds the 3 sheet side(s) made before.");
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("partial.pdf")), 3);
    // The duration reported to the job equals the source's ten pages.
    EXPECT_EQ(job.duration, 10);
    // The job is ended even though the run was cancelled.
    EXPECT_TRUE(job.ended);
}

// Every page is read before the first sheet: a stop asked for then ends the
// run at that poll, with no document made and no page read after it.
TEST(ImpositionEngineTest, AStopWhileThePagesAreReadMakesNothing)
{
    ScratchFolder folder;
    const std::string source = folder.file("ten.pdf");
    PdfBuilder().labelPrefix("P").pages(10).write(source);
    host::ASCab settings;
    PutNUpSettings(settings, 1);
    RecordingJob job;
    // The fourth poll still falls while the pages are read, before any sheet.
    job.cancelAtPoll = 4;
    const ImposedFile imposed = Impose(source, settings, folder.file("none.pdf"), job);
    EXPECT_EQ(imposed.result, run::Outcome::Cancelled);
    EXPECT_EQ(imposed.message,
              "The imposition was cancelled while it read the pages, before any sheet was made: nothing was made.");
    EXPECT_FALSE(imposed.written);
    // The run stopped at the poll that cancelled and polled no more.
    EXPECT_EQ(job.polls, 4);
    // Three pages read, the fourth not.
    EXPECT_EQ(job.last, 3);
    EXPECT_TRUE(job.ended);
}

TEST(ImpositionEngineTest, BadInputIsRefusedAndNothingIsMade)
{
    ScratchFolder folder;
    const std::string empty = folder.file("empty.pdf");
    {
        // A document with no pages, saved as a full file.
        host::PDDoc doc = host::createDocument();
        host::saveDocument(doc, host::ASPathName(empty), host::saveflags::Full);
        host::closeDocument(doc);
    }
    const std::string locked = folder.file("locked.pdf");
    // Empty user password and an owner password, with changes not permitted.
    PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(locked);
    const std::string letter = folder.file("letter.pdf");
    PdfBuilder().pages(9).write(letter);
    const std::string long24 = folder.file("twenty-four.pdf");
    PdfBuilder().pages(24).write(long24);
    // Four pages drawn by one content stream whose object header is garbled.
    const std::string lost = folder.file("lost.pdf");
    {
        const std::string content = "BT /F1 24 Tf 72 700 Td (Lost) Tj ET";
        // All four pages share content object 7. Once it is made unreadable, not one page can be
        // read.
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>"};
        for (int page = 0; page < 4; ++page)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        testsupport::writeBytes(lost, testsupport::withUnreadablePageContents(testsupport::pdfFromObjects(objects), 0));
    }

    host::ASCab booklet;
    PutBookletSettings(booklet);
    host::ASCab tooBig;
    // 3 x 3 letter pages at 100 % need 3 x 612 = 1836 by 3 x 792 = 2376 pt, far more than a 612 x
    // 792 sheet.
    tooBig.putInteger("kImposType", kImpNUp);
    tooBig.putInteger("kHorCopies", 3);
    tooBig.putInteger("kVertCopies", 3);
    tooBig.putInteger("kOrientation", kOrientPortrait);
    tooBig.putDouble("kHorSheetSize", 612);
    tooBig.putDouble("kVertSheetSize", 792);
    tooBig.putDouble("kHorScaling", 100);
    tooBig.putDouble("kVertScaling", 100);
    // "Scale large pages" evens out sizes; it does not shrink the pages.
    host::ASCab tooBigScaled;
    tooBigScaled.copyFrom(tooBig);
    // The same sizes, so the message only gains the note that scaling large pages does not help.
    tooBigScaled.putBoolean("kScaleLargePages", true);
    host::ASCab bookletTooBig;
    PutBookletSettings(bookletTooBig);
    // Autosize off: a booklet spread of 1224 x 792 pt does not fit a 1000 pt wide sheet.
    bookletTooBig.putBoolean("kAutoSizeMedia", false);
    bookletTooBig.putDouble("kHorSheetSize", 1000);
    bookletTooBig.putDouble("kVertSheetSize", 800);
    // One page a sheet: fewer columns or rows cannot help.
    host::ASCab oneTooBig;
    oneTooBig.copyFrom(tooBig);
    // One page per sheet, so the message leaves out the advice about fewer columns or rows.
    oneTooBig.putInteger("kHorCopies", 1);
    oneTooBig.putInteger("kVertCopies", 1);
    oneTooBig.putDouble("kHorSheetSize", 500);
    oneTooBig.putDouble("kVertSheetSize", 700);
    // -2 in of creep (inches: the unit of a fresh home) on each of the 6
    // sheets of a fold: 5 steps on either side of it take 1440 pt from two
    // pages 612 pt wide.
    host::ASCab bookletCreep;
    PutBookletSettings(bookletCreep);
    // 24 pages in one fold are 6 sheets. Five steps of -144 pt on each side take 1440 pt off 1224,
    // leaving -216 pt.
    bookletCreep.putDouble("kCreep", -144);
    // Crop marks with no margin for them: a refused run says only why.
    host::ASCab marked;
    PutNUpSettings(marked, 1);
    // Crop marks with no margin set. The run still fails only for the unreadable pages and says
    // nothing about the marks.
    marked.putBoolean("kAddCropMarks", true);
    host::ASCab wideMargins;
    wideMargins.copyFrom(tooBig);
    // 500 + 500 = 1000 pt of margins on a 612 pt sheet.
    wideMargins.putDouble("kMarginLeft", 500);
    wideMargins.putDouble("kMarginRight", 500);

    struct Case {
        const char* name;
        std::string source;
        const host::ASCab* settings;
        const char* message;
    } cases[] = {
        {"no pages", empty, &booklet, "The document has no pages to impose."},
        {"no permission to change", locked, &booklet,
         "The document's security settings do not allow changes, so it cannot be imposed."},
        {"grid larger than the sheet", letter, &tooBig,
         "The pages do not fit on the sheet: the layout needs 1836.00 x 2376.00 pt, the sheet is 612.00 x 792.00 pt. "
         "To make them fit, choose \"Fit to media size\" (it shrinks the pages to the sheet), choose a larger "
         "sheet, choose fewer columns or rows, or make the margins, gutters or scaling smaller."},
        {"grid larger than the sheet, large pages scaled", letter, &tooBigScaled,
         "The pages do not fit on the sheet: the layout needs 1836.00 x 2376.00 pt, the sheet is 612.00 x 792.00 pt. "
         "To make them fit, choose \"Fit to media size\" (it shrinks the pages to the sheet), choose a larger "
         "sheet, choose fewer columns or rows, or make the margins, gutters or scaling smaller. (\"Scale large "
         "pages\" does not make them fit: it only evens out pages of different sizes.)"},
        {"booklet larger than the sheet", letter, &bookletTooBig,
         "The pages do not fit on the sheet: the layout needs 1224.00 x 792.00 pt, the sheet is 1000.00 x 800.00 pt. "
         "To make them fit, choose \"Fit to media size\" (it shrinks the pages to the sheet), choose a larger "
         "sheet, or make the margins, gutters, creep or scaling smaller."},
        {"one page larger than the sheet", letter, &oneTooBig,
         "The pages do not fit on the sheet: the layout needs 612.00 x 792.00 pt, the sheet is 500.00 x 700.00 pt. "
         "To make them fit, choose \"Fit to media size\" (it shrinks the pages to the sheet), choose a larger "
         "sheet, or make the margins, gutters or scaling smaller."},
        {"margins larger than the sheet", letter, &wideMargins, "The margins are larger than the sheet."},
        {"creep pulling the pages past one another", long24, &bookletCreep,
         "A creep of -144.00 pt a sheet pulls the pages of a fold's outer sheets in by more than their width: the "
         "sheet would be -216.00 pt wide. Give a creep nearer 0."},
        {"no page readable", lost, &marked,
         "No page of the document could be read, so nothing was made (pages 1-4: their content is missing from the "
         "file)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingJob job;
        const std::string output = folder.file(std::string(c.name) + ".pdf");
        const ImposedFile imposed = Impose(c.source, *c.settings, output, job);
        // Each refusal ends as Failed, with no file written and no notes, only the message.
        EXPECT_EQ(imposed.result, run::Outcome::Failed);
        EXPECT_FALSE(imposed.written);
        EXPECT_EQ(imposed.message, c.message);
        EXPECT_EQ(job.notes, std::vector<std::string>{});
    }
}

TEST(ImpositionEngineTest, APageThatCannotBeReadIsLeftOutAndSaidSo)
{
    ScratchFolder folder;
    const std::string source = folder.file("damaged.pdf");
    // Index 1 is page 2, whose content is made unreadable.
    testsupport::writeBytes(source, testsupport::withUnreadablePageContents(PdfBuilder().labelPrefix("P").pages(4).bytes(), 1));
    host::ASCab settings;
    PutBookletSettings(settings);
    RecordingJob job;
    const std::string output = folder.file("booklet.pdf");
    const ImposedFile imposed = Impose(source, settings, output, job);
    ASSERT_EQ(imposed.result, run::Outcome::Done);
    EXPECT_EQ(job.notes,
              std::vector<std::string>{"Page 2 could not be read (its content is missing from the file) and was left out."});
    EXPECT_TRUE(testsupport::qpdfCheck(output));
    // Side 2 holds page 2 (left out) and page 3.
    const auto second = testsupport::pdfWordBoxes(output, 2);
    ASSERT_EQ(second.words.size(), 1u);
    EXPECT_EQ(second.words[0].text, "P3");
}

namespace {

// Where each placed page lies on a sheet: the box of the form every
// "a b c d e f cm /Name Do" of the sheet's content shows, through that
// matrix; the source pages' boxes are all `page`.
std::vector<SheetRect> PlacedPages(const host::CosObj& sheet, const SheetRect& page)
{
    // A page may have several content streams; they are joined so one regex search covers them
    // all.
    std::string text;
    for (const std::string& part : testsupport::contentTexts(sheet))
        text += part + "\n";
    // Six numbers, "cm", optional white space, then a named XObject drawn with Do. Each match is
    // one placed form.
    static const std::regex placed(R"(([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) cm\s*/\w+ Do)");
    std::vector<SheetRect> rects;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placed); it != std::sregex_iterator(); ++it) {
        double m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = std::stod((*it)[i + 1]);
        // The page box is scaled by a and d and moved by e and f into sheet coordinates.
        const double x1 = m[0] * page.left + m[4], x2 = m[0] * page.right + m[4];
        const double y1 = m[3] * page.bottom + m[5], y2 = m[3] * page.top + m[5];
        // min and max keep left under right and top above bottom even for a negative scale.
        // SheetRect fields are left, top, right, bottom, as {0, 792, 612, 0} shows.
        rects.push_back({std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)});
    }
    return rects;
}

} // namespace

TEST(ImpositionEngineTest, NoMarkEntersAPlacedPage)
{
    // Pages painted blue all over, imposed with every crop mark and narrow
    // gutters, rendered by poppler: each page's area must stay pure blue,
    // and the marks between the pages must still be there.
    ScratchFolder folder;
    testsupport::TextPdfPage blue;
    // Fills the whole letter page with pure blue (RGB 0 0 1), so any other colour inside a placed
    // page is ink from a mark.
    blue.content = "0 0 1 rg 0 0 612 792 re f\n";
    const std::string source = folder.file("blue.pdf");
    testsupport::writeBytes(source, testsupport::buildTextPdf(std::vector<testsupport::TextPdfPage>(8, blue)));
    struct Case {
        const char* name;
        int type;
        int order;
        int cropStyle;
    } cases[] = {
        {"2 x 2 n-up, single marks", kImpNUp, kOrderSequential, 0},
        {"2 x 2 n-up, double marks", kImpNUp, kOrderCutStacks, 1},
        {"2-up booklet", kImp2UpBooklet, kOrderSheetwise, 0},
        {"4-up booklet", kImp4UpBooklet, kOrderWorkAndTurn, 0},
    };
    // At 144 dpi each point is 2 pixels.
    const double dpi = 144, scale = dpi / 72;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::ASCab settings;
        settings.putInteger("kImposType", c.type);
        settings.putInteger("kPageOrder", c.order);
        settings.putInteger("kHorCopies", 2);
        settings.putInteger("kVertCopies", 2);
        settings.putBoolean("kAutoSizeMedia", true);
        settings.putDouble("kHorScaling", 100);
        settings.putDouble("kVertScaling", 100);
        for (const char* key : {"kMarginLeft", "kMarginRight", "kMarginTop", "kMarginBottom"})
            settings.putDouble(key, 54);
        settings.putDouble("kHorGutter", 18);
        settings.putDouble("kVertGutter", 18);
        for (const char* key : {"kAddCropMarks", "kDrawInnerMarks", "kAddRegMarks"})
            settings.putBoolean(key, true);
        settings.putInteger("kCropMarksType", c.cropStyle);
        RecordingJob job;
        const std::string output = folder.file("marked.pdf");
        ASSERT_EQ(Impose(source, settings, output, job).result, run::Outcome::Done);

        std::string said;
        const std::string prefix = folder.file("sheet");
        // pdftoppm renders only page 1 and writes it as prefix-1.ppm; its output is streamed on
        // failure.
        ASSERT_EQ(testsupport::runCommand("pdftoppm -r 144 -f 1 -l 1 " + testsupport::shellQuoted(output) + " " +
                                              testsupport::shellQuoted(prefix),
                                          said),
                  0)
            << said;
        const std::string ppm = host::readWholeFile(host::pathFromText(prefix + "-1.ppm"));
        int width = 0, height = 0, maxValue = 0, header = 0;
        // Reads the binary PPM header; %n gives the header's length. The +1 below skips the single
        // white space byte that ends the header.
        ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &header), 3);
        const auto* pixels = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
        // Three bytes per pixel, rows top to bottom.
        auto at = [&](int x, int y) { return pixels + 3 * (y * width + x); };

        host::PDDoc doc = host::openDocument(host::ASPathName(output));
        host::PDPage sheet = host::acquirePage(doc, 0);
        const double sheetHeight = host::fixedToDouble(host::pageBox(sheet, host::PageBox::Media).top);
        const std::vector<SheetRect> pages = PlacedPages(sheet.dict(), {0, 792, 612, 0});
        host::releasePage(sheet);
        host::closeDocument(doc);
        // A 2-up booklet places 2 pages on the sheet; the others place 4.
        ASSERT_EQ(pages.size(), c.type == kImp2UpBooklet ? 2u : 4u);

        // Marks each pixel inside a placed page, so the gutter scan below can skip page pixels.
        std::vector<bool> inPage(size_t(width) * height, false);
        int notBlue = 0;
        std::string firstMarked;
        for (const SheetRect& r : pages) {
            // y is flipped from PDF points to image rows.
            for (int y = int(std::lround((sheetHeight - r.top) * scale)); y < std::lround((sheetHeight - r.bottom) * scale); ++y)
                for (int x = int(std::lround(r.left * scale)); x < std::lround(r.right * scale); ++x) {
                    inPage[size_t(y) * width + x] = true;
                    const unsigned char* p = at(x, y);
                    // Near-pure blue passes. The first pixel that fails is kept, in points, for
                    // the failure message.
                    if (!(p[0] < 16 && p[1] < 16 && p[2] > 240) && notBlue++ == 0)
                        firstMarked = "(" + std::to_string(x / scale) + ", " + std::to_string(sheetHeight - y / scale) + ")";
                }
        }
        EXPECT_EQ(notBlue, 0) << "the first at " << firstMarked;
        // Marks between the pages: dark pixels in the gutters, off every page.
        const double gutterLeft = std::min(pages[0].right, pages[1].right);
        const double gutterRight = std::max(pages[0].left, pages[1].left);
        ASSERT_NEAR(gutterRight - gutterLeft, 18, 0.01);
        int marksInGutter = 0;
        for (int y = 0; y < height; ++y)
            for (int x = int(gutterLeft * scale); x < int(gutterRight * scale); ++x)
                if (!inPage[size_t(y) * width + x] && at(x, y)[0] < 200 && at(x, y)[2] < 200)
                    ++marksInGutter;
        EXPECT_GT(marksInGutter, 0);
    }
}

namespace {

// A PDF whose page tree lists its first page object twice:
// Kids [3 0 R 4 0 R 3 0 R], each page with direct resources.
std::string PdfListingAPageTwice()
{
    // Wraps the data as a stream object whose /Length is the data's byte count.
    auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Object n is the entry at index n - 1, as the references 2 0 R to 7 0 R assume. Object 3 is
    // listed twice in /Kids.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 7 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 7 0 R >> >> "
        "/Contents 6 0 R >>",
        stream("BT /F1 24 Tf 72 700 Td (Twice) Tj ET"),
        stream("BT /F1 24 Tf 72 700 Td (Once) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return testsupport::pdfFromObjects(objects);
}

} // namespace

TEST(ImpositionEngineTest, APageListedTwiceInThePageTreeIsImposedEachTime)
{
    ScratchFolder folder;
    const std::string source = folder.file("twice.pdf");
    testsupport::writeBytes(source, PdfListingAPageTwice());
    host::ASCab settings;
    // Three cells across, one for each entry of the page tree.
    PutNUpSettings(settings, 3);
    RecordingJob job;
    const std::string output = folder.file("imposed.pdf");
    ImposedFile imposed;
    // A page object met twice must not make the run throw.
    ASSERT_NO_THROW(imposed = Impose(source, settings, output, job));
    ASSERT_EQ(imposed.result, run::Outcome::Done);
    ASSERT_TRUE(imposed.written);
    std::string checked;
    EXPECT_EQ(testsupport::runCommand("qpdf --check " + testsupport::shellQuoted(output), checked), 0) << checked;
    const auto words = testsupport::pdfWordBoxes(output, 1);
    std::string text;
    for (const auto& word : words.words)
        text += (text.empty() ? "" : " ") + word.text;
    // The repeated page is drawn in both its places, in page-tree order.
    EXPECT_EQ(text, "Twice Once Twice");
}

// Damaged files are imposed as a recovering reader reads them: damage it
// reads past leaves the page whole, a page without content is an empty
// page; when no page can be read the run fails with why and makes nothing.
TEST(ImpositionEngineTest, DamagedPagesAreImposedAsARecoveringReaderReadsThem)
{
    ScratchFolder folder;
    host::ASCab settings;
    // One page per sheet, so each damaged file gives at most one imposed page.
    PutNUpSettings(settings, 1);
    struct Case {
        testsupport::DamagedFile file;
        std::string text;    // what the imposed page shows
        std::string failure; // or why nothing is made
    };
    std::vector<Case> cases;
    // Files the reader recovers: each must come through whole, showing "Recovered".
    for (const auto& file : testsupport::recoverablyDamagedPdfs("Recovered"))
        cases.push_back({file, "Recovered", ""});
    // Pages without content are imposed as empty pages, not left out.
    for (const auto& file : testsupport::contentlessPdfs())
        cases.push_back({file, "", ""});
    const auto lost = testsupport::unreadablyDamagedPdfs("Lost");
    // Compared as a prefix, since the message goes on past the part shown.
    cases.push_back({lost.at(0), "",
                     "No page of the document could be read, so nothing was made (page 1: its content could not be "
                     "decoded"});
    cases.push_back({lost.at(1), "",
                     "No page of the document could be read, so nothing was made (page 1: its content is missing "
                     "from the file)."});
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.fault);
        const std::string source = folder.file("damaged" + std::to_string(++number) + ".pdf");
        const std::string output = folder.file("imposed" + std::to_string(number) + ".pdf");
        testsupport::writeBytes(source, c.file.bytes);
        RecordingJob job;
        const ImposedFile imposed = Impose(source, settings, output, job);
        if (!c.failure.empty()) {
            EXPECT_EQ(imposed.result, run::Outcome::Failed);
            EXPECT_EQ(imposed.message.substr(0, c.failure.size()), c.failure) << imposed.message;
            EXPECT_FALSE(imposed.written);
            continue;
        }
        ASSERT_EQ(imposed.result, run::Outcome::Done) << imposed.message;
        // The streamed note is only evaluated when the check fails, that is when notes is not
        // empty.
        EXPECT_TRUE(job.notes.empty()) << job.notes.front();
        ASSERT_EQ(testsupport::pdfInfoPages(output), 1);
        EXPECT_TRUE(testsupport::qpdfCheck(output));
        const auto words = testsupport::pdfWordBoxes(output, 1);
        if (c.text.empty()) {
            EXPECT_TRUE(words.words.empty());
        } else {
            ASSERT_EQ(words.words.size(), 1u);
            EXPECT_EQ(words.words[0].text, c.text);
        }
    }
}

// A page placed partly beyond the sheet (a negative margin allows it) is
// cut off by the sheet's edge, and a page larger than the first, unscaled,
// by its cell's: the run says which pages.
TEST(ImpositionEngineTest, PagesTheSheetCutsOffAreNamed)
{
    ScratchFolder folder;
    const std::string source = folder.file("two.pdf");
    PdfBuilder().labelPrefix("P").pages(2).write(source);
    // Letter, then A4 (842 pt tall) and Legal (1008 pt tall).
    const std::string mixed = folder.file("mixed.pdf");
    PdfBuilder().page(612, 792).page(595, 842).page(612, 1008).write(mixed);
    // The advice ending each note about a negative margin.
    const std::string negative =
        " A negative margin places the pages beyond the sheet: give margins of 0 or more to show them whole.";
    struct Case {
        const char* name;
        double left, top, right, bottom;
        std::vector<std::string> notes;
        std::string source;
        // Off by default; only one case turns it on.
        bool scaleLargePages = false;
    } cases[] = {
        {"margins of 0", 0, 0, 0, 0, {}, source},
        {"a negative left margin", -36, 0, 0, 0,
         {"Page 1 reaches beyond the edge of the sheet, which cuts it off there." + negative}, source},
        {"a negative top margin", 0, -20, 0, 0,
         {"Pages 1, 2 reach beyond the edge of the sheet, which cuts them off there." + negative}, source},
        {"positive margins", 36, 36, 36, 36, {}, source},
        {"pages larger than the first", 0, 0, 0, 0,
         {"Pages 2, 3 are larger than the first page, whose size every cell has, which cuts them off at the cell's "
          "edge. Turn on \"Scale large pages\" (kScaleLargePages) to fit them into the cell."},
         mixed},
        {"pages larger than the first, scaled", 0, 0, 0, 0, {}, mixed, true},
        {"a larger page and a negative margin", -36, 0, 0, 0,
         {"Pages 1, 3 reach beyond the edge of the sheet, which cuts them off there." + negative,
          "Pages 2, 3 are larger than the first page, whose size every cell has, which cuts them off at the cell's "
          "edge. Turn on \"Scale large pages\" (kScaleLargePages) to fit them into the cell."},
         mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two pages side by side on a Ledger sheet, at their size.
        host::ASCab settings;
        settings.putInteger("kImposType", kImpNUp);
        settings.putInteger("kHorCopies", 2);
        settings.putInteger("kVertCopies", 1);
        // 1296 x 864 pt: two letter pages plus 72 pt to spare each way. Margins of 36 on every
        // side fill it exactly.
        settings.putDouble("kHorSheetSize", 1224 + 72);
        settings.putDouble("kVertSheetSize", 792 + 72);
        settings.putInteger("kOrientation", kOrientAuto);
        settings.putDouble("kHorScaling", 100);
        settings.putDouble("kVertScaling", 100);
        // A negative left margin moves only the left cell past the edge. A negative top margin
        // moves both cells.
        settings.putDouble("kMarginLeft", c.left);
        settings.putDouble("kMarginTop", c.top);
        settings.putDouble("kMarginRight", c.right);
        settings.putDouble("kMarginBottom", c.bottom);
        settings.putBoolean("kScaleLargePages", c.scaleLargePages);
        RecordingJob job;
        const ImposedFile imposed = Impose(c.source, settings, folder.file("sheet.pdf"), job);
        ASSERT_EQ(imposed.result, run::Outcome::Done) << imposed.message;
        // Notes list page numbers. On the mixed file's second sheet page 3 is again on the left,
        // so it is cut off by both the edge and its cell.
        EXPECT_EQ(job.notes, c.notes);
    }
}

// A page whose content inflates beyond the run's bound is left out and
// named too large, after no more than the bound was decoded; when it is the
// only page the run fails saying so.
TEST(ImpositionEngineTest, APageWhoseContentInflatesBeyondTheBoundIsNamedTooLarge)
{
    ScratchFolder folder;
    // Page 2 draws 3 MB of spaces before its label.
    const std::string large = folder.file("large.pdf");
    {
        host::PDDoc doc = host::openDocumentFromMemory(PdfBuilder().labelPrefix("P").pages(3).bytes(), "large");
        host::PDPage page = host::acquirePage(doc, 1);
        const host::CosObj contents = host::cosDictGet(page.dict(), "Contents");
        const host::CosDoc cos = host::cosDocOf(doc);
        host::cosDictPut(page.dict(), "Contents",
                         host::cosNewStream(cos, std::string(3 << 20, ' ') + host::cosStreamData(contents, host::CosStreamMode::Decoded),
                                            host::cosNewDict(cos, false)));
        host::releasePage(page);
        host::saveDocument(doc, host::ASPathName(large), host::saveflags::Full);
        host::closeDocument(doc);
    }
    host::ASCab settings;
    PutNUpSettings(settings, 1);
    host::PDDoc source = host::openDocument(host::ASPathName(large));
    RecordingJob job;
    ImpositionOptions options{&settings, source};
    // A bound of 2 << 20, named "2 MB" in the note, so page 2 is left out while pages 1 and 3 are
    // imposed.
    options.mostPageContentBytes = 2 << 20;
    ImpositionOutcome outcome = imposition::RunImposition(options, job);
    EXPECT_EQ(outcome.result.outcome, run::Outcome::Done);
    EXPECT_EQ(job.notes, std::vector<std::string>{
                             "Page 2 could not be read (its content inflates to more than 2 MB) and was left out."});
    // With room for it, the page is imposed.
    RecordingJob roomy;
    // The same options with a bound of 4 << 20, larger than page 2's content, so every page is
    // imposed.
    options.mostPageContentBytes = 4 << 20;
    ImpositionOutcome whole = imposition::RunImposition(options, roomy);
    EXPECT_EQ(whole.result.outcome, run::Outcome::Done);
    EXPECT_TRUE(roomy.notes.empty());
    host::closeDocument(source);
}
