// Named destinations: the /Names /Dests tree, then the catalog /Dests.
#include "host/named_dests.h"

#include <unordered_set>

#include "host/name_trees.h"
#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;

// The /Dests name tree of the document, found through documentNameTree under the atom made from
// "Dests".
PDNameTree destsTree(const PDDoc& doc)
{
    return documentNameTree(doc, atomFromString("Dests"));
}

// The explicit array of a value (a dictionary's /D); null otherwise.
QPDFObjectHandle destinationOf(QPDFObjectHandle value)
{
    // A dictionary value holds its array under /D. Any other value goes straight to the array
    // test, so a bare array is returned unchanged and a name, a string or a missing /D gives null.
    if (value.isDictionary())
        value = value.getKey("/D");
    return value.isArray() ? value : QPDFObjectHandle::newNull();
}

QPDFObjectHandle catalogDests(const PDDoc& doc)
{
    QPDFObjectHandle dests = detail::catalogOf(detail::qpdfOf(doc)).getKey("/Dests");
    return dests.isDictionary() ? dests : QPDFObjectHandle::newNull();
}

} // namespace

// Tree entries come first, in enumeration order, followed by catalog /Dests entries whose names
// the tree did not already give, so the tree wins on duplicates. An entry whose value holds no
// array is still listed, with a null object.
std::vector<NamedDestination> namedDestinations(const PDDoc& doc)
{
    return translateErrors(errors::PDBadObject, [&] {
        std::vector<NamedDestination> result;
        std::unordered_set<std::string> seenNames;
        nameTreeEnumerate(destsTree(doc), [&](const CosObj& key, const CosObj& value) {
            std::string name = detail::nameTreeKeyText(key.handle());
            seenNames.insert(name);
            result.push_back({std::move(name), CosObj(destinationOf(value.handle()))});
            // Returning true keeps the enumeration going over every entry.
            return true;
        });
        QPDFObjectHandle dests = catalogDests(doc);
        if (!dests.isNull()) {
            for (auto& [key, value] : dests.getDictAsMap()) {
                // Dictionary keys carry their leading slash, so the key "/Chap1" is listed as
                // "Chap1".
                std::string name = key.substr(1);
                if (seenNames.insert(name).second)
                    result.push_back({std::move(name), CosObj(destinationOf(value))});
            }
        }
        return result;
    });
}

CosObj lookupNamedDestination(const PDDoc& doc, std::string_view name)
{
    // The catalog is consulted only when the tree yields no array. An empty name stops here and
    // returns the tree's result.
    QPDFObjectHandle value = destinationOf(nameTreeLookup(destsTree(doc), name).handle());
    if (!value.isNull() || name.empty())
        return CosObj(value);
    return translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle dests = catalogDests(doc);
        // Catalog keys are name keys, so the text gets a "/" prefix.
        return CosObj(dests.isNull() ? dests : destinationOf(dests.getKey("/" + std::string(name))));
    });
}

void addNamedDestination(const PDDoc& doc, std::string_view name, const CosObj& destination)
{
    QPDFObjectHandle value = destination.handle();
    if (!value.isArray() && !value.isDictionary())
        raise(errors::BadParameter, "a named destination is an array or a dictionary with /D");
    // New entries are written only to the name tree, never to the catalog /Dests.
    nameTreePut(destsTree(doc), name, destination);
}

bool removeNamedDestination(const PDDoc& doc, std::string_view name)
{
    // The name is removed from both places. The result is true when either of them held it.
    bool removed = nameTreeRemove(destsTree(doc), name);
    const bool fromCatalog = translateErrors(errors::PDBadObject, [&] {
        const std::string key = "/" + std::string(name);
        QPDFObjectHandle dests = catalogDests(doc);
        if (name.empty() || dests.isNull() || !dests.hasKey(key))
            return false;
        dests.removeKey(key);
        return true;
    });
    // The document is touched here only when the catalog dictionary actually lost a key.
    if (fromCatalog)
        detail::touch(doc);
    return removed || fromCatalog;
}

} // namespace host
