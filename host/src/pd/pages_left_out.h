// Which bookmarks of a source lead to one of its pages that stays behind,
// when some of its pages go into another file: what page insertion and the
// page-file writer both leave out of the outline they carry.
#pragma once

#include <functional>
#include <memory>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "cos/doc_state.h"

namespace host::detail {

class PagesLeftOut {
public:
    // `isSourcePage` tells the pages of `source`; `kept` holds those that go
    // along.
    PagesLeftOut(QPDF& source, std::function<bool(const QPDFObjGen&)> isSourcePage, ObjGenSet kept);

    // Whether the bookmark leads to a page of the source not kept, through
    // an explicit destination or a named one. What led nowhere in the
    // source does not count.
    bool leadsToOne(QPDFObjectHandle item);

private:
    // The explicit destination a name stands for (a dictionary's /D).
    QPDFObjectHandle resolved(QPDFObjectHandle dest);

    QPDF& m_source;
    std::function<bool(const QPDFObjGen&)> m_isSourcePage;
    ObjGenSet m_kept;
    std::unique_ptr<QPDFNameTreeObjectHelper> m_tree;
};

// Whether an outline item shows its children (no /Count, or one not below
// zero).
bool outlineItemIsOpen(QPDFObjectHandle item);

} // namespace host::detail
