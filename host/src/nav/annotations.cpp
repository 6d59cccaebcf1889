// Annotations: creation, the page's list, rectangle, flags and colour.
#include "host/annotations.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/copied_scalars.h"
#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;

// Every entry point below starts here. A null page raises PDBadObject, and the page's document
// goes through openState before the page dictionary is handed out.
QPDFObjectHandle pageDict(const PDPage& page)
{
    if (page.isNull())
        raise(errors::PDBadObject, "no page");
    detail::openState(page.doc());
    return page.dict().handle();
}

// A page without an /Annots array reads as a new empty array that is never stored on the page.
// Readers then see zero items and the page stays unchanged, while writers such as addAnnot store
// an array themselves.
QPDFObjectHandle annotsOf(const PDPage& page)
{
    QPDFObjectHandle annots = pageDict(page).getKey("/Annots");
    return annots.isArray() ? annots : QPDFObjectHandle::newArray();
}

QPDFObjectHandle annotDict(const PDAnnot& annot)
{
    return detail::requireDict(annot.cosObj(), "an annotation");
}

} // namespace

// The annotation becomes an indirect object of the page's document but is not put on the page's
// list. addAnnot or PageAnnotAppender::append does that. pageDict is called here only for its
// checks.
PDAnnot createAnnot(const PDPage& page, ASAtom subtype, const ASFixedRect& rect)
{
    pageDict(page);
    if (subtype == NullAtom)
        raise(errors::BadParameter, "an annotation needs a subtype");
    QPDF& qpdf = detail::qpdfOf(page.doc());
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary({{"/Type", detail::sharedName("Annot")},
                                                             {"/Subtype", detail::sharedName(atomToString(subtype))},
                                                             {"/Rect", detail::rectArray(rect)}});
    PDAnnot annot(CosObj(translateErrors(errors::PDBadObject, [&] { return qpdf.makeIndirectObject(dict); })));
    detail::touch(page.doc());
    return annot;
}

int annotCount(const PDPage& page)
{
    return translateErrors(errors::PDBadObject, [&] { return annotsOf(page).getArrayNItems(); });
}

// Valid indices run from 0 to count - 1. On a page without /Annots every index, 0 included, raises
// BadParameter; index 3 on a page of 3 gives "annotation 3 of 3".
PDAnnot annotAt(const PDPage& page, int index)
{
    QPDFObjectHandle annots = annotsOf(page);
    if (index < 0 || index >= annots.getArrayNItems())
        raise(errors::BadParameter, "annotation " + std::to_string(index) + " of " + std::to_string(annots.getArrayNItems()));
    return PDAnnot(CosObj(annots.getArrayItem(index)));
}

// Scans the list in order using sameHandle, the same identity test that PageAnnotAppender::Members
// keeps in its sets. The answer is -1 when the annotation is absent or the page has no list.
int annotIndex(const PDPage& page, const PDAnnot& annot)
{
    QPDFObjectHandle annots = annotsOf(page);
    QPDFObjectHandle dict = annot.cosObj().handle();
    const int count = annots.getArrayNItems();
    for (int index = 0; index < count; ++index) {
        if (detail::sameHandle(annots.getArrayItem(index), dict))
            return index;
    }
    return -1;
}

// Inserts the annotation after afterIndex and points its /P at the page. With 3 annotations, -1
// inserts at 0, 1 inserts at 2, and 2, 7 or AfterLastPage append at the end; -2 raises
// BadParameter.
void addAnnot(const PDPage& page, int afterIndex, const PDAnnot& annot)
{
    QPDFObjectHandle dict = annotDict(annot);
    QPDFObjectHandle pageObject = pageDict(page);
    // The duplicate test runs before anything is written, so a refused annotation leaves the page
    // unchanged.
    if (annotIndex(page, annot) >= 0)
        raise(errors::BadParameter, "the annotation is already on the page");
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle annots = pageObject.getKey("/Annots");
        // annotsOf would answer a detached array here, so the new one must be stored on the page
        // before items go into it.
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            pageObject.replaceKey("/Annots", annots);
        }
        const int count = annots.getArrayNItems();
        if (afterIndex < -1 && afterIndex != AfterLastPage)
            raise(errors::BadParameter, "no annotation " + std::to_string(afterIndex) + " to add after");
        // Callers name the last annotation as count - 1, or as 0 on an
        // empty page: both mean the end.
        if (afterIndex == AfterLastPage || afterIndex >= count)
            afterIndex = count - 1;
        // On an empty page afterIndex has become -1, so 0 == count and the item is appended.
        if (afterIndex + 1 == count)
            annots.appendItem(dict);
        else
            annots.insertItem(afterIndex + 1, dict);
        // The back-link is written only after the insertion succeeds, inside the same error
        // translation.
        dict.replaceKey("/P", pageObject);
    });
    detail::touch(page.doc());
}

