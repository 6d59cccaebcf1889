// What a stamp refuses before it draws: values out of range or of another
// kind, a Bates width no page can show, a dynamic text beyond its bound; a
// system font that is missing is said while the stamp is still drawn; and
// sources that are not files are named for what they are; a go-to link
// names the page object.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <climits>
#include <functional>
#include <limits>
#include <sys/stat.h>

#include "IniFiles.h"
#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "StampFixture.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/StampUtils.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/outlines.h"

using namespace stamptest;

// Each case spoils one numeric setting of an otherwise plain text stamp, with a value out of range
// or not finite, and requires three results: StampFile returns false, page 1 of the output shows
// no "MARK", and the log holds the refusal naming the setting and the value as printed, for
// example INT32_MAX as 2147483647 and 1e308 as 1e+308.
TEST_F(StampEngine, ValuesOutOfRangeStopTheStampBeforeAnythingIsDrawn)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    // Infinity and NaN are captured by value into the cases' lambdas; the log is expected to spell
    // them "inf" and "nan".
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // put writes the bad value onto the stamp's cabinet; logged is what must follow "cannot be
    // used: " in the log line.
    struct Case {
        const char* name;
        std::function<void(host::ASCab&)> put;
        const char* logged;
    } cases[] = {
        {"font size 0", [](host::ASCab& c) { c.putInteger(kSize, 0); }, "kSizeE is 0"},
        {"font size INT_MAX", [](host::ASCab& c) { c.putInteger(kSize, INT32_MAX); }, "kSizeE is 2147483647"},
        {"border inf",
         [inf](host::ASCab& c) {
             // The border case gives a border color as well, and the expected refusal still names
             // only the infinite weight.
             c.putInteger(kColor, 0xFF);
             c.putDouble(kWeight, inf);
         },
         "kWeightC is inf"},
        {"position nan", [nan](host::ASCab& c) { c.putDouble(kHorizontal, nan); }, "kHorizontalS is nan"},
        {"position 1e308", [](host::ASCab& c) { c.putDouble(kVertical, 1e308); }, "kVerticalS is 1e+308"},
        {"opacity 1e308", [](host::ASCab& c) { c.putDouble(kOpacity, 1e308); }, "kOpacityS is 1e+308"},
        {"rotation INT_MIN", [](host::ASCab& c) { c.putInteger(kRotation, INT32_MIN); }, "kRotationS is -2147483648"},
        {"stamp on 99", [](host::ASCab& c) { c.putInteger(kStampOn, 99); }, "kStampOnC is 99"},
    };
    // A new stamp and profile are made for each case, so only that case's value differs from a
    // valid stamp.
    for (const Case& c : cases) {
        auto cab = TextStamp("MARK");
        c.put(*cab);
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(std::move(cab));
        const std::string out = folder.file("out.pdf");
        EXPECT_FALSE(StampFile(*Profile(std::move(stamps)), in, out)) << c.name;
        EXPECT_FALSE(HasWord(testsupport::pdfWordBoxes(out, 1), "MARK")) << c.name;
        // Every expected line is different, so a match cannot come from another case's entry even
        // if the log keeps earlier runs.
        EXPECT_NE(LogText().find("The stamp \"Text\" cannot be used: " + std::string(c.logged)), std::string::npos)
            << c.name;
    }
}

// The fixed Bates width is read from the preferences file, not from the stamp: text, a negative
// number and widths no page could hold are refused with the stored value quoted, while 8 turns the
// first Bates number 1 into "00000001". Each round also stamps a text without a Bates number,
// which must succeed whatever width is stored.
TEST_F(StampEngine, ABatesWidthNoPageCanShowIsRefusedWithTheSetting)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    struct Case {
        QVariant stored;
        const char* says; // null: accepted
    } cases[] = {
        {QStringLiteral("abc"), "The setting S:BatesFixedLength is \"abc\""},
        {-1, "The setting S:BatesFixedLength is \"-1\""},
        {10000000, "The setting S:BatesFixedLength is \"10000000\""},
        {2147483647, "The setting S:BatesFixedLength is \"2147483647\""},
        {8, nullptr},
    };
    for (const Case& c : cases) {
        // The width is written into the preferences file before each run, so every round starts
        // from its own stored value.
        testsupport::setIniValues(smOrvindalePreferences->FilePath(), {{"S:BatesFixedLength", c.stored}});
        const std::string out = folder.file("out.pdf");
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(TextStamp("Bates $BatesNo[1]"));
        // Success must match exactly the accepted case; the stored value, turned to text, labels a
        // failure.
        EXPECT_EQ(StampFile(*Profile(std::move(stamps)), in, out), c.says == nullptr) << c.stored.toString().toStdString();
        const auto words = testsupport::pdfWordBoxes(out, 1);
        // Width 8 pads the number 1 with seven zeros.
        EXPECT_EQ(HasWord(words, "00000001"), c.says == nullptr);
        if (c.says)
            EXPECT_NE(LogText().find(c.says), std::string::npos) << LogText();
        // A stamp without a Bates number does not read the width.
        std::vector<std::unique_ptr<host::ASCab>> plain;
        // Reuses the same input and output; this run must succeed for every stored width, the
        // refused ones included.
        plain.push_back(TextStamp("Plain $PageNo[1]"));
        EXPECT_TRUE(StampFile(*Profile(std::move(plain)), in, out));
    }
}

