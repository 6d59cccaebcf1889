// Name trees: walking in tree order, lookup by /Limits, and keeping a
// balanced sorted tree when entries are added or removed.
#include "host/name_trees.h"

#include <algorithm>
#include <map>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "nav/nav_util.h"

namespace host {
namespace {

using detail::nameTreeKeyText;
using detail::translateErrors;

// Entries per leaf and kids per node of a tree we write; a leaf grown past
// four times this by additions makes the whole tree be written again.
constexpr size_t NodeSize = 64;

struct StoredEntry {
    QPDFObjectHandle key;
    QPDFObjectHandle value;
};
using Entry = std::pair<std::string, QPDFObjectHandle>;

std::string treeKeyName(const PDNameTree& tree)
{
    if (tree.which() == NullAtom)
        raise(errors::BadParameter, "a name tree needs its key in /Names");
    return std::string("/") + atomToString(tree.which());
}

QPDFObjectHandle treeRoot(QPDF& qpdf, const PDNameTree& tree)
{
    QPDFObjectHandle names = detail::catalogOf(qpdf).getKey("/Names");
    return names.isDictionary() ? names.getKey(treeKeyName(tree)) : QPDFObjectHandle::newNull();
}

// Visits the nodes below `root` depth first, kids in order, each node
// once and within the walk bounds. `visit(node, kids)` puts into `kids`
// the kids to enter, and answers false to end the walk.
template <typename Visit>
void walkNodes(QPDFObjectHandle root, Visit&& visit)
{
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<std::pair<QPDFObjectHandle, int>> work{{root, 0}};
    std::vector<QPDFObjectHandle> kids;
    size_t visits = 0;
    while (!work.empty() && ++visits < detail::MaxWalkLength) {
        auto [node, depth] = work.back();
        work.pop_back();
        if (!node.isDictionary() || depth > detail::MaxWalkDepth)
            continue;
        if (!detail::firstMeeting(node, seen))
            continue;
        kids.clear();
        if (!visit(node, kids))
            return;
        for (auto kid = kids.rbegin(); kid != kids.rend(); ++kid)
            work.emplace_back(*kid, depth + 1);
    }
}

std::vector<QPDFObjectHandle> kidsOf(QPDFObjectHandle node)
{
    QPDFObjectHandle kids = node.getKey("/Kids");
    return kids.isArray() ? kids.getArrayAsVector() : std::vector<QPDFObjectHandle>();
}

// Every entry of the tree in tree order, keys as stored.
std::vector<StoredEntry> treeEntries(QPDFObjectHandle root)
{
    std::vector<StoredEntry> entries;
    walkNodes(root, [&](QPDFObjectHandle node, std::vector<QPDFObjectHandle>& kids) {
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            const int count = names.getArrayNItems();
            for (int index = 0; index + 1 < count; index += 2)
                entries.push_back({names.getArrayItem(index), names.getArrayItem(index + 1)});
        }
        kids = kidsOf(node);
        return entries.size() < detail::MaxWalkLength;
    });
    return entries;
}

bool limitsOf(QPDFObjectHandle node, std::string& low, std::string& high)
{
    QPDFObjectHandle limits = node.getKey("/Limits");
    if (!limits.isArray() || limits.getArrayNItems() != 2)
        return false;
    low = nameTreeKeyText(limits.getArrayItem(0));
    high = nameTreeKeyText(limits.getArrayItem(1));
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
        const std::string probe = nameTreeKeyText(names.getArrayItem(middle * 2));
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
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    walkNodes(root, [&](QPDFObjectHandle node, std::vector<QPDFObjectHandle>& kids) {
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            bool inLeaf = false;
            const int pair = leafPosition(names, key, inLeaf);
            if (inLeaf) {
                found = names.getArrayItem(pair * 2 + 1);
                return false;
            }
        }
        for (QPDFObjectHandle kid : kidsOf(node)) {
            std::string low, high;
            if (!limitsOf(kid, low, high) || (low <= key && key <= high))
                kids.push_back(kid);
        }
        return true;
    });
    return found;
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

// A leaf's /Names: key, value, key, value, ...
QPDFObjectHandle namesArray(std::span<const Entry> entries)
{
    QPDFObjectHandle names = QPDFObjectHandle::newArray();
    for (const auto& [key, value] : entries) {
        names.appendItem(keyString(key));
        names.appendItem(value);
    }
    return names;
}

// Writes the sorted entries as a balanced tree and answers its root.
QPDFObjectHandle writeTree(QPDF& qpdf, const std::vector<Entry>& sorted)
{
    if (sorted.size() <= NodeSize) {
        QPDFObjectHandle root = QPDFObjectHandle::newDictionary();
        root.replaceKey("/Names", namesArray(sorted));
        return qpdf.makeIndirectObject(root);
    }
    struct Node {
        QPDFObjectHandle dict;
        std::string low, high;
    };
    std::vector<Node> level;
    size_t next = 0;
    for (size_t size : groupSizes(sorted.size())) {
        QPDFObjectHandle leaf = QPDFObjectHandle::newDictionary();
        leaf.replaceKey("/Names", namesArray(std::span(sorted).subspan(next, size)));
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

void setTree(QPDF& qpdf, const PDNameTree& tree, QPDFObjectHandle root)
{
    QPDFObjectHandle catalog = detail::catalogOf(qpdf);
    QPDFObjectHandle names = catalog.getKey("/Names");
    if (!names.isDictionary()) {
        names = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Names", names);
    }
    names.replaceKey(treeKeyName(tree), root);
}

// Writes the tree again from its entries, sorted, each key once (the last
// value of a key wins, as a lookup in a broken tree might answer).
void rewriteTree(QPDF& qpdf, const PDNameTree& tree, const std::vector<StoredEntry>& entries)
{
    std::map<std::string, QPDFObjectHandle> unique;
    for (const auto& entry : entries)
        unique[nameTreeKeyText(entry.key)] = entry.value;
    std::vector<Entry> sorted(unique.begin(), unique.end());
    setTree(qpdf, tree, writeTree(qpdf, sorted));
}

// Splits a full leaf, the `index`th kid of `parent`, into two halves and
// answers the half `key` belongs to. False (nothing changed) when the
// parent has no room for one more kid.
bool splitLeaf(QPDF& qpdf, QPDFObjectHandle parent, int index, QPDFObjectHandle& leaf, const std::string& key)
{
    QPDFObjectHandle kids = parent.getKey("/Kids");
    if (static_cast<size_t>(kids.getArrayNItems()) >= NodeSize * 4)
        return false;
    QPDFObjectHandle names = leaf.getKey("/Names");
    // Each change of a stored array costs as much as writing it anew: the
    // halves are made whole, not item by item.
    std::vector<QPDFObjectHandle> items = names.getArrayAsVector();
    const int pairs = static_cast<int>(items.size()) / 2;
    const int kept = pairs / 2;
    QPDFObjectHandle upperNames =
        QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>(items.begin() + kept * 2, items.begin() + pairs * 2));
    items.resize(kept * 2);
    names.setArrayFromVector(items);
    const auto keyAt = [](QPDFObjectHandle array, int pair) { return nameTreeKeyText(array.getArrayItem(pair * 2)); };
    leaf.replaceKey("/Limits", limitsArray(keyAt(names, 0), keyAt(names, kept - 1)));
    QPDFObjectHandle upper = QPDFObjectHandle::newDictionary();
    upper.replaceKey("/Names", upperNames);
    upper.replaceKey("/Limits", limitsArray(keyAt(upperNames, 0), keyAt(upperNames, pairs - kept - 1)));
    upper = qpdf.makeIndirectObject(upper);
    kids.insertItem(index + 1, upper);
    if (keyAt(upperNames, 0) <= key)
        leaf = upper;
    return true;
}

// Puts the entry into the leaf its key belongs to, widening the limits on
// the way; a full leaf is split in two. False when the tree is not one this
// can edit in place (a kid without limits, a cycle, a node grown too large).
bool insertInPlace(QPDF& qpdf, QPDFObjectHandle root, const std::string& key, QPDFObjectHandle value)
{
    int chosenKid = -1;
    std::vector<QPDFObjectHandle> path;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    QPDFObjectHandle node = root;
    while (true) {
        if (!node.isDictionary() || path.size() > static_cast<size_t>(detail::MaxWalkDepth))
            return false;
        if (!detail::firstMeeting(node, seen))
            return false;
        path.push_back(node);
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray())
            break;
        const int count = kids.getArrayNItems();
        if (count == 0)
            return false;
        // The last kid whose low limit is not above the key, else the first,
        // found by halving: kids follow one another in key order.
        int chosen = 0;
        int below = 0;
        int above = count;
        while (below < above) {
            const int middle = (below + above) / 2;
            std::string low, high;
            if (!limitsOf(kids.getArrayItem(middle), low, high))
                return false;
            if (low <= key) {
                chosen = middle;
                below = middle + 1;
            } else {
                above = middle;
            }
        }
        node = kids.getArrayItem(chosen);
        chosenKid = chosen;
    }
    QPDFObjectHandle names = node.getKey("/Names");
    if (!names.isArray()) {
        if (path.size() > 1)
            return false;
        names = QPDFObjectHandle::newArray();
        node.replaceKey("/Names", names);
    }
    if (static_cast<size_t>(names.getArrayNItems()) >= NodeSize * 4) {
        // A root that is its own leaf is written again as a tree of leaves.
        if (path.size() < 2 || !splitLeaf(qpdf, path[path.size() - 2], chosenKid, node, key))
            return false;
        path.back() = node;
        names = node.getKey("/Names");
    }
    bool found = false;
    const int pair = leafPosition(names, key, found);
    if (found) {
        names.setArrayItem(pair * 2 + 1, value);
        return true;
    }
    // Both items in one change of the array (see splitLeaf).
    std::vector<QPDFObjectHandle> items = names.getArrayAsVector();
    const QPDFObjectHandle pairItems[] = {keyString(key), value};
    items.insert(items.begin() + pair * 2, std::begin(pairItems), std::end(pairItems));
    names.setArrayFromVector(items);
    // The root has no limits; every other node on the path covers the key.
    for (size_t index = 1; index < path.size(); ++index) {
        std::string low, high;
        if (!limitsOf(path[index], low, high))
            return false;
        if (key < low || high < key)
            path[index].replaceKey("/Limits", limitsArray(std::min(low, key), std::max(high, key)));
    }
    return true;
}

} // namespace

