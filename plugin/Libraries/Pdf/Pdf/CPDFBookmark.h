// One bookmark (outline item) of a document, or the outline's root. The
// wrapper never creates, relinks or destroys the bookmark; copying it copies
// the handle. Each operation is one host call and lets host errors reach
// the caller.
//
// A walk: wrap the root; when HasChildren, wrap GetFirstChild(); while
// IsValid, visit the bookmark (and its children the same way) and wrap
// GetNext(). The host ends every walk, also in damaged outlines.
#pragma once

#include <cstdint>

#include "host/actions.h"
#include "host/outlines.h"
#include "host/pd.h"

class CPDFBookmark {
public:
    explicit CPDFBookmark(const host::PDBookmark& bookmark);
    // The document's root bookmark.
    explicit CPDFBookmark(const host::PDDoc& doc);

    // False for a null pointer.
    bool IsEqual(const CPDFBookmark* other) const;
    // False for the value past the last sibling or child.
    bool IsValid() const;
    bool HasChildren() const;
    // The outline's count as the host reports it (the descendants shown).
    int32_t GetCount() const;
    host::PDBookmark GetFirstChild() const;
    host::PDBookmark GetNext() const;
    host::PDAction GetAction() const;
    void SetAction(const host::PDAction& action);

    operator host::PDBookmark() const { return mBookmark; }

private:
    host::PDBookmark mBookmark;
};
