// Annotations of pages, link annotations, and copying annotations and
// actions between documents.
//
// A PDAnnot is a handle on an annotation dictionary; two handles on one
// annotation compare equal. Indexes follow the page's /Annots order.
// Every change sets the document's needs-save flag.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "host/actions.h"
#include "host/color.h"
#include "host/cos.h"
#include "host/pd.h"

namespace host {

class PDAnnot {
public:
    PDAnnot() = default;
    explicit PDAnnot(CosObj dict) : m_dict(std::move(dict)) {}
    const CosObj& cosObj() const { return m_dict; }
    bool isNull() const { return m_dict.isNull(); }
    bool operator==(const PDAnnot& other) const { return m_dict == other.m_dict; }

private:
    CosObj m_dict;
};

// A link is an annotation of subtype "Link"; the link calls below also
// serve widgets, which carry actions the same way.
using PDLinkAnnot = PDAnnot;

namespace annotflags {
constexpr uint32_t Invisible = 0x01;
constexpr uint32_t Hidden = 0x02;
constexpr uint32_t Print = 0x04;
constexpr uint32_t NoZoom = 0x08;
constexpr uint32_t NoRotate = 0x10;
constexpr uint32_t NoView = 0x20;
constexpr uint32_t ReadOnly = 0x40;
constexpr uint32_t Locked = 0x80;
} // namespace annotflags

// ---- On pages -------------------------------------------------------------------

// A new indirect annotation {/Type /Annot /Subtype /Rect} for `page`'s
// document, not yet in the page's list.
PDAnnot createAnnot(const PDPage& page, ASAtom subtype, const ASFixedRect& rect);
int annotCount(const PDPage& page);
// Raises BadParameter for an index that is not on the page.
PDAnnot annotAt(const PDPage& page, int index);
// -1 when the annotation is not on this page.
int annotIndex(const PDPage& page, const PDAnnot& annot);
// Puts the annotation after the one at `afterIndex` (-1: first;
// AfterLastPage or an index past the end: last) and sets its /P. An
// annotation already on the page raises BadParameter.
void addAnnot(const PDPage& page, int afterIndex, const PDAnnot& annot);
// Takes the annotation at `index` off the page (the object stays).
void removeAnnot(const PDPage& page, int index);

// Puts annotations at the end of one page's list, each as
// addAnnot(page, AfterLastPage, annot) would, but reading the list once
// for all of them instead of once per annotation, so that a page given
// hundreds of links stays linear. When other calls changed the list in
// between (another array, another length or last item), it is read again.
class PageAnnotAppender {
public:
    explicit PageAnnotAppender(const PDPage& page);
    ~PageAnnotAppender();
    PageAnnotAppender(const PageAnnotAppender&) = delete;
    PageAnnotAppender& operator=(const PageAnnotAppender&) = delete;

    const PDPage& page() const { return m_page; }
    // Raises BadParameter for an annotation already on the page.
    void append(const PDAnnot& annot);
    // A new annotation, as createAnnot(page, subtype, rect) makes it, put at
    // the end as append puts it. The rectangles of the annotations made so
    // on one page share their numbers (a rectangle that changes is replaced
    // whole), which spares links by the hundred most of theirs.
    PDAnnot appendNew(ASAtom subtype, const ASFixedRect& rect);

private:
    struct Members;
    PDPage m_page;
    std::unique_ptr<Members> m_members;
};

// ---- Properties ------------------------------------------------------------------

// A dictionary makes an annotation; anything else the null annotation.
PDAnnot annotFromCosObj(const CosObj& obj);
// A dictionary with a /Subtype name.
bool annotIsValid(const PDAnnot& annot);
// Raises PDBadObject for an invalid annotation.
ASAtom annotSubtype(const PDAnnot& annot);
// Normalised; an annotation without a readable /Rect answers all zero.
ASFixedRect annotRect(const PDAnnot& annot);
void setAnnotRect(const PDAnnot& annot, const ASFixedRect& rect);
uint32_t annotFlags(const PDAnnot& annot);
void setAnnotFlags(const PDAnnot& annot, uint32_t flags);
// /C; false when the annotation has none (or it is empty: transparent).
bool annotColor(const PDAnnot& annot, PDColorValue& color);
void setAnnotColor(const PDAnnot& annot, const PDColorValue& color);
// Tells the document's observers that `key` of the annotation changed
// (DocEvent::AnnotationChanged with the annotation's page number).
void notifyAnnotChanged(const PDAnnot& annot, ASAtom key);

// ---- Links -----------------------------------------------------------------------

struct PDLinkBorder {
    int32_t hCornerRadius = 0;
    int32_t vCornerRadius = 0;
    int32_t width = 1;
    int32_t dashCount = 0;
    std::array<ASFixed, 10> dashes{};
    bool operator==(const PDLinkBorder&) const = default;
};

// /BS (/W, /D when its style is dashed) when present, else /Border
// [h v w [dashes]], else PDF's default [0 0 1].
PDLinkBorder linkBorder(const PDAnnot& annot);
// Writes /Border [h v w] or [h v w [dashes]], and keeps an existing /BS in
// step (/W, /D and /S). A dash count outside 0..10 raises BadParameter.
void setLinkBorder(const PDAnnot& annot, const PDLinkBorder& border);

enum class HighlightMode : int { None = 0, Invert = 1, Outline = 2, Push = 3 };
// /H; Invert when it is missing or unknown.
HighlightMode highlightMode(const PDAnnot& annot);
// Modes 0..3 write /N, /I, /O, /P; any other removes /H.
void setHighlightMode(const PDAnnot& annot, int mode);

// /A when it is a dictionary; else, with /Dest, a GoTo action built from
// it (not written into the document); else the null action.
PDAction linkAction(const PDAnnot& annot);
// Writes /A and removes /Dest (a bare named destination becomes /Dest);
// the null action removes both.
void setLinkAction(const PDAnnot& annot, const PDAction& action);

// ---- Copy and paste ---------------------------------------------------------------

// What a copy holds: its own objects, so that it outlives the document it
// came from. References to pages of that document are kept as page
// numbers and bound to the pages of those numbers when pasted (null where
// the target has no such page).
class PDCopyData;

// Valid annotations may be copied, except popups and widgets (they belong
// to another annotation or to a form field).
bool annotCanCopy(const PDAnnot& annot);
// Raises BadParameter when the annotation cannot be copied.
std::shared_ptr<const PDCopyData> copyAnnot(const PDAnnot& annot);
// Whether the copy can go onto `page`: an annotation copy, an open
// document that allows changing annotations.
bool annotCanPaste(const PDPage& page, const std::shared_ptr<const PDCopyData>& data, const ASFixedPoint& center);
// A new annotation on `page` (last in its list), its rectangle of the
// copied size centred on `center` (not clamped to the page).
PDAnnot pasteAnnot(const PDPage& page, const std::shared_ptr<const PDCopyData>& data, const ASFixedPoint& center);

// The same service for actions (with their /Next chain). A bare named
// destination is copied as it stands.
std::shared_ptr<const PDCopyData> copyAction(const PDAction& action);
PDAction pasteAction(const PDDoc& doc, const std::shared_ptr<const PDCopyData>& data);

} // namespace host
