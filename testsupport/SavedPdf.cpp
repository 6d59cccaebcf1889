/*
 * Saves a host document as a full copy to a file, parses that file with qpdf, and lets tests fetch
 * pages and annotations and print any object as text with its references followed. page, annot and
 * describe all read the QPDF object that the constructor filled.
 */
#include "SavedPdf.h"

#include <functional>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include "host/files.h"

namespace testsupport {
namespace {

// Deep enough for any action or annotation a test looks at; a structure
// that leads back into itself prints "..." there.
constexpr int DescribeDepth = 16;

} // namespace

SavedPdf::SavedPdf(const host::PDDoc& doc, const std::string& path) : m_path(path), m_qpdf(std::make_unique<QPDF>())
{
    // WriteCopy leaves the document bound to its own file. The parse that follows reads only what
    // was just written, and a qpdf parse failure throws out of the constructor.
    host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
    m_qpdf->processFile(path.c_str());
}

QPDFObjectHandle SavedPdf::page(int index)
{
    return QPDFPageDocumentHelper(*m_qpdf).getAllPages().at(static_cast<size_t>(index)).getObjectHandle();
}

QPDFObjectHandle SavedPdf::annot(int pageIndex, int index)
{
    return page(pageIndex).getKey("/Annots").getArrayItem(index);
}

std::string SavedPdf::describe(QPDFObjectHandle object)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*m_qpdf).getAllPages();
    std::function<std::string(QPDFObjectHandle, int)> text = [&](QPDFObjectHandle item, int depth) -> std::string {
        if (depth > DescribeDepth)
            return "...";
        // A reference to a page prints as its 0-based index instead of being expanded. A
        // destination such as [pageRef /Fit] therefore reads "[page 2 /Fit]", and the page's
        // /Parent chain is never walked.
        if (item.isIndirect()) {
            for (size_t index = 0; index < pages.size(); ++index) {
                if (pages[index].getObjectHandle().getObjGen() == item.getObjGen())
                    return "page " + std::to_string(index);
            }
        }
        if (item.isArray()) {
            std::string out = "[";
            // Items are joined by single spaces, so [1 2] prints exactly as "[1 2]".
            for (int index = 0; index < item.getArrayNItems(); ++index)
                out += (index ? " " : "") + text(item.getArrayItem(index), depth + 1);
            return out + "]";
        }
        if (item.isDictionary()) {
            std::string out = "<<";
            for (const std::string& key : item.getKeys())
                out += " " + key + " " + text(item.getKey(key), depth + 1);
            return out + " >>";
        }
        return item.unparseResolved();
    };
    return text(object, 0);
}

} // namespace testsupport
