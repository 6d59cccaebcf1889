// Pages of other PDFs as stamps: a blank page is a blank stamp, its content
// goes in as stored (a page whose content inflates to a gigabyte costs what
// its file costs), and a standard font is one dictionary per document
// however many stamps use it.
#include <gtest/gtest.h>

#include <QString>

#include <QFile>

#include <functional>
#include <filesystem>
#include <set>

#include "BoundedRun.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "StampFixture.h"
#include "TextPdf.h"
#include "host/cos.h"
#include "host/fixed.h"

using namespace stamptest;

namespace {

// A one-page source whose page is blank in one of the ways a page can be.
std::string BlankSource(const testsupport::ScratchFolder& folder, const std::string& name,
                        const std::function<void(const host::CosDoc&, const host::CosObj&)>& shape)
{
    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    const host::CosObj page = host::createPage(doc, host::AfterLastPage, testsupport::fixedRect(0, 0, 200, 100)).dict();
    shape(cos, page);
    const std::string path = folder.file(name);
    host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full);
    host::closeDocument(doc);
    return path;
}

// A profile of one text stamp of `text` in the standard font `font`.
std::unique_ptr<host::ASCab> TextStampProfile(const std::string& text, int font)
{
    auto cab = TextStamp(text);
    cab->putInteger(kStyleStandard, font);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(cab));
    return Profile(std::move(stamps));
}

} // namespace

TEST_F(StampEngine, ABlankSourcePageIsABlankStamp)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    struct Case {
        const char* name;
        std::function<void(const host::CosDoc&, const host::CosObj&)> shape;
    } cases[] = {
        {"no-contents.pdf", [](const host::CosDoc&, const host::CosObj& page) { host::cosDictRemove(page, "Contents"); }},
        {"empty-contents.pdf",
         [](const host::CosDoc& cos, const host::CosObj& page) {
             host::cosDictPut(page, "Contents", host::cosNewStream(cos, "", host::CosObj()));
         }},
        {"empty-array.pdf",
         [](const host::CosDoc& cos, const host::CosObj& page) {
             host::cosDictPut(page, "Contents", host::cosNewArray(cos, true));
         }},
        {"no-resources.pdf",
         [](const host::CosDoc& cos, const host::CosObj& page) {
             host::cosDictPut(page, "Contents", host::cosNewStream(cos, "0 0 m 50 50 l S", host::CosObj()));
             host::cosDictRemove(page, "Resources");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = BlankSource(folder, c.name, c.shape);
        auto cab = SourceStamp(kPdfStamp, source);
        cab->putInteger(kColor, 0xFF);
        cab->putDouble(kWeight, 2.0);
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(std::move(cab));
        const std::string out = folder.file(std::string("out-") + c.name);
        EXPECT_TRUE(StampFile(*Profile(std::move(stamps)), in, out));
        EXPECT_TRUE(testsupport::qpdfCheck(out));
        // Each page holds the placed page and its border.
        host::PDDoc stamped = host::openDocument(host::ASPathName(out));
        for (int page = 0; page < 2; ++page) {
            const host::CosObj dict = host::acquirePage(stamped, page).dict();
            const host::CosObj form =
                host::cosDictGet(host::cosDictGet(host::cosDictGet(dict, "Resources"), "XObject"), "NxX0");
            EXPECT_EQ(host::cosType(form), host::CosType::Stream) << page;
        }
        host::closeDocument(stamped);
    }
    EXPECT_EQ(LogText().find("corrupted"), std::string::npos) << LogText();
}

// The source page's content inflates to a gigabyte from a file of a few
// kilobytes: the stamp takes it as stored, within memory that the file's
// size, not the inflated one, sets. Its time is not judged: writing the
// stamped file decodes the stream and compresses it again, in pieces, a
// pass of about 20 s at rest; the run's bounds only catch one that never
// ends.
TEST_F(StampEngine, ASourcePageThatInflatesToAGigabyteCostsWhatItsFileCosts)
{
    const std::string bomb = folder.file("bomb.pdf");
    std::string output;
    // Made here, never stored: a page of 1 GB of blanks, deflated twice.
    const std::string script = R"(
import sys, zlib
c = zlib.compressobj(9)
chunk = b' ' * (1 << 20)
once = b''.join(c.compress(chunk) for _ in range(1024)) + c.flush()
twice = zlib.compress(once, 9)
objects = [b'<< /Type /Catalog /Pages 2 0 R >>',
           b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
           b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << >> /Contents 4 0 R >>',
           b'<< /Length %d /Filter [/FlateDecode /FlateDecode] >>\nstream\n' % len(twice) + twice + b'\nendstream']
out = bytearray(b'%PDF-1.4\n')
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b'%d 0 obj\n' % number + body + b'\nendobj\n'
xref = len(out)
out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
for offset in offsets:
    out += b'%010d 00000 n \n' % offset
out += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
open(sys.argv[1], 'wb').write(out)
)";
    const std::string scriptPath = folder.file("bomb.py");
    testsupport::writeBytes(scriptPath, script);
    ASSERT_EQ(testsupport::runCommand("python3 " + scriptPath + " " + bomb, output), 0) << output;
    ASSERT_LT(std::filesystem::file_size(bomb), 20000u);

    testsupport::PdfBuilder().pages(3).write(folder.file("a.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(SourceStamp(kPdfStamp, bomb));
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), QString::fromStdString(folder.file("bomb.nxp")), error))
        << error;
    smOrvindalePreferences->PrefsSync();

    testsupport::RunBounds bounds;
    bounds.cpuSeconds = 300;
    bounds.wallSeconds = 500;
    const testsupport::BoundedRun run = testsupport::runBatchBounded(
        folder, {"--command", "StamperCmd", "--params", "bomb.nxp", "--output-dir", "out", "a.pdf"}, bounds);
    EXPECT_FALSE(run.killed);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("a.pdf: done"), std::string::npos) << run.output;
    EXPECT_LT(run.peakKilobytes, 200 * 1024) << "peak " << run.peakKilobytes << " KB";
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/a.pdf")));
}

