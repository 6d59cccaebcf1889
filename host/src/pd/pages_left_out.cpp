/*
 * Decides whether a bookmark leads to a source page that stays behind. The constructor builds a
 * name-tree helper once, when the catalog's /Names has a /Dests dictionary. leadsToOne takes the
 * bookmark's /Dest, or else a GoTo action's /D, and resolved turns a name or string into an
 * explicit array. The array's first item is then checked against the source's pages and the kept
 * set.
 */
#include "pd/pages_left_out.h"

#include <utility>

#include "cos/cos_helpers.h"

namespace host::detail {

PagesLeftOut::PagesLeftOut(QPDF& source, std::function<bool(const QPDFObjGen&)> isSourcePage, ObjGenSet kept)
    : m_source(source), m_isSourcePage(std::move(isSourcePage)), m_kept(std::move(kept))
{
    // Without a /Names /Dests dictionary m_tree stays null, and resolved then answers null for
    // every string destination.
    QPDFObjectHandle names = catalogOf(source).getKey("/Names");
    if (names.isDictionary() && names.getKey("/Dests").isDictionary())
        m_tree = std::make_unique<QPDFNameTreeObjectHelper>(names.getKey("/Dests"), source);
}

bool PagesLeftOut::leadsToOne(QPDFObjectHandle item)
{
    QPDFObjectHandle dest = item.getKey("/Dest");
    if (dest.isNull()) {
        QPDFObjectHandle action = item.getKey("/A");
        if (!action.isDictionary() || !hasName(action, "/S", "/GoTo"))
            return false;
        dest = action.getKey("/D");
    }
    dest = resolved(dest);
    // A destination that resolves to nothing, or to an empty array, leads nowhere, so the bookmark
    // is carried rather than left out.
    if (!dest.isArray() || dest.getArrayNItems() < 1)
        return false;
    const QPDFObjectHandle page = dest.getArrayItem(0);
    // Only an indirect page reference can be matched by object number; a direct first item, or a
    // page of another document, never counts as left behind.
    return page.isIndirect() && m_isSourcePage(page.getObjGen()) && !m_kept.count(page.getObjGen());
}

QPDFObjectHandle PagesLeftOut::resolved(QPDFObjectHandle dest)
{
    if (dest.isName()) {
        QPDFObjectHandle dests = catalogOf(m_source).getKey("/Dests");
        dest = dests.isDictionary() ? dests.getKey(dest.getName()) : QPDFObjectHandle::newNull();
    } else if (dest.isString()) {
        QPDFObjectHandle found;
        if (!m_tree || !m_tree->findObject(dest.getUTF8Value(), found))
            return QPDFObjectHandle::newNull();
        dest = found;
    }
    if (dest.isDictionary())
        dest = dest.getKey("/D");
    return dest;
}

bool outlineItemIsOpen(QPDFObjectHandle item)
{
    QPDFObjectHandle count = item.getKey("/Count");
    // A missing or non-integer /Count reads as open; /Count 0 is open, /Count -3 closed.
    return !count.isInteger() || count.getIntValue() >= 0;
}

} // namespace host::detail
