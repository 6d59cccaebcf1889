// Named destinations: reading both stores, lookup, adding and removing
// with a balanced, sorted tree that qpdf reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/actions.h"
#include "host/named_dests.h"

using namespace host;

namespace {

// Builds a /Fit destination array for a 0-based page index. The tests later read that index back
// with pageNumberOfDict.
CosObj fitDestination(const PDDoc& doc, int page)
{
    return createDestination(doc, acquirePage(doc, page), atomFromString("Fit"), {}, NoZoom, 0).cosObj();
}

// Pads the index to five digits so that names sort in the same order as their indices. For
// example, 42 becomes dest00042.
std::string nameOf(int index)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dest%05d", index);
    return buffer;
}

// Walks the tree checking its shape: keys ascending across the leaves,
// every node's /Limits covering exactly its keys, every leaf at one depth.
struct TreeShape {
    // Holds the depths at which /Names arrays were found. A single member means every leaf sits at
    // the same depth.
    std::set<int> leafDepths;
    std::vector<std::string> keys;
    bool limitsRight = true;
};

void walkShape(QPDFObjectHandle node, int depth, TreeShape& shape, bool isRoot, std::string& low, std::string& high)
{
    // Marks where this node's keys begin in the shared list, so that low and high are taken only
    // from keys found under this node.
    const size_t before = shape.keys.size();
    if (node.getKey("/Names").isArray()) {
        QPDFObjectHandle names = node.getKey("/Names");
        // Keys sit at even positions, between which their values alternate.
        for (int index = 0; index < names.getArrayNItems(); index += 2)
            shape.keys.push_back(names.getArrayItem(index).getStringValue());
        shape.leafDepths.insert(depth);
    }
    if (node.getKey("/Kids").isArray()) {
        for (auto& kid : node.getKey("/Kids").getArrayAsVector()) {
            std::string kidLow, kidHigh;
            walkShape(kid, depth + 1, shape, false, kidLow, kidHigh);
        }
    }
    // A node that holds no keys is left unchecked, and its low and high stay empty.
    if (shape.keys.size() == before)
        return;
    low = shape.keys[before];
    high = shape.keys.back();
    QPDFObjectHandle limits = node.getKey("/Limits");
    // The root is exempt from the /Limits check.
    if (isRoot)
        return;
    if (!limits.isArray() || limits.getArrayItem(0).getStringValue() != low || limits.getArrayItem(1).getStringValue() != high)
        shape.limitsRight = false;
}

TEST(NamedDestinations, BothStoresAreReadTreeFirstAndLookedUp)
{
    // legacy is built with the extra true argument. The expected order puts it after alpha and
    // beta, which are read first and sorted, even though beta was added before alpha.
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder()
                                           .pages(3)
                                           .namedDestination("beta", 1)
                                           .namedDestination("alpha", 0)
                                           .namedDestination("legacy", 2, true)
                                           .bytes(),
                                       "names.pdf");
    const std::vector<NamedDestination> all = namedDestinations(doc);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "alpha");
    EXPECT_EQ(all[1].name, "beta");
    EXPECT_EQ(all[2].name, "legacy");
    EXPECT_EQ(cosType(all[2].destination), CosType::Array);
    EXPECT_EQ(pageNumberOfDict(doc, cosArrayGet(lookupNamedDestination(doc, "beta"), 0)), 1);
    EXPECT_EQ(pageNumberOfDict(doc, cosArrayGet(lookupNamedDestination(doc, "legacy"), 0)), 2);
    EXPECT_TRUE(lookupNamedDestination(doc, "gamma").isNull());
}

