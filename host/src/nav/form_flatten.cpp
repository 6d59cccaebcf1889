// Flattening: the widgets of pages become page content, and leave the
// pages and the form.
#include <algorithm>

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "nav/appearance_drawing.h"
#include "nav/form_tree.h"

namespace host {
namespace {

using detail::AppearanceDrawing;
using detail::translateErrors;

void eraseFrom(QPDFObjectHandle array, QPDFObjectHandle item)
{
    if (!array.isArray())
        return;
    for (int index = array.getArrayNItems() - 1; index >= 0; --index) {
        if (detail::sameHandle(array.getArrayItem(index), item))
            array.eraseItem(index);
    }
}

// Takes a flattened widget out of the form: from its field's /Kids, and
// every field left with no kid from its parent (or from /Fields). Each call
// looks through whole arrays: for the few widgets the tree walk below does
// not reach.
void removeFromForm(QPDF& qpdf, QPDFObjectHandle widget)
{
    QPDFObjectHandle form = detail::acroForm(qpdf);
    QPDFObjectHandle fields = form.isNull() ? form : form.getKey("/Fields");
    QPDFObjectHandle node = widget;
    if (!widget.hasKey("/T")) {
        QPDFObjectHandle parent = widget.getKey("/Parent");
        if (!parent.isDictionary())
            return eraseFrom(fields, widget);
        eraseFrom(parent.getKey("/Kids"), widget);
        node = parent;
    }
    for (int depth = 0; node.isDictionary() && depth <= detail::MaxFieldDepth; ++depth) {
        QPDFObjectHandle kids = node.getKey("/Kids");
        const bool empty = !kids.isArray() || kids.getArrayNItems() == 0;
        // A field that is its own widget has no kids; it goes with the widget.
        if (!empty && !detail::sameHandle(node, widget))
            return;
        QPDFObjectHandle parent = node.getKey("/Parent");
        if (!parent.isDictionary())
            return eraseFrom(fields, node);
        eraseFrom(parent.getKey("/Kids"), node);
        node = parent;
    }
}

// The widgets flattened by one call, taken out of the form together once
// every page is done: the field tree is walked once and each array in it
// rewritten at most once, so that flattening a form of many fields costs
// what its size does (taking the widgets out one by one searched the whole
// /Fields array for each).
class FlattenedWidgets {
public:
    void add(QPDFObjectHandle widget)
    {
        if (widget.isIndirect())
            m_ids.insert(widget.getObjGen());
        else
            m_direct.push_back(widget);
        m_all.push_back(widget);
    }
    bool contains(QPDFObjectHandle item) const
    {
        if (item.isIndirect())
            return m_ids.count(item.getObjGen()) != 0;
        return std::any_of(m_direct.begin(), m_direct.end(),
                           [&](const QPDFObjectHandle& widget) { return detail::sameHandle(widget, item); });
    }

    // Takes every widget out of the form, and every field left without a kid.
    void takeOutOfForm(QPDF& qpdf)
    {
        if (m_all.empty())
            return;
        QPDFObjectHandle form = detail::acroForm(qpdf);
        if (form.isDictionary()) {
            detail::ObjGenSet visited;
            keepOnly(form.getKey("/Fields"), [&](QPDFObjectHandle field) { return prune(field, visited, 0); });
        }
        // Widgets whose fields the form does not list (or direct ones, which
        // cannot be told apart by number) go as they always did.
        for (const QPDFObjectHandle& widget : m_all)
            if (!widget.isIndirect() || !m_removed.count(widget.getObjGen()))
                removeFromForm(qpdf, widget);
    }

private:
    // Rewrites `array` without the items `gone` answers true for; whether
    // any went.
    template <typename Gone>
    static bool keepOnly(QPDFObjectHandle array, Gone gone)
    {
        if (!array.isArray())
            return false;
        std::vector<QPDFObjectHandle> kept;
        bool removed = false;
        for (QPDFObjectHandle& item : array.getArrayAsVector()) {
            if (gone(item))
                removed = true;
            else
                kept.push_back(item);
        }
        if (removed)
            array.setArrayFromVector(kept);
        return removed;
    }

