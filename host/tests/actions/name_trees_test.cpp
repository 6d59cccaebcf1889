// Name trees by their key in /Names: handles before the tree exists,
// values and keys as stored, trees of other keys beside /Dests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "PdfFixtures.h"
#include "host/actions.h"
#include "host/name_trees.h"
#include "host/named_dests.h"

using namespace host;

namespace {

PDDoc plainDocument()
{
    return openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "plain.pdf");
}

CosObj scriptAction(const PDDoc& doc, const std::string& script)
{
    const CosDoc cos = cosDocOf(doc);
    CosObj action = cosNewDict(cos, false);
    cosDictPut(action, "S", cosNewName(cos, false, atomFromString("JavaScript")));
    cosDictPut(action, "JS", cosNewString(cos, false, script));
    return action;
}

// A handle to the JavaScript tree is taken while the document has no such tree, and the test
// checks that the same handle works once the tree has been created.
TEST(NameTrees, AHandleTakenBeforeTheTreeSeesItOnceMade)
{
    PDDoc doc = plainDocument();
    const PDNameTree scripts = documentNameTree(doc, atomFromString("JavaScript"));
    EXPECT_FALSE(nameTreeIsValid(scripts));
    // Enumerating a missing tree answers true, so the callback never ran: it returns false on any
    // call, and a false return stops enumeration with a false result, as the next test shows.
    EXPECT_TRUE(nameTreeEnumerate(scripts, [](const CosObj&, const CosObj&) { return false; }));

    // Creating the tree counts as a change to the document. A second createNameTree on a tree that
    // already exists leaves the change count where it was.
    const uint64_t before = documentChangeCount(doc);
    createNameTree(scripts);
    EXPECT_TRUE(nameTreeIsValid(scripts));
    EXPECT_GT(documentChangeCount(doc), before);
    const uint64_t made = documentChangeCount(doc);
    createNameTree(scripts);
    EXPECT_EQ(documentChangeCount(doc), made);

    // The entry is put through the handle taken before the tree existed, so that handle now refers
    // to the created tree.
    nameTreePut(scripts, "init", scriptAction(doc, "app.alert(1);"));
    // Another tree of the same document is not touched.
    EXPECT_FALSE(nameTreeIsValid(documentNameTree(doc, atomFromString("Dests"))));

    // Values are kept as stored: a dictionary is not unwrapped.
    const CosObj found = nameTreeLookup(scripts, "init");
    // This is an assertion rather than an expectation because the next line reads /JS from the
    // value, which only makes sense if the value is a dictionary.
    ASSERT_EQ(cosType(found), CosType::Dictionary);
    EXPECT_EQ(cosStringValue(cosDictGet(found, "JS")), "app.alert(1);");
    EXPECT_TRUE(nameTreeLookup(scripts, "other").isNull());

    // The saved bytes are parsed independently with qpdf to confirm that the tree is written under
    // /Names /JavaScript in the catalog and holds the key.
    QPDF written;
    const std::string bytes = saveDocumentToMemory(doc);
    written.processMemoryFile("scripts.pdf", bytes.data(), bytes.size());
    QPDFNameTreeObjectHelper tree(written.getRoot().getKey("/Names").getKey("/JavaScript"), written);
    EXPECT_TRUE(tree.hasName("init"));
}

