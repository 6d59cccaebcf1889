// The parts of page insertion, one file each: pages and annotations,
// form fields, outline, threads, document-level content.
#pragma once

#include <functional>

#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "cos/cos_copier.h"
#include "cos/cos_helpers.h"
#include "host/outline_depth.h"

namespace host::detail {

// What insertion remembers about one source document inside one target,
// across calls: the copies made so far (so shared resources are copied
// once), the pages inserted and the form fields created or joined.
struct InsertSession {
    std::weak_ptr<DocState> source;
    // The source's change counter when the copies were made: copies of a
    // source changed since are stale.
    uint64_t sourceChangeCount = 0;
    std::unique_ptr<CosCopier> copier;
    ObjGenMap<QPDFObjectHandle> fields;
    // The target's page list version right after this session's last
    // insertion: while it holds, every page the copier maps to is still in
    // the target, and pages inserted one call at a time need no recheck.
    uint64_t targetPageListVersion = ~uint64_t(0);
};

struct InsertContext {
    QPDF& target;
    QPDF& source;
    InsertSession& session;
    CosCopier& copier;
    // (source page, inserted page) of this call, in order.
    std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> pages;
    // Titles the bookmark that holds the source's outline.
    std::string sourceLabel;
    // The target's fields by partial name under each parent (the form's
    // top level under the null object number), built when first asked
    // during this call and kept up to date as fields are added.
    std::map<QPDFObjGen, std::unordered_map<std::string, QPDFObjectHandle>> fieldNames;
    // The annotations and bookmarks this call made: what may lead to a
    // named destination that is renamed on the way in.
    std::vector<QPDFObjectHandle> navigationCopies;
};

inline bool isWidget(QPDFObjectHandle annot)
{
    return hasName(annot, "/Subtype", "/Widget");
}

// Whether the dictionary is a form field (a widget may be its own field).
inline bool isField(QPDFObjectHandle item)
{
    return item.hasKey("/T") || item.hasKey("/FT");
}

// Joins the copy `widget` of the source widget `sourceWidget` to the
// target's form: its fields come along (or join same-named fields).
void attachWidgetFields(InsertContext& context, QPDFObjectHandle sourceWidget, QPDFObjectHandle widget);
// With `leaveOutOtherPages`, a bookmark that leads to a source page not
// inserted is left out and its children take its place.
void insertOutline(InsertContext& context, bool leaveOutOtherPages);
void insertThreads(InsertContext& context);
void insertDocumentContent(InsertContext& context);
void insertNamedDestinations(InsertContext& context);
// The names of a source's named destinations that changed on their way
// into another file: the tree's names as text, the catalog's /Dests names
// with their slash, each taking the source's name to its new one.
struct DestinationRenames {
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> names;
    bool empty() const { return strings.empty() && names.empty(); }
};
// Takes the named destinations of `source` into a file whose names `taken`
// tells (a name of its tree, or of its /Dests without the slash): first
// those of its name tree, then those of its /Dests, each under its own name
// when free, otherwise the first free of name_2, name_3 ...
// `put(inTree, name, value)` puts one in under its name there (the /Dests
// name with its slash), so that the next names see it taken. Answers the
// names that changed.
DestinationRenames takeNamedDestinations(
    QPDF& source, const std::function<bool(const std::string&)>& taken,
    const std::function<void(bool inTree, const std::string& name, QPDFObjectHandle value)>& put);

// Puts `page` (an indirect page dictionary not in the tree) after page
// `afterIndex` of the list `pages` (BeforeFirstPage, AfterLastPage allowed).
void placePage(QPDF& qpdf, const std::vector<QPDFObjectHandle>& pages, QPDFObjectHandle page, int afterIndex);

// Walks of structures read from files stop at these bounds.
constexpr int MaxFieldDepth = 64;
// The levels of a carried outline: as many as the bookmark walks read.
constexpr int MaxOutlineDepth = BookmarkWalkLevels;
constexpr size_t MaxChainLength = 1000000;

} // namespace host::detail
