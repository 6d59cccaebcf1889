// Name trees by their key in /Names: handles before the tree exists,
// values and keys as stored, trees of other keys beside /Dests.
#include <gtest/gtest.h>

#include <string>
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

TEST(NameTrees, AHandleTakenBeforeTheTreeSeesItOnceMade)
{
    PDDoc doc = plainDocument();
    const PDNameTree scripts = documentNameTree(doc, atomFromString("JavaScript"));
    EXPECT_FALSE(nameTreeIsValid(scripts));
    EXPECT_TRUE(nameTreeEnumerate(scripts, [](const CosObj&, const CosObj&) { return false; }));

    const uint64_t before = documentChangeCount(doc);
    createNameTree(scripts);
    EXPECT_TRUE(nameTreeIsValid(scripts));
    EXPECT_GT(documentChangeCount(doc), before);
    const uint64_t made = documentChangeCount(doc);
    createNameTree(scripts);
    EXPECT_EQ(documentChangeCount(doc), made);

    nameTreePut(scripts, "init", scriptAction(doc, "app.alert(1);"));
    // Another tree of the same document is not touched.
    EXPECT_FALSE(nameTreeIsValid(documentNameTree(doc, atomFromString("Dests"))));

    // Values are kept as stored: a dictionary is not unwrapped.
    const CosObj found = nameTreeLookup(scripts, "init");
    ASSERT_EQ(cosType(found), CosType::Dictionary);
    EXPECT_EQ(cosStringValue(cosDictGet(found, "JS")), "app.alert(1);");
    EXPECT_TRUE(nameTreeLookup(scripts, "other").isNull());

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
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));

    int visits = 0;
    EXPECT_FALSE(nameTreeEnumerate(dests, [&](const CosObj&, const CosObj&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);

    EXPECT_TRUE(nameTreeRemove(dests, "b"));
    EXPECT_FALSE(nameTreeRemove(dests, "b"));
    EXPECT_EQ(namedDestinations(doc).size(), 2u);
}

} // namespace
