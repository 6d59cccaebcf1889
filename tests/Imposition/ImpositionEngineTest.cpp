// Imposing real PDFs and reading the results back with poppler and qpdf:
// booklet order and orientation, blank pages, large pages, one form per
// source page, crop marks outside the trim box, reordered double-sided
// runs, cancel, bad input; the source file is never changed.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cmath>

#include "Imposition/Engine/UImposition.h"
#include "ImpositionTestSupport.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "host/pd.h"
#include "host/render.h"

using testsupport::PdfBuilder;
using testsupport::ScratchFolder;

namespace {

const testsupport::WordBox* FindWord(const testsupport::PageWords& words, const std::string& text)
{
    for (const auto& word : words.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace

TEST(ImpositionEngineTest, ASixteenPageBookletPrintsItsPagesInPrintersOrder)
{
    ScratchFolder folder;
    const std::string source = folder.file("sixteen.pdf");
    PdfBuilder().labelPrefix("P").pages(16).write(source);
    const std::string before = FileBytes(source);
    host::ASCab settings;
    PutBookletSettings(settings);
    RecordingJob job;
    const ImposedFile imposed = Impose(source, settings, folder.file("booklet.pdf"), job);
    ASSERT_EQ(imposed.result, kImpDone);
    ASSERT_TRUE(imposed.written);
    EXPECT_TRUE(job.questions.empty());
    EXPECT_EQ(FileBytes(source), before);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("booklet.pdf")));

    // 4 sheets, 8 sides: left half, right half.
    const std::pair<int, int> sides[] = {{16, 1}, {2, 15}, {14, 3}, {4, 13}, {12, 5}, {6, 11}, {10, 7}, {8, 9}};
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    for (int side = 0; side < 8; ++side) {
        SCOPED_TRACE("side " + std::to_string(side + 1));
        const auto words = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), side + 1);
        EXPECT_DOUBLE_EQ(words.width, 1224);
        EXPECT_DOUBLE_EQ(words.height, 792);
        const auto* left = FindWord(words, "P" + std::to_string(sides[side].first));
        const auto* right = FindWord(words, "P" + std::to_string(sides[side].second));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Each label stands upright where the source has it: 72 pt in from
        // its page's left edge, near the top.
        EXPECT_NEAR(left->xMin, 72, 2);
        EXPECT_NEAR(right->xMin, 612 + 72, 2);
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

    RecordingJob declines;
    declines.answer = false;
    const ImposedFile declined = Impose(source, settings, folder.file("declined.pdf"), declines);
    EXPECT_EQ(declined.result, kImpDeclined);
    EXPECT_FALSE(declined.written);
    ASSERT_EQ(declines.questions.size(), 1u);
    EXPECT_EQ(declines.questions[0],
              "This document requires 2 page(s) added in order to perform this imposition. Would you like Tolvek "
              "PDF Orvindale to insert blank pages at the end of the document?");

    RecordingJob agrees;
    const ImposedFile imposed = Impose(source, settings, folder.file("booklet.pdf"), agrees);
    ASSERT_EQ(imposed.result, kImpDone);
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    // Pages 15 and 16 are the blanks: side 1 shows only P1 on its right,
    // side 2 only P2 on its left.
    const auto first = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 1);
    ASSERT_EQ(first.words.size(), 1u);
    EXPECT_EQ(first.words[0].text, "P1");
    const auto second = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 2);
    ASSERT_EQ(second.words.size(), 1u);
    EXPECT_EQ(second.words[0].text, "P2");
    EXPECT_LT(second.words[0].xMin, 612);

    // Asked beforehand: no question.
    settings.putBoolean("kAddMissingPages", true);
    RecordingJob silent;
    EXPECT_EQ(Impose(source, settings, folder.file("silent.pdf"), silent).result, kImpDone);
    EXPECT_TRUE(silent.questions.empty());
}

