// Stamps drawn into real documents and read back independently: text with
// page numbers where it was placed on upright and turned pages, page
// ranges, a PDF page shared by every stamped page, an image with
// transparency, refused sources, and undo.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "HostileTexts.h"
#include "MemoryAskedFor.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "StampFixture.h"
#include "Stamper/Engine/CStamp.h"
#include "UndoableDocument.h"
#include "host/cos.h"
#include "host/render.h"

using namespace stamptest;

namespace {

// Returns the first word whose text matches exactly, or nullptr; the pointer is into words and is
// valid only as long as words lives.
const testsupport::WordBox* Find(const testsupport::PageWords& words, const std::string& text)
{
    for (const auto& word : words.words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace

// Four pages: upright portrait, portrait turned 90 degrees, a wider-than-tall page, and portrait
// turned 270 degrees. On every one the stamp's first word must sit near 72 points from the
// displayed left and 100 from the displayed top, with the page's own number and the total 4.
TEST_F(StampEngine, PageNumbersLandAtTheirPlaceOnUprightAndTurnedPages)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().page(612, 792).page(612, 792, 90).page(842, 595).page(612, 792, 270).write(in);
    const std::string out = folder.file("out.pdf");
    // A profile without stamps must also succeed on the same input.
    ASSERT_TRUE(StampFile(*Profile({}), in, folder.file("empty.pdf")));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("Stamped $PageNo[1] of $TotalPages", 72, 100));
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out));
    for (int page = 1; page <= 4; ++page) {
        const auto words = testsupport::pdfWordBoxes(out, page);
        const auto* stamped = Find(words, "Stamped");
        ASSERT_NE(stamped, nullptr) << "page " << page;
        // On page 4 the page number and the total are the same word.
        EXPECT_TRUE(HasWord(words, std::to_string(page))) << page;
        EXPECT_TRUE(HasWord(words, "of") && HasWord(words, "4")) << page;
        // 72 points from the displayed left edge, 100 below the displayed top.
        EXPECT_NEAR(stamped->xMin, 72, 3) << page;
        EXPECT_NEAR(stamped->yMin, 100, 4) << page;
    }
}

// Each case sets the page-choosing fields of a text stamp and checks on a ten-page document which
// pages show MARK, whether ApplyStamp and CanContinue report success, and how a refusal's message
// begins. Every third page from 2 gives 2, 5, 8 (the next would be 11); "9-7,1" gives pages 1 and
// 7 to 9; an unknown mode stamps all pages; an unknown preset, a start of 12 and a step of 0 are
// refused without stamping.
TEST_F(StampEngine, PageRangesChooseThePages)
{
    const std::string in = folder.file("ten.pdf");
    testsupport::PdfBuilder().pages(10).write(in);
    struct Case {
        const char* name;
        int32_t mode;
        int32_t preset;
        const char* text;
        int32_t from;
        int32_t step;
        std::vector<int> pages; // 1-based; empty: refused
        const char* error;
    } cases[] = {
        {"every third from 2", kPagesEvery, 0, "", 2, 3, {2, 5, 8}, nullptr},
        {"high to low", kPagesByText, 0, "9-7,1", 1, 1, {1, 7, 8, 9}, nullptr},
        {"even", kPagesPreset, kEvenPages, "", 1, 1, {2, 4, 6, 8, 10}, nullptr},
        {"last", kPagesPreset, kLastPage, "", 1, 1, {10}, nullptr},
        {"unknown mode", 3, 0, "", 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, nullptr},
        {"unknown preset", kPagesPreset, 7, "", 1, 1, {},
         "The stamp \"Text\" cannot be used: kStampOnC is 7: the pages to stamp are 0 (all), 1 (even)"},
        {"start past the end", kPagesEvery, 0, "", 12, 1, {},
         "Cannot set the selected page range: The start page 12 is greater than the number of pages in the document."},
        {"step 0", kPagesEvery, 0, "", 1, 0, {}, "The stamp \"Text\" cannot be used: kEveryPageE is 0: the step is at least 1"},
    };
    for (const Case& c : cases) {
        auto cab = TextStamp("MARK");
        cab->putInteger(kPages, c.mode);
        cab->putInteger(kStampOn, c.preset);
        cab->putText(kPagesText, host::ASText::fromUtf8(c.text));
        cab->putInteger(kFromPage, c.from);
        cab->putInteger(kEveryPage, c.step);
        // Each case starts from the unstamped input.
        host::PDDoc doc = host::openDocument(host::ASPathName(in));
        // The run is started on the document before the stamp is made and attached to it.
        StampRun run = StampRun::FromPrefs();
        run.StartDocument(doc);
        auto stamp = CStamp::Make(cab.get(), false);
        stamp->SetRun(&run);
        const bool result = stamp->ApplyStamp(doc, false);
        const std::string out = folder.file("range.pdf");
        // The copy is saved even for refused cases, so they are checked to have drawn nothing.
        host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        host::closeDocument(doc);
        std::vector<int> stamped;
        // Pages are collected in ascending order, so the order inside the range text does not show
        // here.
        for (int page = 1; page <= 10; ++page)
            if (HasWord(testsupport::pdfWordBoxes(out, page), "MARK"))
                stamped.push_back(page);
        EXPECT_EQ(stamped, c.pages) << c.name;
        EXPECT_EQ(result, c.error == nullptr) << c.name;
        EXPECT_EQ(stamp->CanContinue(), c.error == nullptr) << c.name;
        // rfind from position 0 matches only at the start, so this is a prefix test of the error.
        if (c.error)
            EXPECT_EQ(stamp->GetError().rfind(c.error, 0), 0u) << c.name << ": " << stamp->GetError();
    }
}

