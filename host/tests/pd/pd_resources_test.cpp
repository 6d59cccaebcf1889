// The resources in effect for a page, and removing one of them.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/page_resources.h"

namespace {

// Parses the builder's bytes as an in-memory document named "fixture"; the caller must close the
// document it returns.
host::PDDoc OpenBuilt(const testsupport::PdfBuilder& builder)
{
    return host::openDocumentFromMemory(builder.bytes(), "fixture");
}

// Two lookups: a page with its own Resources key, and a page with none, which must get the
// dictionary from its Parent.
TEST(PageResources, OwnResourcesOrTheNearestAncestors)
{
    // This builder gives every page its own Resources entry, so the lookup on the second page
    // (index 1) must return that very entry.
    host::PDDoc own = OpenBuilt(testsupport::PdfBuilder().pages(2));
    const host::PDPage page = host::acquirePage(own, 1);
    EXPECT_EQ(host::pageResources(page), host::cosDictGet(page.dict(), "Resources"));

    // With inheritedResources() the dictionary sits only on the parent node, so the first page has
    // no key of its own.
    host::PDDoc inherited = OpenBuilt(testsupport::PdfBuilder().inheritedResources().pages(2));
    const host::PDPage child = host::acquirePage(inherited, 0);
    EXPECT_FALSE(host::cosDictKnown(child.dict(), "Resources"));
    const host::CosObj resources = host::pageResources(child);
    EXPECT_EQ(host::cosType(resources), host::CosType::Dictionary);
    // The result must be the object the Parent holds, so an edit through it reaches every page
    // that inherits it.
    EXPECT_EQ(resources, host::cosDictGet(host::cosDictGet(child.dict(), "Parent"), "Resources"));
    host::closeDocument(own);
    host::closeDocument(inherited);
}

// Removal must act on the dictionary the page inherits, mark the document changed, and be a no-op
// when the name, the category or the whole dictionary is absent.
TEST(PageResources, RemovingANameActsOnTheResourcesInEffect)
{
    host::PDDoc doc = OpenBuilt(testsupport::PdfBuilder().inheritedResources().pages(2));
    const host::PDPage page = host::acquirePage(doc, 0);
    // The fonts are reached through the inherited resources, so this dictionary belongs to the
    // Parent and not to the page.
    const host::CosObj fonts = host::cosDictGet(host::pageResources(page), "Font");
    ASSERT_EQ(host::cosType(fonts), host::CosType::Dictionary);
    host::cosDictPut(fonts, "NxF0", host::cosNewDict(host::cosDocOf(doc), true));
    // Clearing NeedsSave here lets the check after the removal show that the removal itself set
    // the flag.
    host::clearDocumentFlags(doc, host::docflags::NeedsSave);

    // fonts is the inherited dictionary, so an entry gone from it shows that removal went up to
    // the Parent rather than looking only at the page.
    host::removePageResource(page, host::atomFromString("Font"), host::atomFromString("NxF0"));
    EXPECT_FALSE(host::cosDictKnown(fonts, "NxF0"));
    EXPECT_TRUE(host::documentFlags(doc) & host::docflags::NeedsSave);
    // Names, categories and resources that are not there change nothing.
    host::removePageResource(page, host::atomFromString("Font"), host::atomFromString("NxF0"));
    host::removePageResource(page, host::atomFromString("Shading"), host::atomFromString("Sh0"));

    host::PDDoc blank = host::createDocument();
    const host::PDPage bare = host::createPage(blank, host::BeforeFirstPage, host::ASFixedRect{0, 0x100000, 0x100000, 0});
    // A new page in a new document has no Parent with resources, so once its own key is gone the
    // lookup finds nothing.
    host::cosDictRemove(bare.dict(), "Resources");
    EXPECT_TRUE(host::pageResources(bare).isNull());
    // With no resources at all, removal must neither throw nor create a Resources dictionary.
    EXPECT_NO_THROW(host::removePageResource(bare, host::atomFromString("Font"), host::atomFromString("F1")));
    host::closeDocument(doc);
    host::closeDocument(blank);
}

// Destroying an indirect object makes every reference that held it read as null, while a direct
// object is untouched.
TEST(CosDestroy, ReferencesToADestroyedObjectReadNull)
{
    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    const host::CosObj target = host::cosNewDict(cos, true);
    const host::CosObj holder = host::cosNewDict(cos, false);
    host::cosDictPut(holder, "Ref", target);
    // holder keeps its "Ref" key, but the key now leads to a destroyed object, which reads as
    // null.
    host::cosDestroyObject(target);
    EXPECT_TRUE(host::cosDictGet(holder, "Ref").isNull());
    // A direct object is left as it is.
    const host::CosObj direct = host::cosNewInteger(cos, false, 3);
    // The integer was made with false, so it is direct and must still read 3 afterwards.
    host::cosDestroyObject(direct);
    EXPECT_EQ(host::cosIntegerValue(direct), 3);
    host::closeDocument(doc);
}

} // namespace
