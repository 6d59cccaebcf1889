// Named destinations: reading the name tree and the catalog /Dests,
// looking names up, and keeping a balanced tree when names are added.
#include "host/named_dests.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;
using Entry = std::pair<std::string, QPDFObjectHandle>;

// Entries per leaf and kids per node of a tree we write; a leaf grown past
// four times this by additions makes the whole tree be written again.
constexpr size_t NodeSize = 64;

std::string keyText(QPDFObjectHandle key)
{
    if (key.isString())
        return key.getStringValue();
    if (key.isName())
        return key.getName().substr(1);
    return std::string();
}

QPDFObjectHandle destsTree(QPDF& qpdf)
{
    QPDFObjectHandle names = detail::catalogOf(qpdf).getKey("/Names");
    return names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
}

// The explicit array of a value (a dictionary's /D); null otherwise.
QPDFObjectHandle destinationOf(QPDFObjectHandle value)
{
    if (value.isDictionary())
        value = value.getKey("/D");
    return value.isArray() ? value : QPDFObjectHandle::newNull();
}

// Every entry of the tree in tree order. Nodes seen before, and nodes
// deeper than the walk bound, are left out.
std::vector<Entry> treeEntries(QPDFObjectHandle root)
{
    std::vector<Entry> entries;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<std::pair<QPDFObjectHandle, int>> work{{root, 0}};
    while (!work.empty() && entries.size() < detail::MaxWalkLength) {
        auto [node, depth] = work.back();
        work.pop_back();
        if (!node.isDictionary() || depth > detail::MaxWalkDepth)
            continue;
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
            continue;
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            const int count = names.getArrayNItems();
            for (int index = 0; index + 1 < count; index += 2)
                entries.emplace_back(keyText(names.getArrayItem(index)), names.getArrayItem(index + 1));
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (kids.isArray()) {
            for (int index = kids.getArrayNItems() - 1; index >= 0; --index)
                work.emplace_back(kids.getArrayItem(index), depth + 1);
        }
    }
    return entries;
}

bool limitsOf(QPDFObjectHandle node, std::string& low, std::string& high)
{
    QPDFObjectHandle limits = node.getKey("/Limits");
    if (!limits.isArray() || limits.getArrayNItems() != 2)
        return false;
    low = keyText(limits.getArrayItem(0));
    high = keyText(limits.getArrayItem(1));
    return true;
}