TEST(NameTrees, EnumerationGivesKeysAsStoredAndStopsWhenAsked)
{
    PDDoc doc = plainDocument();
    const PDNameTree dests = documentNameTree(doc, atomFromString("Dests"));
    // A single Fit destination array, which points at page 0, is reused as the value of all three
    // keys.
    const CosObj fit = createDestination(doc, acquirePage(doc, 0), atomFromString("Fit"), {}, NoZoom, 0).cosObj();
    for (const char* name : {"b", "a", "c"})
        nameTreePut(dests, name, fit);

    std::vector<std::string> keys;
    EXPECT_TRUE(nameTreeEnumerate(dests, [&](const CosObj& key, const CosObj& value) {
        EXPECT_EQ(cosType(key), CosType::String);
        EXPECT_EQ(cosType(value), CosType::Array);
        keys.push_back(cosStringValue(key));
        return true;
    }));
    // The keys were put as b, a, c and come back as a, b, c. Enumeration follows the sorted order
    // in which the tree stores keys, not the order in which they were put.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));

    int visits = 0;
    // The callback returns true on the first visit (1 < 2) and false on the second (2 < 2).
    // Enumeration therefore stops after two visits and answers false.
    EXPECT_FALSE(nameTreeEnumerate(dests, [&](const CosObj&, const CosObj&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);

    // Removing a key answers true only while the key is present. The second removal of b finds
    // nothing and answers false.
    EXPECT_TRUE(nameTreeRemove(dests, "b"));
    EXPECT_FALSE(nameTreeRemove(dests, "b"));
    // namedDestinations reads this same Dests tree, so the two keys left after removing b are seen
    // there.
    EXPECT_EQ(namedDestinations(doc).size(), 2u);
}


TEST(NameTrees, ReplacingTheEntriesWritesOneSortedBalancedTree)
{
    PDDoc doc = plainDocument();
    PDDoc other = plainDocument();
    const PDNameTree dests = documentNameTree(doc, atomFromString("Dests"));
    // This entry is there only to show that replacing the entries discards whatever the tree held
    // before.
    nameTreePut(dests, "old", cosNewInteger(cosDocOf(doc), false, 0));
    // The loop counts index from 299 down to 0, which gives keys n1299 down to n1000 in descending
    // order, each holding its own index.
    std::vector<std::pair<std::string, CosObj>> entries;
    // More than one leaf holds, given out of order, one key twice.
    for (int index = 300; index-- > 0;)
        entries.emplace_back("n" + std::to_string(1000 + index), cosNewInteger(cosDocOf(doc), false, index));
    // n1007 was already given value 7 by the loop. The read-back expects -7, so when a key appears
    // twice, the later pair wins.
    entries.emplace_back("n1007", cosNewInteger(cosDocOf(doc), false, -7));
    nameTreeReplaceEntries(dests, entries);

    QPDF written;
    const std::string bytes = saveDocumentToMemory(doc);
    written.processMemoryFile("replaced.pdf", bytes.data(), bytes.size());
    QPDFObjectHandle root = written.getRoot().getKey("/Names").getKey("/Dests");
    // The written root must have /Kids rather than a single /Names array, because 300 entries are
    // more than one leaf holds.
    EXPECT_TRUE(root.getKey("/Kids").isArray()) << "300 names make more than one leaf";
    QPDFNameTreeObjectHelper tree(root, written);
    std::vector<std::string> keys;
    for (auto& [key, value] : tree)
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 300u) << "the old entry is gone and the repeated key counts once";
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    QPDFObjectHandle value;
    ASSERT_TRUE(tree.findObject("n1007", value));
    EXPECT_EQ(value.getIntValue(), -7);

    // This dictionary belongs to a different document. Replacing the entries with it is refused
    // with HostError.
    const CosObj foreign = cosNewDict(cosDocOf(other), true);
    EXPECT_THROW(nameTreeReplaceEntries(dests, {{"x", foreign}}), HostError);
}

// Every node's /Limits cover exactly its keys, and the keys of its kids
// follow one another; answers the keys in the order they are stored.
void CheckNode(QPDFObjectHandle node, std::vector<std::string>& keys, bool isRoot)
{
    // Marks where this node's keys begin in the shared vector, so that the /Limits check covers
    // only keys found under this node.
    const size_t before = keys.size();
    QPDFObjectHandle names = node.getKey("/Names");
    // /Names holds key/value pairs, so only even positions are read. The condition item + 1 <
    // count skips a trailing key that has no value.
    if (names.isArray())
        for (int item = 0; item + 1 < names.getArrayNItems(); item += 2)
            keys.push_back(names.getArrayItem(item).getUTF8Value());
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (kids.isArray())
        for (int index = 0; index < kids.getArrayNItems(); ++index) {
            // Each kid must be an indirect object.
            EXPECT_TRUE(kids.getArrayItem(index).isIndirect());
            CheckNode(kids.getArrayItem(index), keys, false);
        }
    // The root and nodes that hold no keys are not required to have /Limits.
    if (isRoot || keys.size() == before)
        return;
    QPDFObjectHandle limits = node.getKey("/Limits");
    ASSERT_TRUE(limits.isArray());
    // Keys are gathered in stored order, so /Limits matches only if this node's keys are
    // contiguous and run from keys[before] to the last key gathered.
    EXPECT_EQ(limits.getArrayItem(0).getUTF8Value(), keys[before]);
    EXPECT_EQ(limits.getArrayItem(1).getUTF8Value(), keys.back());
}

TEST(NameTrees, KeysPutOneByOneStayFoundSortedAndWithinTheirLimits)
{
    struct Order {
        const char* name;
        std::vector<int> numbers;
    };
    // shuffled maps i to i * 7919 mod 3000. For example, 1 maps to 1919 and 2 maps to 838.
    std::vector<int> ascending(3000), shuffled(3000);
    for (int index = 0; index < 3000; ++index) {
        ascending[index] = index;
        shuffled[index] = (index * 7919) % 3000; // 7919 is prime to 3000: every number once
    }
    for (const Order& order : {Order{"ascending", ascending}, Order{"shuffled", shuffled}}) {
        SCOPED_TRACE(order.name);
        PDDoc doc = plainDocument();
        const PDNameTree dests = documentNameTree(doc, atomFromString("Dests"));
        for (int number : order.numbers) {
            char key[16];
            // Keys are zero-padded to five digits so that string order matches numeric order. For
            // example, Page.00999 sorts before Page.01000.
            std::snprintf(key, sizeof key, "Page.%05d", number);
            nameTreePut(dests, key, cosNewInteger(cosDocOf(doc), false, number));
        }
        QPDF written;
        const std::string bytes = saveDocumentToMemory(doc);
        written.processMemoryFile("put.pdf", bytes.data(), bytes.size());
        QPDFObjectHandle root = written.getRoot().getKey("/Names").getKey("/Dests");
        std::vector<std::string> stored;
        // CheckNode checks the /Limits of every node and collects all keys in stored order, which
        // the following lines check for count and sorting.
        CheckNode(root, stored, true);
        ASSERT_EQ(stored.size(), 3000u);
        EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
        QPDFNameTreeObjectHelper tree(root, written);
        // The probes cover both ends of the range and the middle.
        for (int number : {0, 1, 1499, 2998, 2999}) {
            char key[16];
            std::snprintf(key, sizeof key, "Page.%05d", number);
            QPDFObjectHandle value;
            ASSERT_TRUE(tree.findObject(key, value)) << key;
            EXPECT_EQ(value.getIntValue(), number);
        }
    }
}

} // namespace