PDNameTree documentNameTree(const PDDoc& doc, ASAtom which)
{
    detail::openState(doc);
    return PDNameTree(doc, which);
}

bool nameTreeIsValid(const PDNameTree& tree)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    return translateErrors(errors::PDBadObject, [&] { return treeRoot(qpdf, tree).isDictionary(); });
}

void createNameTree(const PDNameTree& tree)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    const bool made = translateErrors(errors::PDBadObject, [&] {
        if (treeRoot(qpdf, tree).isDictionary())
            return false;
        setTree(qpdf, tree, writeTree(qpdf, {}));
        return true;
    });
    if (made)
        detail::touch(tree.doc());
}

CosObj nameTreeLookup(const PDNameTree& tree, std::string_view key)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    return translateErrors(errors::PDBadObject,
                           [&] { return CosObj(treeLookup(treeRoot(qpdf, tree), std::string(key))); });
}

void nameTreePut(const PDNameTree& tree, std::string_view key, const CosObj& value)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    translateErrors(errors::PDBadObject, [&] {
        const std::string text(key);
        QPDFObjectHandle root = treeRoot(qpdf, tree);
        if (!root.isDictionary()) {
            setTree(qpdf, tree, writeTree(qpdf, {Entry{text, value.handle()}}));
            return;
        }
        if (!insertInPlace(qpdf, root, text, value.handle())) {
            std::vector<StoredEntry> entries = treeEntries(root);
            entries.push_back({keyString(text), value.handle()});
            rewriteTree(qpdf, tree, entries);
        }
    });
    detail::touch(tree.doc());
}

