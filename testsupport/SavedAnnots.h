// The annotations of a saved PDF as an independent reader (qpdf, not the
// host layer under test) sees them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

struct SavedAnnot {
    std::string subtype;               // without the slash
    std::vector<double> rect;          // as written: [left bottom right top]
    std::set<std::string> keys;        // every key, without slashes
    std::map<std::string, std::string> strings; // string entries, by key
    std::set<std::string> indirectKeys; // entries stored as references
};

// The annotations of page `page` (0-based) of the PDF in `bytes`, in
// their /Annots order.
std::vector<SavedAnnot> savedAnnots(const std::string& bytes, int page);

} // namespace testsupport