// The annotations of the page's list as last read, told apart as
// annotIndex does: indirect ones by number, direct ones by their object.
struct PageAnnotAppender::Members {
    // The array last read. isCurrent compares the page's present list against it.
    QPDFObjectHandle annots;
    // -1 means nothing has been read yet, so the first listOf always reads the list.
    int length = -1;
    // The list's last item when it was last read or appended to. A mismatch shows that someone
    // else appended or removed items.
    QPDFObjectHandle last;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> indirect;
    std::unordered_set<const void*> direct;
    // This appender's own numbers for rectangle values, used once the document-wide cache answers
    // an uninitialized handle.
    std::unordered_map<ASFixed, QPDFObjectHandle> numbers;

    // The cache counts as current when it is the same array with the same length and the same last
    // item. No other item is compared.
    bool isCurrent(QPDFObjectHandle list) const
    {
        if (length < 0 || !detail::sameHandle(list, annots) || list.getArrayNItems() != length)
            return false;
        return length == 0 || detail::sameHandle(list.getArrayItem(length - 1), last);
    }
    // Indirect items are matched by object and generation number, and direct ones by the address
    // of their underlying object.
    bool has(QPDFObjectHandle item) const
    {
        return item.isIndirect() ? indirect.count(item.getObjGen()) > 0 : direct.count(item.getObjectPtr()) > 0;
    }
    void note(QPDFObjectHandle item)
    {
        if (item.isIndirect())
            indirect.insert(item.getObjGen());
        else
            direct.insert(item.getObjectPtr());
    }
    // The shared name objects appendNew has used, found without the lock
    // and the table of all shared names.
    std::unordered_map<std::string_view, QPDFObjectHandle> names;
    // Each distinct text calls sharedName once. Later calls are answered from this map.
    QPDFObjectHandle name(std::string_view text)
    {
        auto found = names.find(text);
        if (found == names.end())
            found = names.emplace(text, detail::sharedName(text)).first;
        return found->second;
    }
    // The numbers of the page's new rectangles: the document's shared ones
    // (the same lines and columns recur from page to page), or once the
    // document keeps no more, the page's own, each made once.
    std::shared_ptr<detail::CopiedScalars> documentNumbers;
    // For example, a value such as 72 that recurs in several new rectangles on a page without a
    // shared entry is built by fixedNumber only once.
    QPDFObjectHandle number(ASFixed value)
    {
        if (QPDFObjectHandle shared = documentNumbers->fixedReal(value); shared.isInitialized())
            return shared;
        auto [entry, made] = numbers.try_emplace(value);
        if (made)
            entry->second = detail::fixedNumber(value);
        return entry->second;
    }
    // The page's list, made when it has none, with what it holds known.
    QPDFObjectHandle listOf(QPDFObjectHandle pageObject)
    {
        QPDFObjectHandle list = pageObject.getKey("/Annots");
        if (!list.isArray()) {
            list = QPDFObjectHandle::newArray();
            pageObject.replaceKey("/Annots", list);
        }
        if (!isCurrent(list))
            read(list);
        return list;
    }
    // Updates length, last and the sets together with the list, so the next listOf finds the cache
    // current without a rescan.
    void appendTo(QPDFObjectHandle list, QPDFObjectHandle item)
    {
        list.appendItem(item);
        note(item);
        last = item;
        ++length;
    }
    // Rebuilds the identity sets from the whole list. The names and numbers caches are kept, since
    // they do not depend on the list.
    void read(QPDFObjectHandle list)
    {
        annots = list;
        indirect.clear();
        direct.clear();
        length = list.getArrayNItems();
        for (int index = 0; index < length; ++index)
            note(list.getArrayItem(index));
        last = length > 0 ? list.getArrayItem(length - 1) : QPDFObjectHandle();
    }
};

// The document's CopiedScalars is created by the first appender that needs it and shared by every
// later appender of that document.
PageAnnotAppender::PageAnnotAppender(const PDPage& page) : m_page(page), m_members(std::make_unique<Members>())
{
    pageDict(page);
    auto& state = detail::openState(page.doc());
    if (!state.copiedScalars)
        state.copiedScalars = std::make_shared<detail::CopiedScalars>();
    m_members->documentNumbers = state.copiedScalars;
}

PageAnnotAppender::~PageAnnotAppender() = default;

// Works like addAnnot at the end of the list, but the duplicate check is a set lookup instead of a
// scan of every item.
void PageAnnotAppender::append(const PDAnnot& annot)
{
    QPDFObjectHandle dict = annotDict(annot);
    QPDFObjectHandle pageObject = pageDict(m_page);
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle annots = m_members->listOf(pageObject);
        // Checked after listOf, so the sets describe the list as it is now, including changes made
        // outside this appender.
        if (m_members->has(dict))
            raise(errors::BadParameter, "the annotation is already on the page");
        m_members->appendTo(annots, dict);
        dict.replaceKey("/P", pageObject);
    });
    detail::touch(m_page.doc());
}

