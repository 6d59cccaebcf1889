/*
 * Writes a PDF out as text lines that do not depend on object numbers, so two files can be
 * compared line by line. ContentWriter replaces each indirect reference with a page index or with
 * a label #K, assigned in order of first reach, and queues each newly labelled object. bodies()
 * drains that queue and writes each object once. pdfContent writes the pages, the outline walk,
 * the name trees, the catalog and the information dictionary, calling bodies() after each section.
 * firstDifference compares two such outputs.
 */
#include "PdfContent.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace testsupport {
namespace {

class ContentWriter {
public:
    // Pages are numbered 0-based in document order before anything is written, so a reference to a
    // page prints as "page N" and is never labelled or queued.
    explicit ContentWriter(QPDF& qpdf) : m_qpdf(qpdf)
    {
        for (auto& page : QPDFPageDocumentHelper(qpdf).getAllPages())
            m_pages[page.getObjectHandle().getObjGen()] = static_cast<int>(m_pages.size());
    }

    // Direct objects are written inline and indirect ones as a reference. A label is assigned on
    // first sight, so the same object seen again gives the same #K and is queued only once.
    std::string value(QPDFObjectHandle item, const std::set<std::string>& skip = {})
    {
        if (item.isIndirect()) {
            const QPDFObjGen og = item.getObjGen();
            if (auto page = m_pages.find(og); page != m_pages.end())
                return "page " + std::to_string(page->second);
            auto known = m_labels.find(og);
            if (known == m_labels.end()) {
                known = m_labels.emplace(og, static_cast<int>(m_labels.size())).first;
                m_queue.push_back(item);
            }
            return "#" + std::to_string(known->second);
        }
        return body(item, skip);
    }

    std::string body(QPDFObjectHandle item, const std::set<std::string>& skip = {})
    {
        // The stream's dictionary is written without /Length, followed by the raw byte count and a
        // std::hash digest of the raw, undecoded bytes. That digest is implementation-defined, so
        // outputs compare only within one build.
        if (item.isStream()) {
            std::shared_ptr<Buffer> data = item.getRawStreamData();
            const std::string bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            return body(item.getDict(), {"/Length"}) + " stream " + std::to_string(bytes.size()) + " " +
                   std::to_string(std::hash<std::string>{}(bytes));
        }
        if (item.isArray()) {
            std::string out = "[";
            for (auto& element : item.aitems())
                out += " " + value(element);
            return out + " ]";
        }
        if (item.isDictionary()) {
            std::string out = "<<";
            // Null entries are skipped, so a key set to null writes the same as an absent key.
            // Keys in `skip` apply only at this level, not inside nested values.
            for (auto& [key, element] : item.ditems())
                if (!skip.count(key) && !element.isNull())
                    out += " " + key + " " + value(element);
            return out + " >>";
        }
        // Scalars such as numbers, names, strings and booleans are written by qpdf's own unparser.
        return item.unparseResolved();
    }

    // The bodies of the objects reached so far and those they reach.
    std::string bodies()
    {
        std::string out;
        // The queue can grow while it drains, because body() labels new objects it reaches; the
        // loop ends only when everything reachable has been written.
        while (!m_queue.empty()) {
            QPDFObjectHandle item = m_queue.front();
            m_queue.pop_front();
            // Every queued object already has its label, given in value() when it was queued.
            const int label = m_labels[item.getObjGen()];
            out += "#" + std::to_string(label) + " = " + body(item) + "\n";
        }
        return out;
    }

private:
    QPDF& m_qpdf;
    std::map<QPDFObjGen, int> m_pages;
    std::map<QPDFObjGen, int> m_labels;
    std::deque<QPDFObjectHandle> m_queue;
};

} // namespace

std::string pdfContent(const std::string& path)
{
    QPDF qpdf;
    // processFile throws on a file qpdf cannot open or parse, and nothing here catches it.
    qpdf.processFile(path.c_str());
    ContentWriter writer(qpdf);
    std::string out;
    int index = 0;
    for (auto& page : QPDFPageDocumentHelper(qpdf).getAllPages())
        out += "page " + std::to_string(index++) + ": " + writer.body(page.getObjectHandle(), {"/Parent"}) + "\n";
    out += writer.bodies();

    QPDFObjectHandle root = qpdf.getRoot();
    QPDFObjectHandle outlines = root.getKey("/Outlines");
    if (outlines.isDictionary()) {
        // The outline root is written without /First and /Last. Its items come through the walk
        // below, where position and dashes show order and depth in place of labels.
        out += "outline " + writer.body(outlines, {"/First", "/Last"}) + "\n";
        std::set<QPDFObjGen> seen;
        std::function<void(QPDFObjectHandle, int)> walk = [&](QPDFObjectHandle parent, int depth) {
            for (QPDFObjectHandle item = parent.getKey("/First"); item.isDictionary(); item = item.getKey("/Next")) {
                // An item already visited ends that sibling chain, so a /Next loop cannot repeat
                // forever.
                if (!seen.insert(item.getObjGen()).second)
                    break;
                // Items at depth 1 get one dash. Their sibling and parent links are skipped
                // because position already shows them.
                out += std::string(static_cast<size_t>(depth), '-') +
                       writer.body(item, {"/Parent", "/First", "/Last", "/Next", "/Prev"}) + "\n";
                walk(item, depth + 1);
            }
        };
        walk(outlines, 1);
        out += writer.bodies();
    }
    QPDFObjectHandle names = root.getKey("/Names");
    if (names.isDictionary()) {
        for (auto& [key, tree] : names.ditems()) {
            out += "names " + key + ":\n";
            if (tree.isDictionary())
                for (auto& [name, target] : QPDFNameTreeObjectHelper(tree, qpdf))
                    out += "  (" + name + ") " + writer.value(target) + "\n";
        }
        out += writer.bodies();
    }
    // Entries already covered above are skipped. Writing the catalog after those sections means
    // its other references get labels after theirs.
    out += "catalog " + writer.body(root, {"/Pages", "/Outlines", "/Names"}) + "\n";
    out += writer.bodies();
    QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
    if (info.isDictionary())
        out += "info " + writer.body(info, {"/Producer", "/ModDate"}) + "\n";
    return out + writer.bodies();
}

std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string left;
    std::string right;
    // Lines are read in step. When one text runs out first, its shown line is empty, because
    // getline clears the string before it fails.
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight)
            return {};
        if (moreLeft != moreRight || left != right)
            return "line " + std::to_string(line) + ":\n  " + left + "\n  " + right;
    }
}

} // namespace testsupport
