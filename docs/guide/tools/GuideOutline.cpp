/*
 * Turns a flat list of headings into nested PDF bookmarks and writes a copy of the input with
 * them. writeOutline makes one indirect item per heading, each with an /XYZ destination, and picks
 * its parent from a stack of headings still open for children. link then fills in the sibling,
 * parent, child and count keys. Exceptions come back as their message.
 */
#include "GuideOutline.h"

#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace guide {

namespace {

// Children are kept as indexes into one vector, since push_back may move the nodes.
struct Node {
    QPDFObjectHandle item;
    std::vector<size_t> children;
};

// Links the items of `children` to each other and to `parent`, and gives
// `parent` its /First, /Last and (open) /Count.
int link(std::vector<Node>& nodes, const std::vector<size_t>& children, QPDFObjectHandle parent)
{
    // Every item is left open, so /Count covers all descendants: a root whose first child holds
    // three items and whose second holds none gets 1 + 3 + 1 = 5.
    int shown = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Node& node = nodes[children[i]];
        node.item.replaceKey("/Parent", parent);
        if (i > 0)
            node.item.replaceKey("/Prev", nodes[children[i - 1]].item);
        if (i + 1 < children.size())
            node.item.replaceKey("/Next", nodes[children[i + 1]].item);
        const int below = link(nodes, node.children, node.item);
        shown += 1 + below;
    }
    // A leaf gets no /First, /Last or /Count.
    if (!children.empty()) {
        parent.replaceKey("/First", nodes[children.front()].item);
        parent.replaceKey("/Last", nodes[children.back()].item);
        parent.replaceKey("/Count", QPDFObjectHandle::newInteger(shown));
    }
    return shown;
}

} // namespace

std::string writeOutline(const std::string& input, const std::string& output, const std::vector<Heading>& headings)
{
    try {
        QPDF pdf;
        pdf.processFile(input.c_str());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        std::vector<Node> nodes;
        std::vector<size_t> roots;
        std::vector<std::pair<int, size_t>> open; // level and node of the headings that can take children
        for (const Heading& heading : headings) {
            if (heading.sheet < 0 || size_t(heading.sheet) >= pages.size())
                return "the heading \"" + heading.title + "\" lies beyond the last page";
            QPDFObjectHandle page = pages[size_t(heading.sheet)];
            // /XYZ measures y from the bottom, so a heading 100 points below the top of a
            // 792-point page becomes 692. The null left and zoom keep the viewer's own.
            const double pageTop = page.getKey("/MediaBox").getArrayItem(3).getNumericValue();
            QPDFObjectHandle destination = QPDFObjectHandle::newArray();
            destination.appendItem(page);
            destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
            destination.appendItem(QPDFObjectHandle::newNull());
            destination.appendItem(QPDFObjectHandle::newReal(pageTop - heading.topPoints, 2));
            destination.appendItem(QPDFObjectHandle::newNull());
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(heading.title));
            item.replaceKey("/Dest", destination);

            // Pops headings at the same or a deeper level. For levels 1, 2, 3, 2, the last heading
            // pops the 3 and the 2 and nests under the 1. A skipped level (1 then 3) also nests
            // under the 1.
            while (!open.empty() && open.back().first >= heading.level)
                open.pop_back();
            nodes.push_back({item, {}});
            const size_t index = nodes.size() - 1;
            if (open.empty())
                roots.push_back(index);
            else
                nodes[open.back().second].children.push_back(index);
            open.emplace_back(heading.level, index);
        }
        // With no headings, the copy is written without an outline.
        if (!roots.empty()) {
            QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
            link(nodes, roots, outlines);
            QPDFObjectHandle root = pdf.getRoot();
            root.replaceKey("/Outlines", outlines);
            // /UseOutlines opens the bookmarks panel when the file is opened.
            root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        }
        QPDFWriter writer(pdf, output.c_str());
        writer.write();
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace guide