// A one-page source of 200 by 100 points stamped onto 200 pages must appear on the first, middle
// and last page, add at most the source's size plus 500 bytes a page, and be stored as a single
// form XObject and a single graphics state shared by all pages.
TEST_F(StampEngine, APdfPageStampAddsOneFormForAllItsPages)
{
    const std::string source = folder.file("source.pdf");
    testsupport::PdfBuilder().labelPrefix("Seal").page(200, 100).write(source);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(200).write(in);
    const std::string plain = folder.file("plain.pdf");
    // The input written through an empty profile is the baseline, so the growth below counts only
    // the stamp.
    ASSERT_TRUE(StampFile(*Profile({}), in, plain));
    const std::string out = folder.file("out.pdf");
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(SourceStamp(kPdfStamp, source));
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
    for (int page : {1, 100, 200})
        EXPECT_TRUE(HasWord(testsupport::pdfWordBoxes(out, page), "Seal1")) << page;
    // The stamp's content and resources once, then a few hundred bytes a page.
    const auto grown = std::filesystem::file_size(out) - std::filesystem::file_size(plain);
    // For 200 pages the allowance is the source's size plus 100000 bytes.
    EXPECT_LT(grown, std::filesystem::file_size(source) + 200 * 500) << grown;
    // One form XObject serves all 200 pages.
    std::string json;
    // qpdf lists every object as JSON; counting the form subtype entries counts form XObjects.
    ASSERT_EQ(testsupport::runCommand("qpdf --json=1 --json-key=objects " + testsupport::shellQuoted(out), json), 0);
    size_t forms = 0;
    for (size_t at = json.find("\"/Subtype\": \"/Form\""); at != std::string::npos;
         at = json.find("\"/Subtype\": \"/Form\"", at + 1))
        ++forms;
    EXPECT_EQ(forms, 1u) << json.substr(json.find("\"/Subtype\": \"/Form\"") - 400, 1200);
    // Nothing that is the same on every page is made again for each: one
    // graphics state, one pair of streams bracketing the pages' own content.
    size_t states = 0;
    for (size_t at = json.find("\"/Type\": \"/ExtGState\""); at != std::string::npos;
         at = json.find("\"/Type\": \"/ExtGState\"", at + 1))
        ++states;
    EXPECT_EQ(states, 1u);
    host::PDDoc stamped = host::openDocument(host::ASPathName(out));
    // Reads a page's Contents entry, releasing the page before the entry is returned.
    auto contents = [&](int index) {
        host::PDPage page = host::acquirePage(stamped, index);
        const host::CosObj array = host::cosDictGet(page.dict(), "Contents");
        host::releasePage(page);
        return array;
    };
    const host::CosObj first = contents(0);
    const host::CosObj last = contents(199);
    ASSERT_EQ(host::cosType(first), host::CosType::Array);
    ASSERT_EQ(host::cosType(last), host::CosType::Array);
    // The first and next-to-last content streams are the same objects on page 1 and page 200; only
    // the last entry differs between them.
    EXPECT_EQ(host::cosArrayGet(first, 0), host::cosArrayGet(last, 0));
    EXPECT_EQ(host::cosArrayGet(first, host::cosArrayLength(first) - 2),
              host::cosArrayGet(last, host::cosArrayLength(last) - 2));
    EXPECT_NE(host::cosArrayGet(first, host::cosArrayLength(first) - 1),
              host::cosArrayGet(last, host::cosArrayLength(last) - 1));
    host::closeDocument(stamped);
    std::string report;
    // qpdf's check of the whole output file must pass.
    EXPECT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
}

