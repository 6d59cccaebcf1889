/*
 * Builds small text PDFs in memory with qpdf. buildTextPdf turns each TextPdfPage into a page
 * dictionary with its fonts, extra resources, media box and content stream, then writtenBytes
 * serialises the whole document. buildTextPdfWithFont reopens those bytes through the host
 * document layer to swap in a font the caller makes. showText and pageWithLine produce content
 * streams, and writeBytes saves the results for tests that read files.
 */
#include "TextPdf.h"

#include <fstream>
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>

#include "host/pd.h"

namespace testsupport {

namespace {

std::string writtenBytes(QPDF& pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // A deterministic ID makes the same pages give the same bytes from run to run.
    writer.setDeterministicID(true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

} // namespace

TextPdfPage pageWithLine(const std::string& text)
{
    TextPdfPage page;
    page.content = showText("F1", 12, 72, 700, text);
    return page;
}

std::string buildTextPdf(const std::vector<TextPdfPage>& pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pageHelper(pdf);
    std::map<std::string, QPDFObjectHandle> fontObjects; // one per standard font, shared by the pages
    for (const TextPdfPage& spec : pages) {
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        for (const auto& [resourceName, baseFont] : spec.fonts) {
            // A base font already made is reused: pages naming Helvetica as F1 and F2 both point
            // at one indirect object.
            if (fontObjects.count(baseFont)) {
                fonts.replaceKey("/" + resourceName, fontObjects[baseFont]);
                continue;
            }
            QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
            font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
            font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
            font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
            // Symbol and ZapfDingbats use their own built-in encodings, so only the other fonts
            // get WinAnsiEncoding.
            if (baseFont != "Symbol" && baseFont != "ZapfDingbats")
                font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
            fontObjects[baseFont] = pdf.makeIndirectObject(font);
            fonts.replaceKey("/" + resourceName, fontObjects[baseFont]);
        }
        // moreResources is parsed as the inside of a dictionary, so it must hold whole key-value
        // pairs; any /Font it gives is then replaced.
        QPDFObjectHandle resources = QPDFObjectHandle::parse("<< " + spec.moreResources + " >>");
        resources.replaceKey("/Font", fonts);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, spec.width, spec.height)));
        if (spec.rotate != 0)
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(spec.rotate));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, spec.content));
        // false appends the page, so pages keep the order of the vector.
        pageHelper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    return writtenBytes(pdf);
}

std::string buildTextPdfWithFont(const TextPdfPage& page, const std::function<host::CosObj(const host::CosDoc&)>& makeFont)
{
    const host::PDDoc doc = host::openDocumentFromMemory(buildTextPdf({page}), "text");
    const host::CosObj resources = host::cosDictGet(host::acquirePage(doc, 0).dict(), "Resources");
    // buildTextPdf always gives the page a /Font dictionary, so this lookup finds it; F1 is
    // replaced, or added if the page named no F1.
    host::cosDictPut(host::cosDictGet(resources, "Font"), "F1", makeFont(host::cosDocOf(doc)));
    std::string bytes = host::saveDocumentToMemory(doc);
    host::closeDocument(doc);
    return bytes;
}

std::string showText(const std::string& font, double size, double x, double y, const std::string& text)
{
    std::ostringstream out;
    // The text goes into a literal string as given, so parentheses and backslashes keep their PDF
    // meaning; ("F1", 12, 72, 700, "Hi") gives BT /F1 12 Tf 72 700 Td (Hi) Tj ET.
    out << "BT /" << font << ' ' << size << " Tf " << x << ' ' << y << " Td (" << text << ") Tj ET\n";
    return out.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT here marks the test failed and returns from this function only; the caller
    // goes on.
    ASSERT_TRUE(out.good()) << path;
}

} // namespace testsupport
