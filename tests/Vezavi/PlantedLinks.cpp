/*
 * Builds test PDFs with Link annotations planted from literal dictionary text, and reads back what
 * each page's links do. PlantLinks replaces each "{page N}" in an entry's text with page N's
 * object reference. It then stacks the links on each page in rows of 30 points and writes through
 * a temporary file after an optional extra edit. LinkActions lists, per page, each link's /A, or
 * else its /Dest, as PDF text. Inline writes nested indirect objects in place, but leaves pages as
 * references.
 */
#include "PlantedLinks.h"

#include <cstdio>
#include <map>
#include <regex>

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace linktest {

void PlantLinks(const std::string& in, const std::string& out, const std::vector<Planted>& links,
                const std::function<void(QPDF&)>& more)
{
    QPDF pdf;
    pdf.processFile(in.c_str());
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    std::map<int, int> placed;
    for (const Planted& link : links) {
        std::string text = link.entries;
        std::smatch m;
        // Each pass replaces the first placeholder and searches again until none is left; pages.at
        // throws for a page number past the end.
        while (std::regex_search(text, m, std::regex(R"(\{page (\d+)\})")))
            text = m.prefix().str() + pages.at(std::stoi(m[1])).unparse() + m.suffix().str();
        // Rows count per page: row 0 is [72 700 200 720], row 1 is [72 670 200 690].
        const int row = placed[link.page]++;
        const std::string rect = "[72 " + std::to_string(700 - 30 * row) + " 200 " + std::to_string(720 - 30 * row) + "]";
        QPDFObjectHandle annot = pdf.makeIndirectObject(
            QPDFObjectHandle::parse(&pdf, "<< /Type /Annot /Subtype /Link /Rect " + rect + " /Border [0 0 1] " + text + " >>"));
        QPDFObjectHandle page = pages.at(link.page);
        // A page without an /Annots array is given an empty one before the link is appended.
        if (!page.getKey("/Annots").isArray())
            page.replaceKey("/Annots", QPDFObjectHandle::newArray());
        page.getKey("/Annots").appendItem(annot);
    }
    if (more)
        more(pdf);
    // The writer keeps the name's pointer until write().
    const std::string temporary = out + ".tmp";
    QPDFWriter writer(pdf, temporary.c_str());
    writer.write();
    std::rename(temporary.c_str(), out.c_str());
}

namespace {

// The object as PDF syntax with indirect objects written in place (pages
// stay references, so that a chain of objects always ends).
std::string Inline(QPDFObjectHandle obj, int depth)
{
    // The depth cap of 8 and the page exception both stop the expansion; the object is then
    // written in its unparsed form.
    if (depth > 8 || (obj.isIndirect() && obj.isDictionary() && obj.getKey("/Type").isNameAndEquals("/Page")))
        return obj.unparse();
    if (obj.isArray()) {
        std::string text = "[";
        for (QPDFObjectHandle item : obj.aitems())
            text += " " + Inline(item, depth + 1);
        return text + " ]";
    }
    if (obj.isDictionary()) {
        std::string text = "<<";
        for (auto& [key, value] : obj.ditems())
            text += " " + key + " " + Inline(value, depth + 1);
        return text + " >>";
    }
    // Scalars and direct values are written resolved, so an indirect number appears as its value.
    return obj.unparseResolved();
}

} // namespace

// Non-Link annotations are skipped, and a page without an /Annots array yields an empty list. The
// outer list has one entry per page, in page order.
std::vector<std::vector<std::string>> LinkActions(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<std::vector<std::string>> result;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        std::vector<std::string> actions;
        QPDFObjectHandle annots = page.getKey("/Annots");
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annot = annots.getArrayItem(i);
            if (!annot.getKey("/Subtype").isNameAndEquals("/Link"))
                continue;
            QPDFObjectHandle action = annot.getKey("/A");
            actions.push_back(Inline(action.isNull() ? annot.getKey("/Dest") : action, 0));
        }
        result.push_back(actions);
    }
    return result;
}

} // namespace linktest