TEST_F(StampEngine, PagesSharingTheirResourcesAreStampedPastTenThousand)
{
    // Every page draws with its parent's resources: a stamp's names must
    // not pile up there (ten thousand names of a prefix are all there are).
    const std::string source = folder.file("source.pdf");
    testsupport::PdfBuilder().labelPrefix("Seal").page(200, 100).write(source);
    const std::string in = folder.file("shared.pdf");
    // 10050 pages take the stamp past ten thousand uses of the shared resources.
    testsupport::PdfBuilder().inheritedResources().pages(10050).write(in);
    const std::string out = folder.file("out.pdf");
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(SourceStamp(kPdfStamp, source));
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
    // The first and last page must show the stamp and still show their own text.
    for (int page : {1, 10050}) {
        const auto words = testsupport::pdfWordBoxes(out, page);
        EXPECT_TRUE(HasWord(words, "Seal1")) << page;
        EXPECT_TRUE(HasWord(words, "Page" + std::to_string(page))) << page;
    }
}

TEST_F(StampEngine, AnImageWithTransparencyShowsThePageThroughIt)
{
    // Left half opaque red, right half fully transparent; 72 dots per inch.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(0, 0, 20, 40, QColor(255, 0, 0));
    // 2835 dots per metre is 2835 × 0.0254 ≈ 72 per inch, so each pixel is one point and the image
    // measures 40 by 40 points.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    const std::string png = folder.file("seal.png");
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    // A blue JPEG with no transparency is stamped beside the PNG.
    QImage jpeg(40, 40, QImage::Format_RGB32);
    jpeg.fill(QColor(0, 0, 255));
    const std::string jpg = folder.file("blue.jpg");
    ASSERT_TRUE(jpeg.save(QString::fromStdString(jpg), "JPEG", 95));

    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    const std::string out = folder.file("out.pdf");
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    // The PNG is placed at 100, 100 and the JPEG at 300, 100.
    stamps.push_back(SourceStamp(kImageStamp, png, 100, 100));
    stamps.push_back(SourceStamp(kImageStamp, jpg, 300, 100));
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();

    QFile file(QString::fromStdString(out));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rendered at scale 1.0, a pixel is a point: x 110 lies in the red half (100 to 120), x 130 in
    // the transparent half (120 to 140), where the white page must show, and x 320 inside the blue
    // image.
    const QImage page = host::renderPage(file.readAll(), 0, 1.0);
    ASSERT_FALSE(page.isNull());
    // Colours count as alike when every channel differs by less than 30, allowing for JPEG loss
    // and edge blending.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 &&
               std::abs(a.blue() - b.blue()) < 30;
    };
    EXPECT_TRUE(near(page.pixelColor(110, 120), QColor(255, 0, 0))) << page.pixelColor(110, 120).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(130, 120), QColor(255, 255, 255)))
        << page.pixelColor(130, 120).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(320, 120), QColor(0, 0, 255))) << page.pixelColor(320, 120).name().toStdString();
}

