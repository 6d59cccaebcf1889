// Access to the shared document state from the PD calls.
#pragma once

#include "cos/doc_state.h"
#include "host/pd.h"

namespace host::detail {

// The state of an open document; raises PDBadObject for a null or closed one.
inline DocState& openState(const PDDoc& doc)
{
    if (!doc.state() || !doc.state()->qpdf)
        raise(errors::PDBadObject, "the document is not open");
    return *doc.state();
}

// A page tree deeper than this is damaged or hostile.
constexpr int MaxPageTreeDepth = 64;

// The value of an inheritable page attribute: on the page or on its nearest
// ancestor that has it; a null handle when none has it.
inline QPDFObjectHandle inheritedAttribute(QPDFObjectHandle page, const char* key)
{
    QPDFObjectHandle node = page;
    for (int depth = 0; depth < MaxPageTreeDepth && node.isDictionary(); ++depth) {
        QPDFObjectHandle value = node.getKey(key);
        if (!value.isNull())
            return value;
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

// A rectangle as PDF writes it: [left bottom right top], normalised.
inline QPDFObjectHandle rectArray(const ASFixedRect& rect)
{
    const ASFixedRect r = fixedRectNormalize(rect);
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (ASFixed value : {r.left, r.bottom, r.right, r.top})
        array.appendItem(QPDFObjectHandle::newReal(fixedToDouble(value), 5, true));
    return array;
}

} // namespace host::detail
