// The "Dests" name tree of one document: its named destinations by name.
//
// Listing goes through one table of names that every CPDFNameTree shares:
// constructing any CPDFNameTree empties it, Load refills it from one
// document, GetCount and GetNameByIndex read it. A caller that lists names
// reads them all before it constructs or loads another tree.
//
// Host errors are caught by Put only; the other operations let them reach
// the caller.
#pragma once

#include <cstdint>

#include "Platform/CString.h"
#include "host/cos.h"
#include "host/name_trees.h"
#include "host/pd.h"

class CPDFNameTree {
public:
    // The most names the shared table holds; further names are dropped.
    static constexpr int32_t kMaxNames = 65536;

    // Empties the shared table.
    explicit CPDFNameTree(const host::PDDoc& doc);

    // True when the document has a "Dests" tree.
    bool IsValid() const;
    // Makes the tree when the document has none; answers IsValid().
    bool Create();
    // The value stored under the name's bytes, into *value; false when
    // there is none.
    bool Get(CString name, host::CosObj* value) const;
    // Stores the value under the name, making the tree first when needed;
    // false when the tree cannot be made or the host fails.
    bool Put(CString name, const host::CosObj& value);
    // Refills the shared table with the tree's string keys in tree order,
    // each up to its first zero byte. False, table empty, without a tree.
    bool Load();
    int32_t GetCount() const;
    // The name at 0 ... GetCount() - 1; empty for any other index.
    CString GetNameByIndex(int32_t index) const;

private:
    host::PDNameTree mTree;
    host::PDDoc mPDDoc;
};

// One entry of Load's walk: a string key joins the shared table while it
// has room. Always true, so the walk runs to the end of the tree.
bool NameTreeEnumProc(const host::CosObj& key, const host::CosObj& value, void* clientData);