// A document title of 100000 bytes repeated 50 times makes the text 50 × 100000 = 5000000 bytes
// after expansion, beyond the 4194304 bytes the log names, so the stamp must be refused before it
// draws anything.
TEST_F(StampEngine, ADynamicTextBeyondItsBoundStopsTheStamp)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).info("Title", std::string(100000, 'T')).write(in);
    std::string text = "Page $PageNo[1] ";
    for (int i = 0; i < 50; ++i)
        text += "$PDInfoTitle";
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp(text));
    const std::string out = folder.file("out.pdf");
    EXPECT_FALSE(StampFile(*Profile(std::move(stamps)), in, out));
    // No "Page" word on page 1 of the output shows that the stamp drew nothing there.
    EXPECT_FALSE(HasWord(testsupport::pdfWordBoxes(out, 1), "Page"));
    EXPECT_NE(LogText().find("would be longer than 4194304 bytes"), std::string::npos);
}

// Font type 1 with a system font name no system has: the run reports failure, yet page 1 still
// carries the stamp's word, and the log line naming the font ends with a newline.
TEST_F(StampEngine, AMissingSystemFontIsSaidAndTheStampStillDrawn)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    auto cab = TextStamp("MARK");
    cab->putInteger(kFontType, 1);
    cab->putString(kStyleSystem, "NoSuchFontAnywhere");
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(cab));
    const std::string out = folder.file("out.pdf");
    EXPECT_FALSE(StampFile(*Profile(std::move(stamps)), in, out));
    EXPECT_TRUE(HasWord(testsupport::pdfWordBoxes(out, 1), "MARK"));
    EXPECT_NE(LogText().find("Error in creating the system font NoSuchFontAnywhere\n"), std::string::npos)
        << LogText();
}

// A named pipe, a folder whose name ends in .pdf, a device, a path that does not exist and a PDF
// whose page tree leads back to itself are each given as the source of a PDF stamp; the error must
// begin with the wording for that kind, so the folder is not judged by its extension.
TEST_F(StampEngine, ASourceThatIsNoFileIsNamedForWhatItIs)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    const std::string fifo = folder.file("pipe.pdf");
    // 0600 gives the owner read and write; the test stops if the pipe cannot be made, since its
    // case depends on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = folder.file("folder.pdf");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
    const std::string loop = folder.file("loop.pdf");
    testsupport::writePageTreeLoopPdf(loop);
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {fifo, "Source file " + fifo + " is a pipe (FIFO), not a file to stamp with"},
        {dir, "Source file " + dir + " is a folder, not a file to stamp with"},
        {"/dev/null", "Source file /dev/null is a device, not a file to stamp with"},
        {folder.file("none.pdf"), "Source file " + folder.file("none.pdf") + " does not exist"},
        // A page tree that leads back to itself: the host opens the file
        // and fails on its pages.
        {loop, "Cannot use document " + loop + " as the stamp's page: it is damaged (The document object is not valid."},
    };
    for (const Case& c : cases) {
        // The stamp is driven directly rather than through StampFile: the run is started on the
        // opened document before the stamp is made and joined to it.
        auto cab = SourceStamp(kPdfStamp, c.path);
        host::PDDoc doc = host::openDocument(host::ASPathName(in));
        StampRun run = StampRun::FromPrefs();
        run.StartDocument(doc);
        auto stamp = CStamp::Make(cab.get(), false);
        stamp->SetRun(&run);
        EXPECT_FALSE(stamp->ApplyStamp(doc, false));
        // Only the leading part of the error is compared, because the damaged case goes on with
        // the host's own detail; an error shorter than the expected text compares as itself and
        // fails.
        EXPECT_EQ(stamp->GetError().substr(0, c.error.size()), c.error);
        // Each case opens its own copy of the input and closes it again.
        host::closeDocument(doc);
    }
}

// A GoTo action as the stamp dialog keeps it names its page by number; after stamping, the link on
// page 1 of the output must point at a page dictionary, and that dictionary must be the page
// numbered 2 in the stamped three-page document.
TEST_F(StampEngine, AGoToLinkOnAStampNamesThePageObject)
{
    // The action as the stamp dialog keeps it: in a small document of its
    // own, where the page can only be named by its number.
    host::PDDoc kept = host::createDocument();
    const host::PDAction action = host::newAction(kept, host::atomFromString("GoTo"));
    // The destination number 2 given here is the one the stamped document's link must resolve to
    // below.
    USUtils::GoToPageOK(kept, action.cosObj(), 2, 0, 100, host::ASFixedRect{});
    // The action is hung on a bookmark of the kept document before that document is stored into
    // the stamp under kAction.
    host::setBookmarkAction(host::addNewChild(host::outlineRoot(kept), "Action"), action);
    auto cab = TextStamp("LINKED");
    ASSERT_TRUE(ASCabPutPDF(cab.get(), kAction, kept));
    // The kept document is closed before stamping, so the stamp works only from what the cabinet
    // now holds.
    host::closeDocument(kept);

    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(3).write(in);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(cab));
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();

    host::PDDoc doc = host::openDocument(host::ASPathName(out));
    host::PDPage first = host::acquirePage(doc, 0);
    const host::CosObj annots = host::cosDictGet(first.dict(), "Annots");
    // Each step down Annots, A and D is asserted to have the expected type before the next lookup
    // uses it.
    ASSERT_EQ(host::cosType(annots), host::CosType::Array);
    const host::CosObj dest = host::cosDictGet(host::cosDictGet(host::cosArrayGet(annots, 0), "A"), "D");
    ASSERT_EQ(host::cosType(dest), host::CosType::Array);
    const host::CosObj target = host::cosArrayGet(dest, 0);
    ASSERT_EQ(host::cosType(target), host::CosType::Dictionary);
    EXPECT_EQ(host::pageNumberOfDict(doc, target), 2);
    // The page is released before its document is closed.
    host::releasePage(first);
    host::closeDocument(doc);
}
