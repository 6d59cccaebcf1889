// Document-level content that comes with inserted pages when asked:
// named destinations (name tree and catalog /Dests), and the viewing
// preferences the target does not set itself. A name the target already
// has keeps the target's destination.
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "pd/insert_parts.h"

namespace host::detail {
namespace {

// Each of these catalog keys is copied whole and only when the target lacks it, so a target's own
// /ViewerPreferences is never merged with the source's entries.
constexpr const char* ViewingKeys[] = {"/PageLayout", "/PageMode", "/ViewerPreferences"};

// Copies each source name-tree destination whose name the target's tree lacks. The target's /Names
// and /Dests tree are created whenever the source has a tree dictionary, even if no entry then
// comes across.
void mergeNameTree(InsertContext& context)
{
    QPDFObjectHandle sourceTree = context.source.getRoot().getKey("/Names").getKey("/Dests");
    if (!sourceTree.isDictionary())
        return;
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle names = catalog.getKey("/Names");
    if (!names.isDictionary()) {
        names = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Names", names);
    }
    // A /Dests that is there but not a dictionary is replaced by an empty tree, and whatever it
    // held is dropped.
    if (!names.getKey("/Dests").isDictionary())
        names.replaceKey("/Dests", QPDFNameTreeObjectHelper::newEmpty(context.target).getObjectHandle());
    QPDFNameTreeObjectHelper target(names.getKey("/Dests"), context.target);
    QPDFNameTreeObjectHelper source(sourceTree, context.source);
    for (auto& [name, value] : source) {
        if (!target.hasName(name))
            target.insert(name, context.copier.copy(value));
    }
}

void mergeCatalogDests(InsertContext& context)
{
    QPDFObjectHandle sourceDests = context.source.getRoot().getKey("/Dests");
    if (!sourceDests.isDictionary())
        return;
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle dests = catalog.getKey("/Dests");
    if (!dests.isDictionary()) {
        dests = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        catalog.replaceKey("/Dests", dests);
    }
    // A null value counts as no destination, so it neither comes across nor blocks a name; an
    // existing target key always keeps the target's destination.
    for (auto& [name, value] : sourceDests.getDictAsMap()) {
        if (!value.isNull() && !dests.hasKey(name))
            dests.replaceKey(name, context.copier.copy(value));
    }
}

} // namespace

void insertDocumentContent(InsertContext& context)
{
    // Both kinds of destination are merged before the viewing keys.
    mergeNameTree(context);
    mergeCatalogDests(context);
    QPDFObjectHandle sourceCatalog = context.source.getRoot();
    QPDFObjectHandle catalog = context.target.getRoot();
    for (const char* key : ViewingKeys) {
        if (!catalog.hasKey(key) && sourceCatalog.hasKey(key))
            catalog.replaceKey(key, context.copier.copy(sourceCatalog.getKey(key)));
    }
}

} // namespace host::detail
