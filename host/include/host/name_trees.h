// Name trees of the catalog's /Names dictionary (/Dests, /JavaScript,
// /EmbeddedFiles, ...): keys are byte strings kept in sorted order, values
// are stored as given.
//
// A PDNameTree names one tree of one document by its key in /Names; the
// tree's root is looked up at each call, so a handle taken before the tree
// existed sees it once it is made. Walks are guarded against cycles and
// depth; lookups descend by /Limits. Every change sets the document's
// needs-save flag.
#pragma once

#include <string_view>

#include "host/cos.h"
#include "host/pd.h"

namespace host {

class PDNameTree {
public:
    PDNameTree() = default;
    PDNameTree(PDDoc doc, ASAtom which) : m_doc(std::move(doc)), m_which(which) {}
    bool isNull() const { return m_doc.isNull(); }
    const PDDoc& doc() const { return m_doc; }
    // The tree's key in the catalog's /Names ("Dests", ...).
    ASAtom which() const { return m_which; }
    bool operator==(const PDNameTree&) const = default;

private:
    PDDoc m_doc;
    ASAtom m_which = NullAtom;
};

// The handle of the tree `which` of `doc`, whether or not the document has
// that tree yet.
PDNameTree documentNameTree(const PDDoc& doc, ASAtom which);
// True when the document has the tree: /Names /<which> is a dictionary.
bool nameTreeIsValid(const PDNameTree& tree);
// Makes an empty tree when the document has none; an existing tree stays
// as it is.
void createNameTree(const PDNameTree& tree);
// The value stored under `key`, as stored; the null object when the tree
// or the key is missing.
CosObj nameTreeLookup(const PDNameTree& tree, std::string_view key);
// Puts `value` under `key` (a string key), replacing any entry of that
// key; makes the tree when missing. The tree stays sorted, its /Limits
// right and its leaves evenly filled.
void nameTreePut(const PDNameTree& tree, std::string_view key, const CosObj& value);
// Removes `key`; answers whether it was there.
bool nameTreeRemove(const PDNameTree& tree, std::string_view key);
// Calls `visit` with each key and value in tree order, keys as stored (a
// damaged tree may hold keys that are not strings). Stops when `visit`
// answers false; answers whether it ran to the end. A missing tree has no
// entries.
bool nameTreeEnumerate(const PDNameTree& tree, const CosEnumProc& visit);

} // namespace host
