#include "DamagedPdf.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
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
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

void writePageTreeLoopPdf(const std::string& path)
{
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