void nameTreeReplaceEntries(const PDNameTree& tree, const std::vector<std::pair<std::string, CosObj>>& entries)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    for (const auto& entry : entries) {
        const QPDFObjectHandle& value = entry.second.handle();
        if (value.isIndirect() && value.getOwningQPDF() != &qpdf)
            raise(errors::CosBadObject, "the object belongs to another document; copy it first");
    }
    translateErrors(errors::PDBadObject, [&] {
        std::vector<StoredEntry> stored;
        stored.reserve(entries.size());
        for (const auto& [key, value] : entries)
            stored.push_back({keyString(key), value.handle()});
        rewriteTree(qpdf, tree, stored);
    });
    detail::touch(tree.doc());
}

bool nameTreeRemove(const PDNameTree& tree, std::string_view key)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    const bool removed = translateErrors(errors::PDBadObject, [&] {
        const std::string text(key);
        QPDFObjectHandle root = treeRoot(qpdf, tree);
        if (!root.isDictionary() || treeLookup(root, text).isNull())
            return false;
        std::vector<StoredEntry> entries = treeEntries(root);
        std::erase_if(entries, [&](const StoredEntry& entry) { return nameTreeKeyText(entry.key) == text; });
        rewriteTree(qpdf, tree, entries);
        return true;
    });
    if (removed)
        detail::touch(tree.doc());
    return removed;
}

bool nameTreeEnumerate(const PDNameTree& tree, const CosEnumProc& visit)
{
    QPDF& qpdf = detail::qpdfOf(tree.doc());
    const std::vector<StoredEntry> entries =
        translateErrors(errors::PDBadObject, [&] { return treeEntries(treeRoot(qpdf, tree)); });
    for (const auto& entry : entries) {
        if (!visit(CosObj(entry.key), CosObj(entry.value)))
            return false;
    }
    return true;
}

} // namespace host
