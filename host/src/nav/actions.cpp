// Actions: from Cos objects, subtypes, creation, destruction, /Next chains.
#include "host/actions.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;

// A string or name stands for a named destination in place of an action dictionary; the functions
// below accept it as an action with no subtype.
bool isBareNamedDestination(QPDFObjectHandle obj)
{
    return obj.isString() || obj.isName();
}

// A new action of `subtype` holding `entries` besides its /S.
QPDFObjectHandle newIndirectAction(QPDF& qpdf, ASAtom subtype, std::map<std::string, QPDFObjectHandle> entries = {})
{
    // NullAtom is refused before anything is made, so no dictionary without /S is added by this
    // path.
    if (subtype == NullAtom)
        raise(errors::BadParameter, "an action needs a subtype");
    return translateErrors(errors::PDBadObject, [&] {
        // emplace never overwrites, so an /S already present in entries would be kept in place of
        // the given subtype.
        entries.emplace("/S", detail::sharedName(atomToString(subtype)));
        return qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary(entries));
    });
}

// A destination array of the action's own: editing one leaves the other.
// Its numbers, names and page references are the same objects as the
// given array's (nothing changes them in place), which spares links made
// by the thousand to one page a copy of each; an array holding anything
// else is copied with its items.
QPDFObjectHandle ownArray(QPDFObjectHandle array)
{
    std::vector<QPDFObjectHandle> items = array.getArrayAsVector();
    for (QPDFObjectHandle& item : items) {
        // One direct array or dictionary among the items sends the whole array to the copying
        // path; otherwise only the outer array is new.
        if (!item.isIndirect() && !item.isScalar())
            return array.shallowCopy();
    }
    return QPDFObjectHandle::newArray(items);
}

} // namespace

// Dictionaries and bare named destinations are wrapped without checking /S; anything else yields a
// null PDAction.
PDAction actionFromCosObj(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    if (handle.isDictionary() || isBareNamedDestination(handle))
        return PDAction(obj);
    return PDAction();
}

// A dictionary counts only when its /S is a name, so one lacking /S, or with a string /S, is
// invalid.
bool actionIsValid(const PDAction& action)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    return translateErrors(errors::PDBadObject, [&] {
        if (isBareNamedDestination(handle))
            return true;
        return handle.isDictionary() && handle.getKey("/S").isName();
    });
}

// Raises PDBadObject for an invalid action; a bare named destination gives NullAtom, so callers
// can tell it from a typed action.
ASAtom actionSubtype(const PDAction& action)
{
    if (!actionIsValid(action))
        raise(errors::PDBadObject, "not a valid action");
    QPDFObjectHandle handle = action.cosObj().handle();
    if (isBareNamedDestination(handle))
        return NullAtom;
    return detail::atomOfName(handle.getKey("/S"));
}

// Makes a dictionary holding only /S, for example {/S /URI}, and marks the document changed; the
// caller adds the other keys.
PDAction newAction(const PDDoc& doc, ASAtom subtype)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    PDAction action(CosObj(newIndirectAction(qpdf, subtype)));
    detail::touch(doc);
    return action;
}

PDAction newGoToAction(const PDDoc& actionDoc, const PDViewDestination& dest, const PDDoc& destDoc)
{
    PDViewDestination explicitDest = resolveDestination(dest, destDoc);
    // dest is resolved against destDoc first, and BadParameter is raised before any object is
    // created if that fails.
    if (!destinationIsValid(explicitDest))
        raise(errors::BadParameter, "the destination does not resolve");
    QPDF& qpdf = detail::qpdfOf(actionDoc);
    QPDFObjectHandle array = explicitDest.cosObj().handle();
    // A destination of another document is copied, its page mapped to the
    // page of the same number here (an integer when there is none).
    if (!(actionDoc == destDoc)) {
        const DestinationAttributes attributes = destinationAttributes(explicitDest, destDoc);
        PDPage page;
        // Example: a destination on page index 7 copied into a 5-page document gets no page
        // object, so createDestination receives a null page and the index 7.
        if (attributes.page >= 0 && attributes.page < pageCount(actionDoc))
            page = acquirePage(actionDoc, attributes.page);
        array = createDestination(actionDoc, page, attributes.fit, attributes.rect, attributes.zoom, attributes.page)
                    .cosObj()
                    .handle();
    } else {
        // Within one document the array still gets its own copy, so later edits to the action's /D
        // leave the original destination unchanged.
        array = ownArray(array);
    }
    QPDFObjectHandle dict = newIndirectAction(qpdf, atomFromString("GoTo"));
    dict.replaceKey("/D", array);
    detail::touch(actionDoc);
    return PDAction(CosObj(dict));
}