// Binary search of a sorted /Names array; the index of the key's pair (or
// where it would go) in pairs.
int leafPosition(QPDFObjectHandle names, const std::string& key, bool& found)
{
    int low = 0;
    int high = names.getArrayNItems() / 2;
    found = false;
    while (low < high) {
        const int middle = (low + high) / 2;
        const std::string probe = keyText(names.getArrayItem(middle * 2));
        if (probe == key) {
            found = true;
            return middle;
        }
        if (probe < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Looks `key` up by the limits of the kids: the height of the tree times
// the kids per node. Kids without /Limits are searched as well.
QPDFObjectHandle treeLookup(QPDFObjectHandle root, const std::string& key)
{
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<std::pair<QPDFObjectHandle, int>> work{{root, 0}};
    size_t visits = 0;
    while (!work.empty() && ++visits < detail::MaxWalkLength) {
        auto [node, depth] = work.back();
        work.pop_back();
        if (!node.isDictionary() || depth > detail::MaxWalkDepth)
            continue;
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
            continue;
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            bool found = false;
            const int pair = leafPosition(names, key, found);
            if (found)
                return names.getArrayItem(pair * 2 + 1);
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray())
            continue;
        for (int index = kids.getArrayNItems() - 1; index >= 0; --index) {
            QPDFObjectHandle kid = kids.getArrayItem(index);
            std::string low, high;
            if (!limitsOf(kid, low, high) || (low <= key && key <= high))
                work.emplace_back(kid, depth + 1);
        }
    }
    return QPDFObjectHandle::newNull();
}

QPDFObjectHandle keyString(const std::string& key)
{
    return QPDFObjectHandle::newString(key);
}

QPDFObjectHandle limitsArray(const std::string& low, const std::string& high)
{
    QPDFObjectHandle limits = QPDFObjectHandle::newArray();
    limits.appendItem(keyString(low));
    limits.appendItem(keyString(high));
    return limits;
}

// Splits `count` items into groups of at most NodeSize, evenly filled.
std::vector<size_t> groupSizes(size_t count)
{
    const size_t groups = std::max<size_t>(1, (count + NodeSize - 1) / NodeSize);
    std::vector<size_t> sizes(groups, count / groups);
    for (size_t index = 0; index < count % groups; ++index)
        ++sizes[index];
    return sizes;
}

// Writes the sorted entries as a balanced tree and answers its root.
QPDFObjectHandle writeTree(QPDF& qpdf, const std::vector<Entry>& sorted)
{
    if (sorted.size() <= NodeSize) {
        QPDFObjectHandle names = QPDFObjectHandle::newArray();
        for (const auto& [key, value] : sorted) {
            names.appendItem(keyString(key));
            names.appendItem(value);
        }
        QPDFObjectHandle root = QPDFObjectHandle::newDictionary();
        root.replaceKey("/Names", names);
        return qpdf.makeIndirectObject(root);
    }
    struct Node {
        QPDFObjectHandle dict;
        std::string low, high;
    };
    std::vector<Node> level;
    size_t next = 0;
    for (size_t size : groupSizes(sorted.size())) {
        QPDFObjectHandle names = QPDFObjectHandle::newArray();
        for (size_t index = next; index < next + size; ++index) {
            names.appendItem(keyString(sorted[index].first));
            names.appendItem(sorted[index].second);
        }
        QPDFObjectHandle leaf = QPDFObjectHandle::newDictionary();
        leaf.replaceKey("/Names", names);
        leaf.replaceKey("/Limits", limitsArray(sorted[next].first, sorted[next + size - 1].first));
        level.push_back({qpdf.makeIndirectObject(leaf), sorted[next].first, sorted[next + size - 1].first});
        next += size;
    }
    while (level.size() > NodeSize) {
        std::vector<Node> parents;
        size_t first = 0;
        for (size_t size : groupSizes(level.size())) {
            QPDFObjectHandle kids = QPDFObjectHandle::newArray();
            for (size_t index = first; index < first + size; ++index)
                kids.appendItem(level[index].dict);
            QPDFObjectHandle node = QPDFObjectHandle::newDictionary();
            node.replaceKey("/Kids", kids);
            node.replaceKey("/Limits", limitsArray(level[first].low, level[first + size - 1].high));
            parents.push_back({qpdf.makeIndirectObject(node), level[first].low, level[first + size - 1].high});
            first += size;
        }
        level = std::move(parents);
    }
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (const auto& node : level)
        kids.appendItem(node.dict);
    QPDFObjectHandle root = QPDFObjectHandle::newDictionary();
    root.replaceKey("/Kids", kids);
    return qpdf.makeIndirectObject(root);
}

void setTree(QPDF& qpdf, QPDFObjectHandle root)
{
    QPDFObjectHandle catalog = detail::catalogOf(qpdf);
    QPDFObjectHandle names = catalog.getKey("/Names");
    if (!names.isDictionary()) {
        names = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Names", names);
    }
    names.replaceKey("/Dests", root);
}

// Writes the tree again from its entries, sorted, each name once (the
// last value of a name wins, as a lookup in a broken tree might answer).
void rewriteTree(QPDF& qpdf, std::vector<Entry> entries)
{
    std::map<std::string, QPDFObjectHandle> unique;
    for (auto& [key, value] : entries)
        unique[key] = value;
    std::vector<Entry> sorted(unique.begin(), unique.end());
    setTree(qpdf, writeTree(qpdf, sorted));
}

// Puts the entry into the leaf its key belongs to, widening the limits on
// the way. False when the tree is not one this can edit in place (a kid
// without limits, a cycle, a leaf grown too large).
bool insertInPlace(QPDFObjectHandle root, const std::string& key, QPDFObjectHandle value)
{
    std::vector<QPDFObjectHandle> path;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    QPDFObjectHandle node = root;
    while (true) {
        if (!node.isDictionary() || path.size() > static_cast<size_t>(detail::MaxWalkDepth))
            return false;
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
            return false;
        path.push_back(node);
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray())
            break;
        const int count = kids.getArrayNItems();
        if (count == 0)
            return false;
        // The last kid whose low limit is not above the key, else the first.
        int chosen = 0;
        for (int index = 0; index < count; ++index) {
            std::string low, high;
            if (!limitsOf(kids.getArrayItem(index), low, high))
                return false;
            if (low <= key)
                chosen = index;
        }
        node = kids.getArrayItem(chosen);
    }
    QPDFObjectHandle names = node.getKey("/Names");
    if (!names.isArray()) {
        if (path.size() > 1)
            return false;
        names = QPDFObjectHandle::newArray();
        node.replaceKey("/Names", names);
    }
    if (static_cast<size_t>(names.getArrayNItems()) >= NodeSize * 4)
        return false;
    bool found = false;
    const int pair = leafPosition(names, key, found);
    if (found) {
        names.setArrayItem(pair * 2 + 1, value);
        return true;
    }
    names.insertItem(pair * 2, value);
    names.insertItem(pair * 2, keyString(key));
    // The root has no limits; every other node on the path covers the key.
    for (size_t index = 1; index < path.size(); ++index) {
        std::string low, high;
        if (!limitsOf(path[index], low, high))
            return false;
        path[index].replaceKey("/Limits", limitsArray(std::min(low, key), std::max(high, key)));
    }
    return true;
}

} // namespace

