/*
 * Builds the test PDFs with qpdf and Qt instead of the reader under test, and adds helpers that
 * compare renderings, extract text with the external pdftotext tool, and read back a page's
 * decoded content. contentFixture appends its pages in exactly the FixturePage order, so tests can
 * index pages by that enum. Every page gets a fresh resource dictionary, but all of them point at
 * one shared font dictionary. pdfTextOf and pageContentText take whole files as byte strings, so
 * they accept output saved to memory. officeStylePdf paints through QPainter into a QPdfWriter to
 * get a file shaped like an office program's output.
 */
#include "content_fixtures.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "TestPaths.h"
#include "host/pd.h"
#include "TextPdf.h"

namespace pdetest {

using namespace std::string_literals;

namespace {

QPDFObjectHandle parsed(const std::string& text) { return QPDFObjectHandle::parse(text); }

// Appends a 300 by 200 page with `content` as its only content stream. The page object is made
// indirect first because qpdf's page helper adds indirect page objects to the page tree.
void addPage(QPDF& pdf, const std::string& content, QPDFObjectHandle resources)
{
    QPDFObjectHandle page = pdf.makeIndirectObject(parsed("<< /Type /Page /MediaBox [0 0 300 200] >>"));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    page.replaceKey("/Resources", resources);
    // The false argument appends at the end instead of the front, which keeps page indices equal
    // to the FixturePage values.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
}

} // namespace

std::string contentFixture()
{
    QPDF pdf;
    // Starts from qpdf's minimal empty document (catalog and empty page tree), so the fixture's
    // only pages are the ones added below.
    pdf.emptyPDF();
    QPDFObjectHandle helvetica =
        pdf.makeIndirectObject(parsed("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));

    // A composite font with two-byte codes: CIDs 1..3 stand for A, B, C.
    QPDFObjectHandle toUnicode = QPDFObjectHandle::newStream(
        &pdf, "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Fixture def "
              "1 begincodespacerange <0000> <FFFF> endcodespacerange "
              "3 beginbfchar <0001> <0041> <0002> <0042> <0003> <0043> endbfchar endcmap "
              "CMapName currentdict /CMap defineresource pop end end");
    // Widths: CIDs 1 and 2 are 667 and CID 3 is 722 (in thousandths of an em). Any other CID falls
    // back to /DW 500.
    QPDFObjectHandle descendant = pdf.makeIndirectObject(parsed(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NimbusSans-Regular "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/FontDescriptor << /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 "
        "/FontBBox [-200 -300 1000 1000] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >> "
        "/DW 500 /W [1 [667 667] 3 3 722] >>"));
    QPDFObjectHandle type0 = pdf.makeIndirectObject(
        parsed("<< /Type /Font /Subtype /Type0 /BaseFont /NimbusSans-Regular /Encoding /Identity-H >>"));
    type0.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({descendant}));
    type0.replaceKey("/ToUnicode", toUnicode);

    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", helvetica);
    fonts.replaceKey("/F2", type0);
    // Each call makes a new resource dictionary around the same /Font dictionary. Adding /XObject
    // or /Properties to one page therefore leaves the other pages' resources untouched.
    const auto resources = [&]() {
        QPDFObjectHandle r = QPDFObjectHandle::newDictionary();
        r.replaceKey("/Font", fonts);
        return r;
    };

    // TwoByteFont page. Each two-byte code is one glyph. In the TJ array, -500 at 24 points pushes
    // the next glyph right by 500/1000 × 24 = 12 units.
    addPage(pdf, "BT /F2 24 Tf 20 100 Td <000100020003> Tj 0 -40 Td [<0003> -500 <0001>] TJ ET", resources());
    // KernedText page. Covers TJ kerning, character spacing (Tc), horizontal scaling (Tz), word
    // spacing (Tw) and text rise (Ts). It also uses the ' and " show operators; here " sets word
    // spacing 1 and character spacing 2 before showing "c".
    addPage(pdf,
            "BT /F1 18 Tf 20 150 Td [(W) 120 (A) 80 (VE) -300 (kern)] TJ 0 -30 Td 2 Tc 50 Tz (spaced out) Tj "
            "0 -30 Td 0 Tc 100 Tz 5 Tw 3 Ts (word spacing) Tj 0 -30 Td -3 Ts (a) ' (b) ' 1 2 (c) \" ET",
            resources());
    // InlineImage page. A 2×2 RGB image at 8 bits needs 2×2×3 = 12 data bytes. The cm places it
    // from (20,20) to (120,80). The ""s literal is required because the data contains NUL bytes,
    // which would cut a plain C string short.
    addPage(pdf,
            "q 100 0 0 60 20 20 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID \xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00 EI Q "
            "BT /F1 12 Tf 150 100 Td (after the image) Tj ET"s,
            resources());
    {
        // The form gets its own resource dictionary, so its /F1 resolves without relying on the
        // page that draws it.
        QPDFObjectHandle formResources = resources();
        QPDFObjectHandle form = QPDFObjectHandle::newStream(
            &pdf, "0 0 1 rg 0 0 40 20 re f BT /F1 10 Tf 2 6 Td (form) Tj ET");
        form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        form.getDict().replaceKey("/BBox", parsed("[0 0 40 20]"));
        form.getDict().replaceKey("/Resources", formResources);
        QPDFObjectHandle pageResources = resources();
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Fx", form);
        pageResources.replaceKey("/XObject", xobjects);
        pageResources.replaceKey("/ExtGState", parsed("<< /Half << /Type /ExtGState /ca 0.5 >> >>"));
        // NestedStatesAndForm page. The first Do runs under a 2× scale inside the outer
        // translation of 10,10. The green box is clipped by the W n rectangle and drawn under
        // /Half. The second Do is translated by 150,10. The text comes after the outermost Q.
        addPage(pdf,
                "q 1 0 0 1 10 10 cm 1 0 0 rg q 2 0 0 2 0 0 cm /Fx Do Q 0 0 m 100 0 l 100 50 l h S "
                "q 0 0 200 120 re W n /Half gs 0 1 0 rg 50 50 150 100 re f Q "
                "q 1 0 0 1 150 10 cm /Fx Do Q Q BT /F1 12 Tf 20 170 Td (nested) Tj ET",
                pageResources);
    }
    {
        QPDFObjectHandle pageResources = resources();
        pageResources.replaceKey("/Properties", parsed("<< /MC0 << /Lang (en) >> >>"));
        // MarkedContent page. Three sequences in turn: BMC with no properties, BDC with an inline
        // dictionary, and BDC naming /MC0 from /Properties. The last one holds a q/Q pair and an
        // MP point.
        addPage(pdf,
                "/Artifact BMC 0 0 1 RG 10 10 m 290 10 l S EMC "
                "/Span << /ActualText (marked) >> BDC BT /F1 14 Tf 20 100 Td (marked) Tj ET EMC "
                "/P /MC0 BDC q 0.5 g BT /F1 14 Tf 20 60 Td (in a paragraph) Tj ET Q /Note MP EMC",
                pageResources);
    }
    // UnbalancedRestore page. The two Q operators have no matching q, so everything from there to
    // the end must survive a rewrite as written.
    addPage(pdf, "BT /F1 12 Tf 20 100 Td (before) Tj ET Q Q 1 0 0 RG 20 20 m 200 20 l S BT /F1 12 Tf 20 150 Td (after) Tj ET",
            resources());
    // UnknownOperator page. The operator after (known) is not a PDF operator, but valid operators
    // follow it.
    addPage(pdf, "BT /F1 12 Tf 20 100 Td (known) Tj ET 3 frobnicate 0 0 1 rg 20 20 100 30 re f", resources());
    // TruncatedString page. The stream ends inside an open string and without ET.
    addPage(pdf, "BT /F1 12 Tf 20 100 Td (whole) Tj 0 -20 Td (cut short", resources());
    // TaggedText page. The MCID-marked sequences sit inside one BT/ET, with unmarked text between
    // them.
    addPage(pdf,
            "BT /F1 12 Tf 20 100 Td /Span << /MCID 0 >> BDC (tagged) Tj EMC ( and after) Tj 0 -20 Td "
            "/Span << /MCID 1 >> BDC [(second) -500 (line)] TJ EMC ET",
            resources());

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // A deterministic /ID makes identical input produce identical bytes, so repeated calls return
    // the same file.
    writer.setDeterministicID(true);
    writer.write();
    // The caller owns the Buffer returned by getBuffer. The unique_ptr frees it after its bytes
    // are copied into the string.
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // When the sizes differ, every pixel of `a` counts as differing, so any positive pixel limit
    // fails.
    if (a.size() != b.size())
        return a.width() * a.height();
    // Converting both images to RGB32 gives every scan line one QRgb per pixel whatever the source
    // format. Alpha is ignored.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int d = std::max({std::abs(qRed(p[column]) - qRed(q[column])), std::abs(qGreen(p[column]) - qGreen(q[column])),
                                    std::abs(qBlue(p[column]) - qBlue(q[column]))});
            // A pixel counts once, by its largest channel difference. With tolerance 48, a
            // difference of 50 in red alone counts, while 40 in every channel does not.
            count += d > tolerance;
        }
    }
    return count;
}