    // Takes the widgets out of the tree under `node`, and every field left
    // with no kid; whether `node` itself goes.
    bool prune(QPDFObjectHandle node, detail::ObjGenSet& visited, int depth)
    {
        if (!node.isDictionary())
            return false;
        if (node.isIndirect() && m_ids.count(node.getObjGen())) {
            m_removed.insert(node.getObjGen());
            return true;
        }
        if (depth > detail::MaxFieldDepth || (node.isIndirect() && !visited.insert(node.getObjGen()).second))
            return false;
        QPDFObjectHandle kids = node.getKey("/Kids");
        const bool removed =
            keepOnly(kids, [&](QPDFObjectHandle kid) { return prune(kid, visited, depth + 1); });
        return removed && kids.getArrayNItems() == 0;
    }

    detail::ObjGenSet m_ids;
    std::vector<QPDFObjectHandle> m_direct;
    std::vector<QPDFObjectHandle> m_all;
    detail::ObjGenSet m_removed;
};

// A text or choice widget is drawn from its value when it has no normal
// appearance, or when the form asks viewers to draw every appearance:
// otherwise flattening would keep a stale or empty one.
void drawIfNeeded(QPDF& qpdf, QPDFObjectHandle widget, bool formNeedsAppearances)
{
    QPDFObjectHandle field = widget.hasKey("/T") ? widget : widget.getKey("/Parent");
    const ASAtom type = detail::atomOfName(detail::inheritedEntry(field, "/FT"));
    if (type != atomFromString("Tx") && type != atomFromString("Ch"))
        return;
    if (formNeedsAppearances || !QPDFAnnotationObjectHelper(widget).getAppearanceStream("/N").isStream())
        detail::drawWidgetAppearance(qpdf, field, widget);
}

bool flattenPage(QPDF& qpdf, QPDFObjectHandle page, int rotation, FlattenedWidgets& taken)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray())
        return false;
    std::string content;
    AppearanceDrawing drawing(page, rotation);
    QPDFObjectHandle form = detail::acroForm(qpdf);
    const bool formNeedsAppearances = form.isDictionary() && form.getKey("/NeedAppearances").isBool()
                                      && form.getKey("/NeedAppearances").getBoolValue();
    std::vector<QPDFObjectHandle> flattened;
    for (auto& annot : annots.getArrayAsVector()) {
        if (!detail::hasName(annot, "/Subtype", "/Widget"))
            continue;
        drawIfNeeded(qpdf, annot, formNeedsAppearances);
        content += drawing.draw(annot);
        // Hidden widgets and widgets without appearance show nothing; they
        // leave the page all the same, as the form does.
        flattened.push_back(annot);
    }
    if (flattened.empty())
        return false;
    if (!content.empty()) {
        // The page's own content is wrapped so that its graphics state
        // cannot leak into the drawings.
        QPDFPageObjectHelper helper(page);
        helper.addPageContents(QPDFObjectHandle::newStream(&qpdf, "q\n"), true);
        helper.addPageContents(QPDFObjectHandle::newStream(&qpdf, "\nQ\n" + content), false);
    }
    for (auto& widget : flattened)
        taken.add(widget);
    std::vector<QPDFObjectHandle> kept;
    for (auto& annot : annots.getArrayAsVector())
        if (!taken.contains(annot))
            kept.push_back(annot);
    annots.setArrayFromVector(kept);
    if (annots.getArrayNItems() == 0)
        page.removeKey("/Annots");
    return true;
}

} // namespace

void flattenPages(const PDDoc& doc, int first, int last)
{
    const int count = pageCount(doc);
    if (first < 0 || last < first || last >= count)
        raise(errors::PDPageRange, "pages " + std::to_string(first) + " to " + std::to_string(last) + " of " + std::to_string(count));
    QPDF& qpdf = detail::qpdfOf(doc);
    FlattenedWidgets taken;
    for (int index = first; index <= last; ++index) {
        PDPage page = acquirePage(doc, index);
        const bool changed = translateErrors(errors::PDBadObject, [&] {
            return flattenPage(qpdf, page.dict().handle(), pageRotation(page), taken);
        });
        if (changed)
            notifyPageContentsChanged(page);
    }
    translateErrors(errors::PDBadObject, [&] {
        taken.takeOutOfForm(qpdf);
        QPDFObjectHandle form = detail::acroForm(qpdf);
        QPDFObjectHandle fields = form.isNull() ? form : form.getKey("/Fields");
        if (form.isDictionary() && (!fields.isArray() || fields.getArrayNItems() == 0))
            detail::catalogOf(qpdf).removeKey("/AcroForm");
    });
    detail::touch(doc);
}

} // namespace host
