/*
 * Writes PDF fixtures for tests. writeSimplePdf builds a document through the host layer, putting
 * one Helvetica font dictionary into every page's resources, then saves the whole file and closes
 * the document. writeDamagedPdf writes raw bytes with no xref or trailer, whose catalog names a
 * page tree that is never written.
 */
#include "SimplePdf.h"

#include <fstream>

#include "host/cos.h"
#include "host/pd.h"

namespace testsupport {

void writeSimplePdf(const std::string& path, int pages, double width, double height)
{
    using namespace host;
    const PDDoc doc = createDocument();
    const CosDoc cos = cosDocOf(doc);
    // Made once, outside the loop, and put into each page's font resources as /F1.
    const CosObj font = cosNewDict(cos, true);
    cosDictPut(font, "Type", cosNewName(cos, false, atomFromString("Font")));
    cosDictPut(font, "Subtype", cosNewName(cos, false, atomFromString("Type1")));
    cosDictPut(font, "BaseFont", cosNewName(cos, false, atomFromString("Helvetica")));
    for (int i = 0; i < pages; ++i) {
        const PDPage page = createPage(doc, AfterLastPage, {0, fixedFromDouble(height), fixedFromDouble(width), 0});
        const CosObj fonts = cosNewDict(cos, false);
        cosDictPut(fonts, "F1", font);
        const CosObj resources = cosNewDict(cos, false);
        cosDictPut(resources, "Font", fonts);
        cosDictPut(page.dict(), "Resources", resources);
        // Selects F1 at 24 points, moves to (72, 72) and shows the 1-based page number; the third
        // page (i = 2) shows "Page 3".
        const std::string text = "BT /F1 24 Tf 72 72 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        cosDictPut(page.dict(), "Contents", cosNewStream(cos, text, cosNewNull()));
    }
    saveDocument(doc, ASPathName(path), saveflags::Full);
    closeDocument(doc);
}

void writeDamagedPdf(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\n% nothing else survives\n";
}

} // namespace testsupport
