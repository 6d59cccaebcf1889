#include "DamagedPdf.h"

#include <fstream>
#include <stdexcept>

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

std::string withUnreadablePageContents(const std::string& pdf, int pageIndex)
{
    QPDF qpdf;
    qpdf.processMemoryFile("fixture", pdf.data(), pdf.size());
    auto pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    QPDFObjectHandle contents = pages.at(static_cast<size_t>(pageIndex)).getObjectHandle().getKey("/Contents");
    if (!contents.isStream() || !contents.isIndirect())
        throw std::logic_error("withUnreadablePageContents: the page has no content stream of its own");
    const std::string header = "\n" + std::to_string(contents.getObjectID()) + " "
                               + std::to_string(contents.getGeneration()) + " obj";
    const size_t at = pdf.find(header);
    if (at == std::string::npos)
        throw std::logic_error("withUnreadablePageContents: no header " + header.substr(1));
    std::string damaged = pdf;
    damaged.replace(at + header.size() - 3, 3, "xyz");
    return damaged;
}

} // namespace testsupport
