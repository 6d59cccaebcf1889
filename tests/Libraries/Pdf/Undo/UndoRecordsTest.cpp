// The page-element undo records: what each kind takes out of its page, the
// factory that files them, and their texts.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "UndoDocumentFixture.h"

namespace {

using Kind = CPDFElementUndoAdd::EKind;

// Each test opens a fresh two-page document.
class UndoRecords : public UndoDocumentTest {
protected:
    void SetUp() override { Open(testsupport::PdfBuilder().pages(2)); }

    // Returns the page's Contents entry, which may be a single stream or an array of streams.
    host::CosObj Contents(int page) const { return host::cosDictGet(PageDict(page), "Contents"); }
};

TEST_F(UndoRecords, ContentStreamsLeaveTheirPage)
{
    // The builder gives page 0 one content stream rather than an array.
    const host::CosObj original = Contents(0);
    ASSERT_EQ(host::cosType(original), host::CosType::Stream);

    // In an array, the recorded stream goes wherever it stands.
    const host::CosObj before = NewStream(" q ");
    const host::CosObj after = NewStream(" Q ");
    const host::CosObj array = host::cosNewArray(mCos, true);
    for (const host::CosObj& stream : {before, original, after})
        host::cosArrayInsert(array, host::cosArrayLength(array), stream);
    host::cosDictPut(PageDict(0), "Contents", array);
    EXPECT_TRUE(UndoOf(Kind::kContent, before));
    EXPECT_TRUE(UndoOf(Kind::kContent, after));
    ASSERT_EQ(host::cosArrayLength(array), 1);
    EXPECT_EQ(host::cosArrayGet(array, 0), original);

    // A single stream other than the recorded one stays; the recorded one
    // as the page's only content takes the entry with it.
    host::cosDictPut(PageDict(0), "Contents", original);
    // The page's only stream is not the recorded one, yet the undo still succeeds and leaves
    // Contents unchanged.
    EXPECT_TRUE(UndoOf(Kind::kContent, before));
    EXPECT_EQ(Contents(0), original);
    // When the recorded stream is the page's only content, undoing it removes the Contents key
    // itself.
    EXPECT_TRUE(UndoOf(Kind::kContent, original));
    EXPECT_FALSE(host::cosDictKnown(PageDict(0), "Contents"));

    // Nothing to take it out of: the record fails.
    EXPECT_FALSE(UndoOf(Kind::kContent, before));
}

TEST_F(UndoRecords, ANullObjectTouchesNoPage)
{
    // Snapshot of the document's change count; after all three null-object undos succeed, the
    // count is still the same.
    const uint64_t changes = host::documentChangeCount(mDoc);
    EXPECT_TRUE(UndoOf(Kind::kContent, host::cosNewNull()));
    EXPECT_TRUE(UndoOf(Kind::kAnnot, host::cosNewNull()));
    // Resources records here belong to no page and pass kNoPage instead of a page index.
    EXPECT_TRUE(UndoOf(Kind::kResources, host::cosNewNull(), CPDFElementUndoData::kNoPage));
    EXPECT_EQ(host::documentChangeCount(mDoc), changes);
}

TEST_F(UndoRecords, AnnotationsLeaveTheirPage)
{
    // Page 1's annotation array is [other, link], so the link stands second.
    const host::CosObj link = host::cosNewDict(mCos, true);
    host::cosDictPut(link, "Subtype", host::cosNewName(mCos, false, host::atomFromString("Link")));
    const host::CosObj other = host::cosNewDict(mCos, true);
    const host::CosObj annotations = host::cosNewArray(mCos, false);
    host::cosArrayInsert(annotations, 0, other);
    host::cosArrayInsert(annotations, 1, link);
    host::cosDictPut(PageDict(1), "Annots", annotations);

    // Undoing removes only the link, leaving [other] in the array.
    EXPECT_TRUE(UndoOf(Kind::kAnnot, link, 1));
    ASSERT_EQ(host::cosArrayLength(annotations), 1);
    EXPECT_EQ(host::cosArrayGet(annotations, 0), other);
    // One that is no longer on its page makes the record fail.
    EXPECT_FALSE(UndoOf(Kind::kAnnot, link, 1));
}

// One case per named kind: the kind passed to the record, the resource subdictionary key, and the
// entry name inside it.
struct NamedKindCase {
    int32_t kind;
    const char* category;
    const char* name;
};

class UndoNamedResources : public UndoDocumentTest, public ::testing::WithParamInterface<NamedKindCase> {};

TEST_P(UndoNamedResources, NamesLeaveTheResourcesInEffectOnEveryHost)
{
    const NamedKindCase& c = GetParam();
    // Old hosts walk the page tree themselves; later ones ask the host.
    for (const int16_t major : {int16_t(5), int16_t(11)}) {
        // With inherited resources, page 1 has no Resources of its own (checked below) and uses
        // its parent's.
        Open(testsupport::PdfBuilder().inheritedResources().pages(2));
        host::setViewerVersion({major, 0});
        const host::CosObj page = PageDict(1);
        ASSERT_FALSE(host::cosDictKnown(page, "Resources"));
        const host::CosObj shared = host::cosDictGet(host::cosDictGet(page, "Parent"), "Resources");
        host::CosObj category = host::cosDictGet(shared, c.category);
        // The shared resources may lack this category, so it is created before the entry is added.
        if (category.isNull()) {
            category = host::cosNewDict(mCos, false);
            host::cosDictPut(shared, c.category, category);
        }
        const host::CosObj object = host::cosNewDict(mCos, true);
        host::cosDictPut(category, c.name, object);
        // A sibling entry, which must survive, shows that only the recorded name is removed.
        host::cosDictPut(category, "Keep0", host::cosNewDict(mCos, true));

        EXPECT_TRUE(UndoOf(c.kind, object, 1, c.name)) << "host " << major;
        EXPECT_FALSE(host::cosDictKnown(category, c.name)) << "host " << major;
        EXPECT_TRUE(host::cosDictKnown(category, "Keep0")) << "host " << major;
        // A name no longer there changes nothing.
        EXPECT_TRUE(UndoOf(c.kind, object, 1, c.name)) << "host " << major;
        EXPECT_TRUE(host::cosDictKnown(category, "Keep0"));
        // Closes the document so that the next host version opens a fresh one.
        host::closeAllDocs();
    }
}

// The three named kinds, each with its own resource category and entry name.
INSTANTIATE_TEST_SUITE_P(Kinds, UndoNamedResources,
                         ::testing::Values(NamedKindCase{CPDFElementUndoAdd::kXObject, "XObject", "NxX0"},
                                           NamedKindCase{CPDFElementUndoAdd::kExtGState, "ExtGState", "NxGS3"},
                                           NamedKindCase{CPDFElementUndoAdd::kFont, "Font", "NxF1"}));

TEST_F(UndoRecords, OnlyOldHostsDestroyTheRecordedObject)
{
    // The holder keeps a reference to each copy, so the test can see whether the undo destroyed
    // it.
    const host::CosObj holder = host::cosNewDict(mCos, false);
    for (const int16_t major : {int16_t(8), int16_t(7)}) {
        host::setViewerVersion({major, 0});
        const host::CosObj copy = host::cosNewDict(mCos, true);
        host::cosDictPut(copy, "Font", host::cosNewDict(mCos, false));
        host::cosDictPut(holder, "Copy", copy);
        const uint64_t changes = host::documentChangeCount(mDoc);
        EXPECT_TRUE(UndoOf(Kind::kResources, copy, CPDFElementUndoData::kNoPage));
        // The resources copy belongs to no page: none is acquired.
        if (major >= 8) {
            EXPECT_EQ(host::documentChangeCount(mDoc), changes);
            EXPECT_FALSE(host::cosDictGet(holder, "Copy").isNull());
        } else {
            EXPECT_TRUE(host::cosDictGet(holder, "Copy").isNull());
        }
    }
}

TEST_F(UndoRecords, AFailedContentUndoLeavesTheStreamAlone)
{
    // Host 7 is a version on which successful undos destroy the recorded object, so this checks
    // that a failed undo does not.
    host::setViewerVersion({7, 0});
    const host::CosObj stream = NewStream("0 0 m");
    const host::CosObj holder = host::cosNewDict(mCos, false);
    host::cosDictPut(holder, "Stream", stream);
    // With no Contents on the page there is nothing to take the stream out of, so the undo fails
    // and the holder's stream stays.
    host::cosDictRemove(PageDict(0), "Contents");
    EXPECT_FALSE(UndoOf(Kind::kContent, stream));
    EXPECT_FALSE(host::cosDictGet(holder, "Stream").isNull());
}

TEST_F(UndoRecords, APageThatIsNotThereMakesTheRecordFail)
{
    // The document has only two pages, so page index 7 is out of range.
    EXPECT_FALSE(UndoOf(Kind::kFont, host::cosNewDict(mCos, true), 7, "NxF0"));
}

TEST_F(UndoRecords, TextsAreCopiesAndNamesAreCut)
{
    std::string action = "Content";
    // The 300-character resource name is cut to 255; the action text is copied, so the edit below
    // leaves the record's text unchanged.
    CPDFElementUndoAdd record(mAVDoc, 0, Kind::kContent, host::cosNewNull(), std::string(300, 'n').c_str(),
                              action.c_str());
    action[0] = 'X';
    EXPECT_STREQ(record.GetActionString(), "Content");
    // A new record has no log text and reports a false result.
    EXPECT_EQ(record.GetLogString(), nullptr);
    EXPECT_EQ(std::string(record.GetResourceName()), std::string(255, 'n'));
    EXPECT_FALSE(record.GetResult());
    record.SetLogString("stamped");
    EXPECT_STREQ(record.GetLogString(), "stamped");
    // Setting a null action string clears it rather than keeping the old text.
    record.SetActionString(nullptr);
    EXPECT_EQ(record.GetActionString(), nullptr);
}

} // namespace