std::string pdfTextOf(const std::string& pdfBytes)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("text.pdf");
    testsupport::writeBytes(path, pdfBytes);
    std::string output;
    // -layout keeps the page's column positions, -q silences warnings, and "-" sends the text to
    // standard output, which becomes the result.
    testsupport::runCommand("pdftotext -q -layout " + testsupport::shellQuoted(path) + " -", output);
    return output;
}

std::string pageContentText(const std::string& pdfBytes, int index)
{
    host::PDDoc doc = host::openDocumentFromMemory(pdfBytes, "content.pdf");
    // Reads the page's /Contents as one stream. The document is closed only after the text has
    // been copied out.
    const std::string text =
        host::cosStreamData(host::cosDictGet(host::acquirePage(doc, index).dict(), "Contents"), host::CosStreamMode::Decoded);
    host::closeDocument(doc);
    return text;
}

const std::string& manualPath()
{
    // Built once on first call from the compile-time source root macro; later calls return the
    // same string.
    static const std::string path = std::string(ORVINDALE_SOURCE_DIR) + "/tests/SM/SplitNavigation/data/manual.pdf";
    return path;
}

std::string officeStylePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dots per inch, painter coordinates below are in PDF points.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        QFont font("Nimbus Sans");
        font.setPointSize(14);
        painter.setFont(font);
        painter.drawText(QPointF(40, 60), "Quarterly figures, wave after wave");
        font.setPointSize(10);
        font.setItalic(true);
        painter.setFont(font);
        painter.drawText(QPointF(40, 90), "Tolvek AVA kerning: WAVE, Tu, Yo");
        painter.setPen(QPen(Qt::blue, 2));
        painter.drawLine(QPointF(40, 100), QPointF(300, 100));
        painter.fillRect(QRectF(40, 120, 120, 60), QColor(200, 30, 30));
        painter.fillRect(QRectF(100, 150, 120, 60), QColor(30, 30, 200, 128));
        // The 8×8 image has red rising with x and green rising with y in steps of 32, from 0 to
        // 224, so resampling changes show up in the rendering.
        QImage image(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y, qRgb(x * 32, y * 32, 128));
        painter.drawImage(QRectF(250, 130, 64, 64), image);
        painter.drawText(QPointF(40, 240), "Second block of text after the image");
    }
    // The inner scope has already destroyed the painter and the writer, which finishes the PDF
    // before its bytes are copied.
    return bytes.toStdString();
}

} // namespace pdetest