// Sources that cannot serve a PDF stamp: missing, not modifiable, needing a user password, empty,
// not PDF, damaged, a source page out of range, and a drawing file. For each, ApplyStamp fails,
// the stamp cannot continue, its error begins as given, page 1 of the target and its undo records
// stay untouched, and the log holds the message.
TEST_F(StampEngine, RefusedSourcesStopTheStampAndChangeNothing)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    const std::string three = folder.file("three.pdf");
    testsupport::PdfBuilder().pages(3).write(three);
    const std::string locked = folder.file("locked.pdf");
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(locked);
    const std::string secret = folder.file("secret.pdf");
    // Needs the user password to open, unlike the locked file above.
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(secret);
    const std::string drawing = folder.file("plan.dwg");
    QFile dwg(QString::fromStdString(drawing));
    ASSERT_TRUE(dwg.open(QIODevice::WriteOnly));
    dwg.write("AC1032 not a pdf");
    dwg.close();
    const std::string empty = folder.file("empty.pdf");
    const std::string garbage = folder.file("garbage.pdf");
    // One file of zero bytes and one of plain text; each QFile closes when its loop turn ends.
    for (const auto& [path, bytes] : {std::pair{empty, QByteArray()}, std::pair{garbage, QByteArray("no pdf at all")}}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const std::string noXref = folder.file("noxref.pdf");
    testsupport::PdfBuilder().pages(1).damaged().write(noXref);

    struct Case {
        std::string path;
        int page;
        std::string error;
    } cases[] = {
        {folder.file("missing.pdf"), 1, "Source file " + folder.file("missing.pdf") + " does not exist"},
        {locked, 1, "Document cannot be modified. Please review security settings"},
        {secret, 1, "Cannot open document " + secret + ": it is encrypted and opens only with a password"},
        // Files that are no PDF one can open are named for what they are.
        {empty, 1, "Cannot open document " + empty + ": the file is empty"},
        {garbage, 1,
         "Cannot open document " + garbage + ": it is no PDF document (it does not begin as one), nor an image or an "
                                             "Office document"},
        {noXref, 1, "Cannot open document " + noXref + ": it is damaged ("},
        {three, 5, "PDF is referencing a page that does not exist"},
        {three, 0, "PDF is referencing a page that does not exist"},
        {drawing, 1, "Cannot open document " + drawing + ": this system cannot convert AutoCAD drawings to PDF"},
    };
    for (const Case& c : cases) {
        auto cab = SourceStamp(kPdfStamp, c.path);
        // kSourcePage chooses the source page; 5, past the end of the three-page source, and 0 get
        // the same refusal.
        cab->putInteger(kSourcePage, c.page);
        // Each case gets a fresh two-page document with undo recording and a snapshot of its first
        // page.
        testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).bytes());
        const auto before = shown.Snapshot(1);
        StampRun run = StampRun::FromPrefs();
        run.StartDocument(shown.Doc());
        auto stamp = CStamp::Make(cab.get(), false);
        stamp->SetRun(&run);
        EXPECT_FALSE(stamp->ApplyStamp(shown.Doc(), true));
        EXPECT_FALSE(stamp->CanContinue());
        // The damaged case is compared only up to its opening parenthesis, since the host's detail
        // follows.
        EXPECT_EQ(stamp->GetError().substr(0, c.error.size()), c.error);
        EXPECT_EQ(shown.Snapshot(1), before);
        EXPECT_EQ(shown.Records(), 0);
        EXPECT_NE(LogText().find(c.error), std::string::npos) << c.error;
    }
}

// A text, a PDF page and a text with a border drawn behind the page content are applied with undo
// recording; undoing everything must bring all four pages, the turned one included, back to their
// rendering before stamping.
TEST_F(StampEngine, UndoLeavesPagesThatRenderAsBefore)
{
    const std::string source = folder.file("source.pdf");
    testsupport::PdfBuilder().labelPrefix("Seal").page(200, 100).write(source);
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(3).page(612, 792, 90).bytes());
    std::vector<QImage> before;
    for (int page = 0; page < 4; ++page)
        before.push_back(host::renderPage(shown.Doc(), page, 0.5));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("Page $PageNo[1]"));
    stamps.push_back(SourceStamp(kPdfStamp, source, 100, 300));
    auto link = TextStamp("Behind", 10, 10);
    // Drawn behind the page content, with border color and weight set.
    link->putBoolean(kOverlay, false);
    link->putInteger(kColor, 0xFF);
    link->putDouble(kWeight, 1.0);
    stamps.push_back(std::move(link));
    const auto profile = Profile(std::move(stamps));
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(shown.Doc());
    // The profile is applied directly through ProfileRun under the name "Undo", on a run started
    // for this document.
    ASSERT_TRUE(ProfileRun::Apply(*profile, "Undo", shown.Doc(), true, run));
    EXPECT_GT(shown.Records(), 0);
    // Page 1 must have changed, so the comparison after undoing is not met trivially.
    EXPECT_NE(host::renderPage(shown.Doc(), 0, 0.5), before[0]);
    EXPECT_EQ(shown.UndoAll(), 0);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(host::renderPage(shown.Doc(), page, 0.5), before[page]) << page;
}