std::vector<NamedDestination> namedDestinations(const PDDoc& doc)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    return translateErrors(errors::PDBadObject, [&] {
        std::vector<NamedDestination> result;
        std::unordered_set<std::string> seenNames;
        for (auto& [name, value] : treeEntries(destsTree(qpdf))) {
            seenNames.insert(name);
            result.push_back({name, CosObj(destinationOf(value))});
        }
        QPDFObjectHandle dests = detail::catalogOf(qpdf).getKey("/Dests");
        if (dests.isDictionary()) {
            for (auto& [key, value] : dests.getDictAsMap()) {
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
    QPDF& qpdf = detail::qpdfOf(doc);
    return translateErrors(errors::PDBadObject, [&] {
        const std::string key(name);
        QPDFObjectHandle value = destinationOf(treeLookup(destsTree(qpdf), key));
        if (value.isNull() && !key.empty()) {
            QPDFObjectHandle dests = detail::catalogOf(qpdf).getKey("/Dests");
            if (dests.isDictionary())
                value = destinationOf(dests.getKey("/" + key));
        }
        return CosObj(value);
    });
}

void addNamedDestination(const PDDoc& doc, std::string_view name, const CosObj& destination)
{
    QPDFObjectHandle value = destination.handle();
    if (!value.isArray() && !value.isDictionary())
        raise(errors::BadParameter, "a named destination is an array or a dictionary with /D");
    QPDF& qpdf = detail::qpdfOf(doc);
    translateErrors(errors::PDBadObject, [&] {
        const std::string key(name);
        QPDFObjectHandle root = destsTree(qpdf);
        if (!root.isDictionary()) {
            setTree(qpdf, writeTree(qpdf, {Entry{key, value}}));
            return;
        }
        if (!insertInPlace(root, key, value)) {
            std::vector<Entry> entries = treeEntries(root);
            entries.emplace_back(key, value);
            rewriteTree(qpdf, std::move(entries));
        }
    });
    detail::touch(doc);
}

bool removeNamedDestination(const PDDoc& doc, std::string_view name)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    const bool removed = translateErrors(errors::PDBadObject, [&] {
        const std::string key(name);
        bool found = false;
        QPDFObjectHandle root = destsTree(qpdf);
        if (root.isDictionary() && !treeLookup(root, key).isNull()) {
            std::vector<Entry> entries = treeEntries(root);
            std::erase_if(entries, [&](const Entry& entry) { return entry.first == key; });
            rewriteTree(qpdf, std::move(entries));
            found = true;
        }
        QPDFObjectHandle dests = detail::catalogOf(qpdf).getKey("/Dests");
        if (!key.empty() && dests.isDictionary() && dests.hasKey("/" + key)) {
            dests.removeKey("/" + key);
            found = true;
        }
        return found;
    });
    if (removed)
        detail::touch(doc);
    return removed;
}

} // namespace host
