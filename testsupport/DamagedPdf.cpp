/*
 * Builds damaged PDF fixtures as raw bytes. pdfFromObjects numbers objects from 1 and writes an
 * exact cross-reference table and trailer. onePage lays out a fixed five-object page on top of it.
 * The damage is then written in, either as a bad stream object or as a same-length text
 * replacement that leaves every other offset right. qpdf is used to find a page's content object
 * and to deflate data.
 */
#include "DamagedPdf.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <iterator>
#include <vector>
#include <stdexcept>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace testsupport {

// A file that starts like a PDF and is beyond repair: the catalog's page
// tree is missing and there is no trailer to recover from.
void writeUnrepairablePdf(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\n% nothing else survives\n";
}

// Objects are numbered from 1 in order and /Root is always object 1. The table has one entry more
// than the object count, for the free object 0; five objects give "0 6".
std::string pdfFromObjects(const std::vector<std::string>& objects, const std::string& header)
{
    std::string pdf = header;
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        // Each entry is exactly 20 bytes, a ten-digit offset included, which xrefLine relies on.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

void writePageTreeLoopPdf(const std::string& path)
{
    // The page tree lists itself (2 0 R) among its own kids, so walking it never ends.
    const char* objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] /A << /S /URI /URI (http://example.org/) >> >>",
    };
    std::ofstream(path, std::ios::binary) << pdfFromObjects({std::begin(objects), std::end(objects)}, "%PDF-1.4\n");
}

std::string withUnreadablePageContents(const std::string& pdf, int pageIndex)
{
    QPDF qpdf;
    qpdf.processMemoryFile("fixture", pdf.data(), pdf.size());
    auto pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    QPDFObjectHandle contents = pages.at(static_cast<size_t>(pageIndex)).getObjectHandle().getKey("/Contents");
    if (!contents.isStream() || !contents.isIndirect())
        throw std::logic_error("withUnreadablePageContents: the page has no content stream of its own");
    // The leading newline keeps "4 0 obj" from matching inside "14 0 obj".
    const std::string header = "\n" + std::to_string(contents.getObjectID()) + " "
                               + std::to_string(contents.getGeneration()) + " obj";
    const size_t at = pdf.find(header);
    if (at == std::string::npos)
        throw std::logic_error("withUnreadablePageContents: no header " + header.substr(1));
    std::string damaged = pdf;
    // Overwrites "obj" in the found header with three other letters, keeping the file's length and
    // every offset unchanged.
    damaged.replace(at + header.size() - 3, 3, "xyz");
    return damaged;
}

namespace {

// Objects: 1 catalog, 2 pages, 3 the page, 4 its content (when `contents`
// is given), 5 the font.
std::string onePage(const std::string& contentsEntry, const std::string& contentObject)
{
    // Object 4 is written even when contentsEntry is empty, so the font stays object 5.
    return pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
            + contentsEntry + " >>",
        contentObject,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    });
}

std::string drawing(const std::string& text) { return "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET"; }

std::string streamObject(const std::string& data, const std::string& length, const std::string& extra = "")
{
    return "<< /Length " + length + extra + " >>\nstream\n" + data + "\nendstream";
}

std::string intact(const std::string& text)
{
    const std::string data = drawing(text);
    return onePage("/Contents 4 0 R", streamObject(data, std::to_string(data.size())));
}

// `pdf` with its text `from` (which must be there) replaced by `to`.
std::string replaced(std::string pdf, const std::string& from, const std::string& to)
{
    const size_t at = pdf.find(from);
    if (at == std::string::npos)
        throw std::logic_error("damaged fixture: no \"" + from + "\"");
    return pdf.replace(at, from.size(), to);
}

// The line of the cross-reference table for object `number`.
std::string xrefLine(const std::string& pdf, int number)
{
    const size_t table = pdf.rfind("\nxref\n");
    // Skips the "xref" line, the "0 N" line and object 0's entry to reach object 1's line; object
    // 4's line then starts 60 bytes further on.
    const size_t first = pdf.find('\n', pdf.find('\n', table + 6) + 1) + 1; // past "0 N" and object 0
    return pdf.substr(first + size_t(number - 1) * 20, 20);
}

std::string deflatedBytes(const std::string& data)
{
    Pl_Buffer buffer("fixture");
    Pl_Flate deflate("fixture deflate", &buffer, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    deflate.finish();
    // The buffer handed back by Pl_Buffer is owned here and freed on return.
    std::unique_ptr<Buffer> bytes(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

} // namespace

std::vector<DamagedFile> recoverablyDamagedPdfs(const std::string& text)
{
    const std::string data = drawing(text);
    const std::string good = intact(text);
    // Object 4 starts where the table says; object 3 elsewhere.
    const std::string entry4 = xrefLine(good, 4);
    const std::string entry3 = xrefLine(good, 3);
    return {
        {"a /Length too short", onePage("/Contents 4 0 R", streamObject(data, "7"))},
        {"a /Length past the data", onePage("/Contents 4 0 R", streamObject(data, std::to_string(data.size() + 40)))},
        {"an object without endobj", replaced(good, "endstream\nendobj", "endstream\n      ")},
        {"a cross-reference entry at another object", replaced(good, entry4, entry3)},
        {"no cross-reference table", replaced(good, "\nxref\n", "\nxtab\n")},
    };
}

std::vector<DamagedFile> contentlessPdfs()
{
    const std::string deleted = onePage("/Contents 4 0 R", "<< /Length 0 >>\nstream\n\nendstream");
    return {
        {"a page without /Contents", onePage("", "<< >>")},
        {"a page whose /Contents names a deleted object",
         replaced(deleted, xrefLine(deleted, 4), "0000000000 00001 f \n")},
    };
}

std::vector<DamagedFile> unreadablyDamagedPdfs(const std::string& text)
{
    std::string corrupt = deflatedBytes(drawing(text));
    // Changes every third byte from index 2 of the deflated data, leaving its length, and so
    // /Length, exact.
    for (size_t i = 2; i < corrupt.size(); i += 3)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    return {
        {"compressed content that does not inflate",
         onePage("/Contents 4 0 R", streamObject(corrupt, std::to_string(corrupt.size()), " /Filter /FlateDecode"))},
        {"a content object whose header is garbled", withUnreadablePageContents(intact(text), 0)},
    };
}

} // namespace testsupport