// A stamp of unknown kind 7 is skipped while the run still succeeds, and the log shows the profile
// name, the file, a rule of 74 dashes and "Processed OK"; a missing source then stops its profile,
// keeping the stamps before it and dropping those after, and the log ends in "Processed Error".
TEST_F(StampEngine, TheLogHoldsTheRunsRecordAndSkipsUnknownKinds)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("ONE"));
    auto unknown = TextStamp("SKIPPED");
    unknown->putInteger(kStampType, 7);
    stamps.push_back(std::move(unknown));
    // Made now but held back for the failing profile below.
    auto missing = SourceStamp(kPdfStamp, folder.file("none.pdf"));
    stamps.push_back(TextStamp("TWO", 72, 200));
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out));
    const auto words = testsupport::pdfWordBoxes(out, 2);
    EXPECT_TRUE(HasWord(words, "ONE") && HasWord(words, "TWO"));
    EXPECT_FALSE(HasWord(words, "SKIPPED"));
    const std::string text = LogText();
    EXPECT_NE(text.find("Processing Profile: Test\nProcessing File: " + in + "\n" + std::string(74, '-')),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\nProcessed OK\n" + std::string(74, '-') + "\n"), std::string::npos);

    // A source that is missing stops the profile: the stamps after it are
    // left out and the run ends in error.
    std::vector<std::unique_ptr<host::ASCab>> failing;
    failing.push_back(TextStamp("FIRST"));
    failing.push_back(std::move(missing));
    failing.push_back(TextStamp("LATER", 72, 200));
    // The same output path is written again; page 1 must show FIRST, stamped before the missing
    // source, but not LATER.
    ASSERT_FALSE(StampFile(*Profile(std::move(failing)), in, out));
    const auto after = testsupport::pdfWordBoxes(out, 1);
    EXPECT_TRUE(HasWord(after, "FIRST"));
    EXPECT_FALSE(HasWord(after, "LATER"));
    EXPECT_NE(LogText().find("does not exist\n\nProcessed Error"), std::string::npos);
}

// A stamp of many different characters that no font has: gathering them
// over the stamped pages grows in step with the text (copying what was
// gathered at every character would ask for sixteen times the memory for
// four times the text, and a search through the characters met at every
// character would run for minutes), and the log names the first ones and
// counts the rest on one short line.
TEST_F(StampEngine, ManyCharactersNoFontHasAreGatheredInStepAndNamedOnAShortLine)
{
    // The three runs below use 400000 / 64 = 6250, 100000 and 400000 characters.
    constexpr size_t kLargest = 400000;
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    // Each call builds a one-stamp profile of that many characters, deletes the log so LogText
    // holds only this run, and measures the stamping with WorkOf.
    const auto stampWith = [&](size_t characters) {
        const auto profile = Profile([&] {
            std::vector<std::unique_ptr<host::ASCab>> stamps;
            stamps.push_back(TextStamp(testsupport::FontlessText(characters)));
            return stamps;
        }());
        QFile::remove(log->Path());
        return testsupport::WorkOf([&] { EXPECT_TRUE(StampFile(*profile, in, folder.file("out.pdf"))); });
    };
    stampWith(kLargest / 64); // fonts found and opened
    const auto quarter = stampWith(kLargest / 4);
    const auto whole = stampWith(kLargest);
    // Four times the text must ask for less than five times the memory: growing in step gives
    // about four times, copying at every character sixteen.
    EXPECT_LT(whole.bytesAskedFor, 5 * quarter.bytesAskedFor)
        << kLargest / 4 << " characters asked for " << quarter.bytesAskedFor << " bytes, " << kLargest << " "
        << whole.bytesAskedFor;
    // Only a run that never ends: about a second at rest, several beside a
    // heavy load. Growth is judged by the count above, never by this.
    EXPECT_LT(whole.processorSeconds, 240.0);
    const std::string text = LogText();
    // The line starts with the pages and the first character; 400000 − 399980 = 20 is how many
    // characters it names before counting the rest.
    const size_t named = text.find("pages 1-2: no installed font has U+40000 '");
    ASSERT_NE(named, std::string::npos) << text.substr(0, 2000);
    const size_t lineEnd = text.find('\n', named);
    // Cuts the line at its newline or, if there is none, at the end of the log.
    const std::string line = text.substr(named, lineEnd == std::string::npos ? std::string::npos : lineEnd - named);
    EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
    EXPECT_NE(line.find(" and 399980 more; drawn as the missing-glyph box"), std::string::npos) << line.substr(0, 400);
}