// Six stamps in one standard font share one font dictionary in the
// document; another font is another dictionary.
TEST_F(StampEngine, AStandardFontIsOneDictionaryPerDocument)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(3).write(in);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    for (int i = 0; i < 6; ++i) {
        auto cab = TextStamp("C" + std::to_string(i), 72, 72 + 20 * i);
        cab->putInteger(kStyleStandard, 0); // Courier
        stamps.push_back(std::move(cab));
    }
    auto times = TextStamp("T", 300, 72);
    times->putInteger(kStyleStandard, 8);
    stamps.push_back(std::move(times));
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out));
    std::string json;
    ASSERT_EQ(testsupport::runCommand("qpdf --qdf --object-streams=disable " + testsupport::shellQuoted(out) + " -", json),
              0);
    size_t courier = 0;
    for (size_t at = json.find("/BaseFont /Courier\n"); at != std::string::npos; at = json.find("/BaseFont /Courier\n", at + 1))
        ++courier;
    EXPECT_EQ(courier, 1u);
    EXPECT_NE(json.find("/BaseFont /Times-Roman"), std::string::npos);
    for (int page = 1; page <= 3; ++page)
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(testsupport::pdfText(out, page, page).find("C" + std::to_string(i)), std::string::npos);
}

// A Symbol stamp draws what Symbol encodes itself, the rest through the
// fallback fonts: every character reads back as written.
TEST_F(StampEngine, SymbolAndZapfDingbatsStampsReadBackAsWritten)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    struct Case {
        int font;
        std::string text;
        // Symbol draws it all itself: no fallback font is used.
        bool ownFontOnly;
    } cases[] = {
        {12, "\xCE\xB1\xCE\xB2\xCE\xB3\xE2\x88\x91\xE2\x88\x9E", true}, // αβγ∑∞
        {12, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC \xE4\xB8\xAD\xE6\x96\x87 abc", false},
        {13, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC \xE4\xB8\xAD\xE6\x96\x87 abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = folder.file("out.pdf");
        ASSERT_TRUE(StampFile(*TextStampProfile(c.text, c.font), in, out));
        const std::string text = testsupport::pdfText(out, 1, 1);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        std::string fonts;
        testsupport::runCommand("pdffonts " + testsupport::shellQuoted(out), fonts);
        EXPECT_EQ(fonts.find("CID") == std::string::npos, c.ownFontOnly) << fonts;
    }
}

// What Symbol and ZapfDingbats draw themselves reads back as typed, in
// readers that would otherwise take a glyph's name for a compatibility
// character (Omega for the ohm sign, mu for the micro sign).
TEST_F(StampEngine, SymbolAndZapfDingbatsGlyphsReadBackAsTyped)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    std::string greek;
    for (char32_t c = 0x391; c <= 0x3A9; ++c)
        if (c != 0x3A2)
            greek += QString::fromUcs4(&c, 1).toStdString();
    for (char32_t c = 0x3B1; c <= 0x3C9; ++c)
        greek += QString::fromUcs4(&c, 1).toStdString();
    const struct {
        int font;
        std::string text;
    } cases[] = {
        {12, greek},
        {12, "\xE2\x88\x80\xE2\x88\x82\xE2\x88\x83\xE2\x88\x85\xE2\x88\x87\xE2\x88\x88"}, // ∀∂∃∅∇∈
        {13, "\xE2\x9C\x93\xE2\x9C\x94\xE2\x9E\x94\xE2\x9D\xA4"}, // ✓✔➔❤
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = folder.file("out.pdf");
        ASSERT_TRUE(StampFile(*TextStampProfile(c.text, c.font), in, out));
        std::string fonts;
        testsupport::runCommand("pdffonts " + testsupport::shellQuoted(out), fonts);
        EXPECT_EQ(fonts.find("CID"), std::string::npos) << "drawn by the chosen font alone\n" << fonts;
        std::string mutool;
        testsupport::runCommand("mutool draw -q -F txt -o - " + testsupport::shellQuoted(out) + " 1", mutool);
        for (const auto& [reader, text] : {std::pair<const char*, std::string>{"pdftotext", testsupport::pdfText(out, 1, 1)},
                                           {"mutool", mutool}})
            EXPECT_NE(text.find(c.text), std::string::npos) << reader << ": " << text;
    }
}