// Builds the page destination once and makes a single action from it.
PDAction newGoToPageAction(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect, ASFixed zoom)
{
    return PageGoToActions(doc, page, fit, rect, zoom).make();
}

// Raises BadParameter for a null page. The destination array is built once and kept as its items,
// so each make() starts from the same items without rebuilding it.
PageGoToActions::PageGoToActions(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                 ASFixed zoom)
    : m_doc(doc)
{
    if (page.isNull())
        raise(errors::BadParameter, "a GoTo action needs a page");
    QPDFObjectHandle array = detail::destinationArray(doc, page, fit, rect, zoom, -1);
    m_items = array.getArrayAsVector();
}

PDAction PageGoToActions::make() const
{
    // A new outer array per call means editing one action's /D array does not change another
    // action's.
    QPDFObjectHandle array = QPDFObjectHandle::newArray(m_items);
    QPDFObjectHandle dict = newIndirectAction(detail::qpdfOf(m_doc), atomFromString("GoTo"), {{"/D", array}});
    detail::touch(m_doc);
    return PDAction(CosObj(dict));
}

// Any subtype is accepted once the file specification is valid; the specification's object is
// placed under /F.
PDAction newActionFromFileSpec(const PDDoc& doc, ASAtom subtype, const PDFileSpec& spec)
{
    if (!fileSpecIsValid(spec))
        raise(errors::BadParameter, "not a valid file specification");
    QPDF& qpdf = detail::qpdfOf(doc);
    QPDFObjectHandle dict = newIndirectAction(qpdf, subtype);
    dict.replaceKey("/F", spec.cosObj().handle());
    detail::touch(doc);
    return PDAction(CosObj(dict));
}

// Only dictionaries are freed; a bare named destination returns at once. The document is found
// from the handle itself and marked changed after freeing.
void destroyAction(const PDAction& action)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    if (!handle.isDictionary())
        return;
    PDDoc doc = detail::docOfHandle(handle);
    translateErrors(errors::PDBadObject, [&] {
        detail::freeDictionary(handle, detail::qpdfOf(doc));
    });
    detail::touch(doc);
}

// Walks /Next depth first, in array order, starting with first, and lists each action once; a bare
// named destination can only be the first entry. The seen sets stop cycles, and MaxWalkLength caps
// the result.
std::vector<PDAction> actionChain(const PDAction& first)
{
    std::vector<PDAction> chain;
    if (!actionIsValid(first))
        return chain;
    // Direct actions are told apart by their container, indirect ones by
    // their number.
    std::unordered_set<const void*> seenDirect;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seenIndirect;
    auto firstVisit = [&](QPDFObjectHandle item) {
        if (item.isIndirect())
            return seenIndirect.insert(item.getObjGen()).second;
        return seenDirect.insert(item.getObjectPtr()).second;
    };
    std::vector<QPDFObjectHandle> work{first.cosObj().handle()};
    translateErrors(errors::PDBadObject, [&] {
        while (!work.empty() && chain.size() < detail::MaxWalkLength) {
            QPDFObjectHandle item = work.back();
            work.pop_back();
            // Example: A with /Next [B C], and B with /Next A, yields A, B, C, since the second
            // visit to A is skipped.
            if (!(item.isDictionary() || (chain.empty() && isBareNamedDestination(item))) || !firstVisit(item))
                continue;
            chain.emplace_back(CosObj(item));
            if (!item.isDictionary())
                continue;
            QPDFObjectHandle next = item.getKey("/Next");
            if (next.isArray()) {
                // Pushed last first, so the first of them is taken next.
                for (int index = next.getArrayNItems() - 1; index >= 0; --index)
                    work.push_back(next.getArrayItem(index));
            } else if (next.isDictionary()) {
                work.push_back(next);
            }
        }
    });
    return chain;
}

// Gives nullopt unless the action is a dictionary with a string /URI. The text is cut to longest
// bytes and each NUL becomes a space, so "a\0b" becomes "a b".
std::optional<std::string> actionURI(const PDAction& action, size_t longest)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    if (!handle.isDictionary())
        return std::nullopt;
    QPDFObjectHandle uri = handle.getKey("/URI");
    if (!uri.isString())
        return std::nullopt;
    std::string text = uri.getStringValue().substr(0, longest);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

PDFileSpec actionFileSpec(const PDAction& action)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    if (!handle.isDictionary())
        return PDFileSpec();
    QPDFObjectHandle spec = handle.getKey("/F");
    // A missing /F gives a null PDFileSpec; an /F of any other type is wrapped without validation.
    return spec.isNull() ? PDFileSpec() : PDFileSpec(CosObj(spec));
}

} // namespace host