// A wrapped stamp of Thai, which writes no blanks between its words, ends
// its lines between words, never inside one; Chinese lines may end between
// any two ideographs but never before the punctuation that closes a clause;
// and no line runs past the page's edge.
TEST_F(StampEngine, WrappedThaiAndChineseLinesEndWhereTheirScriptsAllowWithinThePage)
{
    // Nineteen Thai words, repeated three times; wordEnds holds the byte offset after each word in
    // the joined text, the only places a Thai line may end.
    const std::vector<std::string> thaiWords = {"ภาษา", "ไทย", "เป็น", "ภาษา", "ที่", "ไม่", "มี", "การ", "เว้น",
                                                "วรรค", "ระหว่าง", "คำ", "การ", "ตัด", "คำ", "จึง", "ต้อง", "ใช้",
                                                "พจนานุกรม"};
    std::string thai;
    std::vector<size_t> wordEnds;
    for (int round = 0; round < 3; ++round)
        for (const std::string& word : thaiWords) {
            thai += word;
            wordEnds.push_back(thai.size());
        }
    // Four copies of one Chinese sentence with commas and a full stop.
    std::string chinese;
    for (int round = 0; round < 4; ++round)
        chinese += "中文文本没有空格，换行可以在任何两个汉字之间进行，但不能在标点符号之前。";
    // A page 595 points wide; no stamped word may reach past it.
    constexpr double kWidth = 595;
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().page(kWidth, 842).write(in);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    for (const auto& [text, y] : {std::pair{thai, 100.0}, std::pair{chinese, 500.0}}) {
        // Thai at y 100 and Chinese at y 500, both from x 36, at size 18 with word wrap.
        auto stamp = TextStamp(text, 36, y);
        stamp->putInteger(kSize, 18);
        stamp->putBoolean(kWordWrap, true);
        stamps.push_back(std::move(stamp));
    }
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();

    // The lines from the top, each its words from the left.
    std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(out, 1).words;
    // Words whose tops differ by more than 1 point belong to different lines, ordered from the
    // top; on one line they are ordered from the left.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<std::string> thaiLines;
    std::vector<std::string> chineseLines;
    // Starting far above the page makes the first word open a line.
    double lastTop = -100;
    for (const testsupport::WordBox& word : words) {
        if (word.text.rfind("Page", 0) == 0)
            continue; // the page's own text
        // No word starts left of the stamp's 36-point margin, allowing half a point.
        EXPECT_GE(word.xMin, 36 - 0.5) << word.text;
        EXPECT_LE(word.xMax, kWidth) << word.text;
        // Words above y 400 are Thai, since the two stamps start at 100 and 500.
        std::vector<std::string>& lines = word.yMin < 400 ? thaiLines : chineseLines;
        if (std::abs(word.yMin - lastTop) > 1 || lines.empty())
            lines.emplace_back();
        lines.back() += word.text;
        lastTop = word.yMin;
    }
    // At least two lines each, so the line ends checked below exist.
    ASSERT_GE(thaiLines.size(), 2u);
    ASSERT_GE(chineseLines.size(), 2u);
    std::string joined;
    // For every line but the last, the text joined so far must end at a Thai word boundary,
    // counted in bytes.
    for (size_t i = 0; i + 1 < thaiLines.size(); ++i) {
        joined += thaiLines[i];
        EXPECT_TRUE(std::find(wordEnds.begin(), wordEnds.end(), joined.size()) != wordEnds.end())
            << "line " << i + 1 << " ends inside a word: " << thaiLines[i];
    }
    // All lines together must give the whole text, so nothing was lost or reordered.
    EXPECT_EQ(joined + thaiLines.back(), thai);
    joined.clear();
    for (const std::string& line : chineseLines) {
        joined += line;
        // No Chinese line may begin with the comma or full stop that closes a clause.
        for (const char* closing : {"，", "。"})
            EXPECT_NE(line.rfind(closing, 0), 0u) << line;
    }
    EXPECT_EQ(joined, chinese);
}