TEST(ImpositionEngineTest, LargePagesAreScaledIntoTheFirstPagesBoxWhenAsked)
{
    ScratchFolder folder;
    const std::string source = folder.file("mixed.pdf");
    PdfBuilder().labelPrefix("P").page(612, 792).page(1224, 1584).write(source);
    host::ASCab settings;
    settings.putInteger("kImposType", kImpNUp);
    settings.putInteger("kHorCopies", 2);
    settings.putInteger("kVertCopies", 1);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    settings.putBoolean("kScaleLargePages", true);
    RecordingJob job;
    ASSERT_EQ(Impose(source, settings, folder.file("two-up.pdf"), job).result, kImpDone);
    const auto words = testsupport::pdfWordBoxes(folder.file("two-up.pdf"), 1);
    EXPECT_DOUBLE_EQ(words.width, 1224);
    const auto* first = FindWord(words, "P1");
    const auto* second = FindWord(words, "P2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The double-size page is drawn at half size in the second cell: its
    // label 36 pt in from the cell's left edge, half as tall as the first.
    EXPECT_NEAR(second->xMin, 612 + 36, 2);
    EXPECT_NEAR(second->yMax - second->yMin, (first->yMax - first->yMin) / 2, 1);
    EXPECT_NEAR(second->yMax, first->yMax / 2, 2);
}

TEST(ImpositionEngineTest, StepAndRepeatSharesOneFormAcrossTheSheet)
{
    ScratchFolder folder;
    const std::string source = folder.file("one.pdf");
    PdfBuilder().labelPrefix("P").page(200, 100).write(source);
    host::ASCab settings;
    settings.putInteger("kImposType", kImpStepAndRepeat);
    settings.putInteger("kHorCopies", 3);
    settings.putInteger("kVertCopies", 3);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    RecordingJob job;
    ASSERT_EQ(Impose(source, settings, folder.file("repeat.pdf"), job).result, kImpDone);
    EXPECT_EQ(StoredForms(folder.file("repeat.pdf")), 1);
    const auto words = testsupport::pdfWordBoxes(folder.file("repeat.pdf"), 1);
    EXPECT_DOUBLE_EQ(words.width, 600);
    EXPECT_DOUBLE_EQ(words.height, 300);
    EXPECT_EQ(words.words.size(), 9u);
}

TEST(ImpositionEngineTest, CropMarksLieOutsideTheTrimBox)
{
    ScratchFolder folder;
    const std::string source = folder.file("four.pdf");
    PdfBuilder().labelPrefix("P").pages(4).write(source);
    host::ASCab settings;
    PutBookletSettings(settings);
    for (const char* key : {"kMarginLeft", "kMarginRight", "kMarginTop", "kMarginBottom"})
        settings.putDouble(key, 54);
    settings.putBoolean("kAddCropMarks", true);
    RecordingJob job;
    const std::string output = folder.file("marked.pdf");
    ASSERT_EQ(Impose(source, settings, output, job).result, kImpDone);

    host::PDDoc doc = host::openDocument(host::ASPathName(output));
    host::PDPage page = host::acquirePage(doc, 0);
    const host::ASFixedRect trim = host::pageBox(page, host::PageBox::Trim);
    const host::ASFixedRect media = host::pageBox(page, host::PageBox::Media);
    host::releasePage(page);
    host::closeDocument(doc);
    const double left = host::fixedToDouble(trim.left);
    const double top = host::fixedToDouble(trim.top);
    const double right = host::fixedToDouble(trim.right);
    const double bottom = host::fixedToDouble(trim.bottom);
    EXPECT_NEAR(left, 54, 0.01);
    EXPECT_NEAR(right, 54 + 2 * 612, 0.01);
    EXPECT_NEAR(top, 54 + 792, 0.01);
    EXPECT_NEAR(bottom, 54, 0.01);
    const double sheetHeight = host::fixedToDouble(media.top);

    const double zoom = 4;
    const QImage image = host::renderPage(QByteArray::fromStdString(FileBytes(output)), 0, zoom);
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
        EXPECT_TRUE(inked(c.x + 20 * c.dx, c.y));
        EXPECT_TRUE(inked(c.x, c.y + 20 * c.dy));
        EXPECT_FALSE(inked(c.x + 5 * c.dx, c.y));
        EXPECT_FALSE(inked(c.x, c.y + 5 * c.dy));
        EXPECT_FALSE(inked(c.x + 40 * c.dx, c.y));
    }
    // The marks are drawn in the registration colour.
    std::string json;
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
    settings.putInteger("kImposType", kImpNUp);
    settings.putInteger("kHorCopies", 2);
    settings.putInteger("kVertCopies", 1);
    settings.putBoolean("kDoubleSided", true);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    settings.putBoolean("kFlipBacks", true);
    settings.putInteger("kDoubleSideOrder", kSidesFrontsThenBacks);
    RecordingJob job;
    const std::string output = folder.file("sides.pdf");
    ASSERT_EQ(Impose(source, settings, output, job).result, kImpDone);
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
        EXPECT_EQ(host::pageRotation(page), i < 3 ? 0 : 180) << i;
        host::releasePage(page);
        // A turned back shows its labels in reverse order when read.
        if (i >= 3) {
            const std::string first = expected[i];
            const auto space = first.find(' ');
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
    settings.putInteger("kImposType", kImpNUp);
    settings.putInteger("kHorCopies", 1);
    settings.putInteger("kVertCopies", 1);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    RecordingJob job;
    job.cancelAtPoll = 3;
    const ImposedFile imposed = Impose(source, settings, folder.file("partial.pdf"), job);
    EXPECT_EQ(imposed.result, kImpCancelled);
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("partial.pdf")), 3);
    EXPECT_EQ(job.duration, 10);
    EXPECT_TRUE(job.ended);
}

TEST(ImpositionEngineTest, BadInputIsRefusedAndNothingIsMade)
{
    ScratchFolder folder;
    const std::string empty = folder.file("empty.pdf");
    {
        host::PDDoc doc = host::createDocument();
        host::saveDocument(doc, host::ASPathName(empty), host::saveflags::Full);
        host::closeDocument(doc);
    }
    const std::string locked = folder.file("locked.pdf");
    PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(locked);
    const std::string letter = folder.file("letter.pdf");
    PdfBuilder().pages(9).write(letter);

    host::ASCab booklet;
    PutBookletSettings(booklet);
    host::ASCab tooBig;
    tooBig.putInteger("kImposType", kImpNUp);
    tooBig.putInteger("kHorCopies", 3);
    tooBig.putInteger("kVertCopies", 3);
    tooBig.putInteger("kOrientation", kOrientPortrait);
    tooBig.putDouble("kHorSheetSize", 612);
    tooBig.putDouble("kVertSheetSize", 792);
    tooBig.putDouble("kHorScaling", 100);
    tooBig.putDouble("kVertScaling", 100);
    host::ASCab wideMargins;
    wideMargins.copyFrom(tooBig);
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
         "The pages do not fit on the sheet: the layout needs 1836.00 x 2376.00 pt, the sheet is 612.00 x 792.00 pt."},
        {"margins larger than the sheet", letter, &wideMargins, "The margins are larger than the sheet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingJob job;
        const std::string output = folder.file(std::string(c.name) + ".pdf");
        const ImposedFile imposed = Impose(c.source, *c.settings, output, job);
        EXPECT_EQ(imposed.result, kImpFailed);
        EXPECT_FALSE(imposed.written);
        EXPECT_EQ(job.failures, std::vector<std::string>{c.message});
    }
}
