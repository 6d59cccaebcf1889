// What the outline tests share: a document from a builder, the outline as
// qpdf reads it, and a check of every link and count as stored.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include "PdfFixtures.h"
#include "host/outlines.h"
#include "host/pd.h"

namespace outlinetest {

using namespace host;

inline PDDoc fixture(const testsupport::PdfBuilder& builder)
{
    return openDocumentFromMemory(builder.bytes(), "outline.pdf");
}

// The outline as qpdf reads it: titles (UTF-8) depth first, "-" per level.
inline std::vector<std::string> qpdfShape(QPDF& qpdf)
{
    std::vector<std::string> shape;
    QPDFOutlineDocumentHelper helper(qpdf);
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk = [&](auto items, int depth) {
        for (auto& item : items) {
            shape.push_back(std::string(depth, '-') + item.getTitle());
            walk(item.getKids(), depth + 1);
        }
    };
    walk(helper.getTopLevelOutlines(), 0);
    return shape;
}

// Checks every link and count of the outline as written; answers the
// first fault found, empty when there is none.
inline std::string outlineFault(QPDFObjectHandle node, bool isRoot)
{
    int shown = 0;
    QPDFObjectHandle previous = QPDFObjectHandle::newNull();
    for (QPDFObjectHandle child = node.getKey("/First"); child.isDictionary(); child = child.getKey("/Next")) {
        if (child.getKey("/Parent").getObjGen() != node.getObjGen())
            return "wrong /Parent";
        if (child.getKey("/Prev").isNull() != previous.isNull()
            || (!previous.isNull() && child.getKey("/Prev").getObjGen() != previous.getObjGen()))
            return "wrong /Prev";
        std::string fault = outlineFault(child, false);
        if (!fault.empty())
            return fault;
        QPDFObjectHandle count = child.getKey("/Count");
        shown += 1 + (count.isInteger() && count.getIntValue() > 0 ? count.getIntValue() : 0);
        previous = child;
    }
    if (!previous.isNull() && node.getKey("/Last").getObjGen() != previous.getObjGen())
        return "wrong /Last";
    QPDFObjectHandle count = node.getKey("/Count");
    const long long stored = count.isInteger() ? count.getIntValue() : 0;
    if (std::llabs(stored) != shown || (isRoot && stored < 0))
        return "wrong /Count: " + std::to_string(stored) + " for " + std::to_string(shown);
    return std::string();
}

inline std::vector<std::string> titles(const std::vector<PDBookmark>& items)
{
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(bookmarkTitle(item));
    return result;
}

// The stored outline of an open document checked as above.
inline std::string storedOutlineFault(const PDDoc& doc)
{
    return outlineFault(documentCatalog(doc).handle().getKey("/Outlines"), true);
}

} // namespace outlinetest