TEST(NamedDestinations, ManyAdditionsKeepABalancedSortedTreeThatQpdfReads)
{
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(4).bytes(), "many.pdf");
    constexpr int Count = 3000;
    std::vector<int> order(Count);
    for (int index = 0; index < Count; ++index)
        order[index] = index;
    // The fixed seed of 7 makes the shuffled order of additions the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // The flag is cleared first so that the later check shows the additions themselves set
    // NeedsSave.
    clearDocumentFlags(doc, docflags::NeedsSave);
    for (int index : order)
        addNamedDestination(doc, nameOf(index), fitDestination(doc, index % 4));
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    // Replacing keeps one entry per name; a dictionary with /D is accepted.
    CosObj wrapped = cosNewDict(cosDocOf(doc), true);
    cosDictPut(wrapped, "D", fitDestination(doc, 3));
    // dest00005 already exists. Adding it again replaces the value with a dictionary whose /D
    // targets page 3, and keeps one entry per name.
    addNamedDestination(doc, nameOf(5), wrapped);
    EXPECT_TRUE(removeNamedDestination(doc, nameOf(6)));
    EXPECT_FALSE(removeNamedDestination(doc, nameOf(6)));

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("many.pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;

    QPDF reread;
    reread.processFile(path.c_str());
    QPDFObjectHandle tree = reread.getRoot().getKey("/Names").getKey("/Dests");
    TreeShape shape;
    std::string low, high;
    walkShape(tree, 0, shape, true, low, high);
    EXPECT_EQ(shape.leafDepths.size(), 1u) << "every leaf at one depth";
    EXPECT_TRUE(shape.limitsRight);
    EXPECT_TRUE(std::is_sorted(shape.keys.begin(), shape.keys.end()));
    // There are 2999 keys: 3000 added, minus the removed dest00006. The replaced dest00005 adds no
    // second entry.
    EXPECT_EQ(shape.keys.size(), static_cast<size_t>(Count - 1));

    QPDFNameTreeObjectHelper helper(tree, reread);
    QPDFObjectHandle found;
    ASSERT_TRUE(helper.findObject(nameOf(2999), found));
    // dest02999 must resolve to page 2999 % 4 = 3 of the reread file.
    EXPECT_EQ(found.getArrayItem(0).getObjGen(), reread.getAllPages()[2999 % 4].getObjGen());
    ASSERT_TRUE(helper.findObject(nameOf(5), found));
    EXPECT_TRUE(found.isDictionary());
    EXPECT_FALSE(helper.findObject(nameOf(6), found));

    PDDoc back = openDocument(ASPathName(path));
    // The lookup gives an array even for the entry stored as a dictionary, so the /D array is
    // returned. Its page is 3.
    EXPECT_EQ(pageNumberOfDict(back, cosArrayGet(lookupNamedDestination(back, nameOf(5)), 0)), 3);
    EXPECT_EQ(pageNumberOfDict(back, cosArrayGet(lookupNamedDestination(back, nameOf(1234)), 0)), 1234 % 4);
}

TEST(NamedDestinations, ACyclicOrUnsortedTreeIsReadWithoutLoopingAndRewrittenOnAdd)
{
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "cyclic.pdf");
    QPDF& qpdf = cosDocOf(doc).qpdf();
    // The leaf stores b before a, so the tree is unsorted.
    QPDFObjectHandle leaf = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Names [ (b) [ 0 /Fit ] (a) [ 1 /Fit ] ] >>"));
    QPDFObjectHandle root = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    kids.appendItem(leaf);
    // The root lists itself among its own kids, which makes the tree cyclic.
    kids.appendItem(root);
    root.replaceKey("/Kids", kids);
    QPDFObjectHandle names = QPDFObjectHandle::newDictionary();
    names.replaceKey("/Dests", root);
    qpdf.getRoot().replaceKey("/Names", names);

    // Reading finds each of the two entries once and still returns, despite the cycle.
    EXPECT_EQ(namedDestinations(doc).size(), 2u);
    EXPECT_TRUE(lookupNamedDestination(doc, "zzz").isNull());
    // Adding an entry rewrites the tree. Afterwards the names come back sorted as a, b, c.
    addNamedDestination(doc, "c", fitDestination(doc, 1));
    const std::vector<NamedDestination> after = namedDestinations(doc);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].name, "a");
    EXPECT_EQ(after[2].name, "c");
    EXPECT_FALSE(lookupNamedDestination(doc, "a").isNull());
}

} // namespace