// Builds the annotation with cached names and numbers, sets /P in the same dictionary, and appends
// it without a duplicate check.
PDAnnot PageAnnotAppender::appendNew(ASAtom subtype, const ASFixedRect& rect)
{
    QPDFObjectHandle pageObject = pageDict(m_page);
    if (subtype == NullAtom)
        raise(errors::BadParameter, "an annotation needs a subtype");
    QPDF& qpdf = detail::qpdfOf(m_page.doc());
    QPDFObjectHandle dict = translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle annots = m_members->listOf(pageObject);
        const ASFixedRect r = fixedRectNormalize(rect);
        QPDFObjectHandle box = QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
            m_members->number(r.left), m_members->number(r.bottom), m_members->number(r.right),
            m_members->number(r.top)});
        // A new object cannot be on the page yet: no need to look.
        QPDFObjectHandle made = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary(
            {{"/Type", m_members->name("Annot")}, {"/Subtype", m_members->name(atomToString(subtype))},
             {"/Rect", box}, {"/P", pageObject}}));
        m_members->appendTo(annots, made);
        return made;
    });
    detail::touch(m_page.doc());
    return PDAnnot(CosObj(dict));
}

// Only the list entry is erased. The annotation object and its /P are left as they were.
void removeAnnot(const PDPage& page, int index)
{
    QPDFObjectHandle annots = annotsOf(page);
    if (index < 0 || index >= annots.getArrayNItems())
        raise(errors::BadParameter, "annotation " + std::to_string(index) + " of " + std::to_string(annots.getArrayNItems()));
    translateErrors(errors::PDBadObject, [&] { annots.eraseItem(index); });
    detail::touch(page.doc());
}

// Any dictionary is accepted without looking at /Subtype; annotIsValid is the stricter test.
PDAnnot annotFromCosObj(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    return handle.isDictionary() ? PDAnnot(obj) : PDAnnot();
}

// Valid means a dictionary whose /Subtype is a name. Other entries are not checked.
bool annotIsValid(const PDAnnot& annot)
{
    QPDFObjectHandle dict = annot.cosObj().handle();
    return translateErrors(errors::PDBadObject, [&] { return dict.isDictionary() && dict.getKey("/Subtype").isName(); });
}

ASAtom annotSubtype(const PDAnnot& annot)
{
    if (!annotIsValid(annot))
        raise(errors::PDBadObject, "not a valid annotation");
    QPDFObjectHandle dict = annot.cosObj().handle();
    return detail::atomOfName(dict.getKey("/Subtype"));
}

ASFixedRect annotRect(const PDAnnot& annot)
{
    // Starts zeroed, so any field readRectArray does not set reads as 0.
    ASFixedRect rect{};
    detail::readRectArray(annotDict(annot).getKey("/Rect"), rect);
    return rect;
}

void setAnnotRect(const PDAnnot& annot, const ASFixedRect& rect)
{
    QPDFObjectHandle dict = annotDict(annot);
    // The document is found from the dictionary itself, so the annotation need not be on any page.
    PDDoc doc = detail::docOfHandle(dict);
    dict.replaceKey("/Rect", detail::rectArray(rect));
    detail::touch(doc);
}

uint32_t annotFlags(const PDAnnot& annot)
{
    QPDFObjectHandle flags = annotDict(annot).getKey("/F");
    // A missing or non-integer /F reads as 0. A negative integer is converted modulo 2^32, so -1
    // becomes 0xFFFFFFFF.
    return flags.isInteger() ? static_cast<uint32_t>(flags.getIntValue()) : 0;
}

void setAnnotFlags(const PDAnnot& annot, uint32_t flags)
{
    QPDFObjectHandle dict = annotDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    dict.replaceKey("/F", QPDFObjectHandle::newInteger(flags));
    detail::touch(doc);
}

bool annotColor(const PDAnnot& annot, PDColorValue& color)
{
    return detail::readColorArray(annotDict(annot).getKey("/C"), color);
}

void setAnnotColor(const PDAnnot& annot, const PDColorValue& color)
{
    QPDFObjectHandle dict = annotDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    dict.replaceKey("/C", detail::colorArray(color));
    detail::touch(doc);
}

// Marks the document changed and sends an AnnotationChanged notification. It carries the page
// number found from the annotation's /P and the key as text.
void notifyAnnotChanged(const PDAnnot& annot, ASAtom key)
{
    QPDFObjectHandle dict = annotDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    auto& state = detail::openState(doc);
    state.touch();
    DocNotification notification{DocEvent::AnnotationChanged, pageNumberOfDict(doc, CosObj(dict.getKey("/P"))), {},
                                 atomToString(key)};
    state.notify(notification);
}

} // namespace host
