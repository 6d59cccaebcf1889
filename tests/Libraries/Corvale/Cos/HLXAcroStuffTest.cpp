// The Cos utility functions of the report library: tests, rectangles, the
// copy into another document and the date text.
#include <QLocale>
#include <gtest/gtest.h>
#include <string>

#include "CosTestDocument.h"
#include "Libraries/Reports/HLXAcroStuff.h"

namespace {

// Adds a second document, mTarget, as the destination of the copy functions; it is created after
// the base fixture's document and closed before it.
class HLXAcroStuffTest : public CosTest {
protected:
    void SetUp() override
    {
        CosTest::SetUp();
        mTargetPDDoc = host::createDocument();
        mTarget = host::cosDocOf(mTargetPDDoc);
    }
    void TearDown() override
    {
        host::closeDocument(mTargetPDDoc);
        CosTest::TearDown();
    }

    // Appends a page with the rectangle {0, 792, 612, 0} to mPDDoc and returns its dictionary; the
    // new page is the last one, at index pageCount - 1.
    host::CosObj PageDict()
    {
        host::createPage(mPDDoc, host::AfterLastPage, host::ASFixedRect{0, host::fixedFromInt(792), host::fixedFromInt(612), 0});
        return host::acquirePage(mPDDoc, host::pageCount(mPDDoc) - 1).dict();
    }
    // Gives the text of a name object so names can be compared as strings.
    static std::string NameText(const host::CosObj& name) { return host::atomToString(host::cosNameValue(name)); }

    host::PDDoc mTargetPDDoc;
    host::CosDoc mTarget;
};

TEST_F(HLXAcroStuffTest, TypeTests)
{
    EXPECT_TRUE(CosObjIsNull(host::cosNewNull()));
    EXPECT_FALSE(CosObjIsNull(Integer(0)));
    EXPECT_TRUE(CosObjIsThisType(Array(), 7));
    EXPECT_FALSE(CosObjIsThisType(Array(), 6));
    EXPECT_TRUE(CosNameEqualCharStr(Name("GoTo"), "GoTo"));
    EXPECT_FALSE(CosNameEqualCharStr(Name("GoTo"), "Goto"));
    // A string with the same bytes is not a name, so the name comparison fails on it.
    EXPECT_FALSE(CosNameEqualCharStr(String("GoTo"), "GoTo"));

    const host::CosObj pages = Dict();
    host::cosDictPut(pages, "Type", Name("Pages"));
    const host::CosObj stringType = Dict();
    host::cosDictPut(stringType, "Type", String("Page"));
    // Page dictionaries are recognised by a /Type name: a real page and a /Pages node pass, while
    // a /Type held as a string fails, and a bare name is not a dictionary at all.
    EXPECT_TRUE(CosObjIsPageDict(PageDict()));
    EXPECT_TRUE(CosObjIsPageDict(pages));
    EXPECT_FALSE(CosObjIsPageDict(stringType));
    EXPECT_FALSE(CosObjIsPageDict(Name("Page")));
}

TEST_F(HLXAcroStuffTest, RectanglesInPdfOrder)
{
    const host::ASFixedRect rect{host::fixedFromInt(10), host::fixedFromInt(200), host::fixedFromInt(110),
                                 host::fixedFromInt(50)};
    // From the rectangle {10, 200, 110, 50} the array comes out as 10, 50, 110, 200, which is the
    // order the test name calls PDF order, with each entry a Fixed value.
    const host::CosObj array = MakeRectArray(mDoc, &rect);
    ASSERT_EQ(host::cosArrayLength(array), 4);
    const int expected[] = {10, 50, 110, 200};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(host::cosType(host::cosArrayGet(array, i)), host::CosType::Fixed);
        EXPECT_EQ(host::cosFixedValue(host::cosArrayGet(array, i)), host::fixedFromInt(expected[i]));
    }

    const host::CosObj annot = Dict();
    EXPECT_TRUE(PutRectIntoDict(&rect, annot));
    EXPECT_EQ(host::cosArrayLength(host::cosDictGet(annot, "Rect")), 4);

    const host::CosObj notADict = Array();
    // On an object that is not a dictionary, PutRectIntoDict reports false and adds nothing, so
    // the array stays empty.
    EXPECT_FALSE(PutRectIntoDict(&rect, notADict));
    EXPECT_EQ(host::cosArrayLength(notADict), 0);
}

TEST_F(HLXAcroStuffTest, NameEntryFromTwoTexts)
{
    const host::CosObj dict = Dict();
    // Key and value both come in as C strings; the value is stored as a name, not as a string.
    EXPECT_TRUE(AddKeyAndNameToCosDict("S", "URI", dict, false, mDoc));
    EXPECT_EQ(NameText(host::cosDictGet(dict, "S")), "URI");
}

// Copies an action into another document: plain values come over, but a reference to a page
// becomes null, a stream entry is dropped, and the target gains no page.
TEST_F(HLXAcroStuffTest, AnActionCopyLeavesPagesAndStreamsBehind)
{
    const host::CosObj page = PageDict();
    const host::CosObj destination = Array();
    host::cosArrayPut(destination, 0, page);
    host::cosArrayPut(destination, 1, Name("XYZ"));
    host::cosArrayPut(destination, 2, Integer(10));
    const host::CosObj action = Dict(true);
    host::cosDictPut(action, "S", Name("GoTo"));
    host::cosDictPut(action, "D", destination);
    host::cosDictPut(action, "JS", host::cosNewStream(mDoc, "app.alert(1)", host::cosNewNull()));
    host::cosDictPut(action, "Title", String("T"));

    // The copy comes out indirect even though false is passed, because its source action is
    // indirect.
    const host::CosObj copy = ReplicateCosObjIntoDoc(mTarget, false, action);
    ASSERT_EQ(host::cosType(copy), host::CosType::Dictionary);
    EXPECT_TRUE(host::cosIsIndirect(copy));
    EXPECT_EQ(host::cosDocOf(copy), mTarget);
    EXPECT_EQ(NameText(host::cosDictGet(copy, "S")), "GoTo");
    const host::CosObj copiedDestination = host::cosDictGet(copy, "D");
    ASSERT_EQ(host::cosArrayLength(copiedDestination), 3);
    // The destination keeps its length of 3; only the page entry turns into null, so the other
    // entries stay at their indices.
    EXPECT_TRUE(host::cosArrayGet(copiedDestination, 0).isNull());
    EXPECT_EQ(NameText(host::cosArrayGet(copiedDestination, 1)), "XYZ");
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(copiedDestination, 2)), 10);
    EXPECT_FALSE(host::cosDictKnown(copy, "JS"));
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(copy, "Title")), "T");
    // The target still holds no page: nothing of the source's page tree came along.
    EXPECT_EQ(host::pageCount(mTargetPDDoc), 0);
}

TEST_F(HLXAcroStuffTest, ArrayCopyKeepsTheLengthAndNullsEntriesOutsideTheRange)
{
    const host::CosObj array = Array();
    for (int i = 0; i < 5; ++i)
        host::cosArrayPut(array, i, Integer(i * 10));
    // With the range 1 to 3, the copy still has all five slots: indices 1 to 3 hold copies (10,
    // 20, 30) and indices 0 and 4 are null. A source that is not an array gives a null object.
    const host::CosObj copy = ReplicateCosArrayIntoDoc(mTarget, array, 1, 3);
    ASSERT_EQ(host::cosArrayLength(copy), 5);
    EXPECT_TRUE(host::cosArrayGet(copy, 0).isNull());
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(copy, 1)), 10);
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(copy, 3)), 30);
    EXPECT_TRUE(host::cosArrayGet(copy, 4).isNull());
    EXPECT_TRUE(ReplicateCosArrayIntoDoc(mTarget, Dict(), 0, 9).isNull());
}

TEST_F(HLXAcroStuffTest, LongStringsAreCutAt4000Bytes)
{
    const std::string long_(4500, 'u');
    // A 4500-byte string comes back as its first 4000 bytes; a string under the limit comes over
    // whole.
    EXPECT_EQ(host::cosStringValue(ReplicateCosStringIntoDoc(String(long_), mTarget)), std::string(4000, 'u'));
    EXPECT_EQ(host::cosStringValue(ReplicateCosStringIntoDoc(String("short"), mTarget)), "short");
}

TEST_F(HLXAcroStuffTest, ScalarsAreIndirectWhenAsked)
{
    // Passing true makes even a scalar copy indirect. The value 1.25 with 16 fraction bits is 1.25
    // × 65536 = 81920 = 0x14000.
    const host::CosObj copy = ReplicateCosObjIntoDoc(mTarget, true, Fixed(1.25));
    EXPECT_TRUE(host::cosIsIndirect(copy));
    EXPECT_EQ(host::cosFixedValue(copy), 0x14000);
    // Inside a dictionary, an entry is indirect exactly when its source is.
    const host::CosObj source = Dict();
    host::cosDictPut(source, "Direct", Integer(1));
    host::cosDictPut(source, "Indirect", host::cosNewInteger(mDoc, true, 2));
    const host::CosObj target = host::cosNewDict(mTarget, false);
    // CopyDictContentsIntoDict takes no indirect flag; each entry keeps the indirectness of its
    // source entry.
    CopyDictContentsIntoDict(source, target);
    EXPECT_FALSE(host::cosIsIndirect(host::cosDictGet(target, "Direct")));
    EXPECT_TRUE(host::cosIsIndirect(host::cosDictGet(target, "Indirect")));
    EXPECT_EQ(host::cosIntegerValue(host::cosDictGet(target, "Indirect")), 2);
}

// Cycles through indirect objects are copied once each, and later references point at that single
// copy, so a ring in the source is still a ring in the target.
TEST_F(HLXAcroStuffTest, ARingOfActionsIsCopiedOnceAndStaysARing)
{
    // Two actions whose /Next entries lead to each other, and a field whose
    // /Kids lead back to it through /Parent.
    const host::CosObj first = Dict(true);
    const host::CosObj second = Dict(true);
    host::cosDictPut(first, "S", Name("URI"));
    host::cosDictPut(first, "Next", second);
    host::cosDictPut(second, "S", Name("Launch"));
    host::cosDictPut(second, "Next", first);

    const host::CosObj copy = ReplicateCosObjIntoDoc(mTarget, false, first);
    const host::CosObj copiedSecond = host::cosDictGet(copy, "Next");
    EXPECT_EQ(NameText(host::cosDictGet(copiedSecond, "S")), "Launch");
    // The copied second action leads back to the copy itself, not to a second copy of the first
    // action.
    EXPECT_EQ(host::cosDictGet(copiedSecond, "Next"), copy);

    const host::CosObj field = Dict(true);
    const host::CosObj widget = Dict(true);
    const host::CosObj kids = Array(true);
    host::cosArrayPut(kids, 0, widget);
    host::cosDictPut(field, "Kids", kids);
    host::cosDictPut(widget, "Parent", field);
    const host::CosObj fieldCopy = ReplicateCosObjIntoDoc(mTarget, false, field);
    const host::CosObj widgetCopy = host::cosArrayGet(host::cosDictGet(fieldCopy, "Kids"), 0);
    // The same holds across an array: the widget's /Parent in the copy is the copied field.
    EXPECT_EQ(host::cosDictGet(widgetCopy, "Parent"), fieldCopy);

    // An array that holds itself ends with null where it leads back.
    const host::CosObj selfish = Array(true);
    host::cosArrayPut(selfish, 0, Integer(1));
    host::cosArrayPut(selfish, 1, selfish);
    const host::CosObj selfishCopy = ReplicateCosObjIntoDoc(mTarget, false, selfish);
    ASSERT_EQ(host::cosArrayLength(selfishCopy), 2);
    EXPECT_TRUE(host::cosArrayGet(selfishCopy, 1).isNull());
}

// A self-referencing copy placed in the target's catalog must survive writing and rereading, with
// its /Next still pointing at itself.
TEST_F(HLXAcroStuffTest, ACopiedActionSurvivesSavingTheTarget)
{
    const host::CosObj action = Dict(true);
    host::cosDictPut(action, "S", Name("URI"));
    host::cosDictPut(action, "URI", String("https://example.com/"));
    host::cosDictPut(action, "Next", action);
    const host::CosObj copy = ReplicateCosObjIntoDoc(mTarget, false, action);
    host::cosDictPut(host::documentCatalog(mTargetPDDoc), "OpenAction", copy);

    // The save and reopen show the copied objects are written out as part of the target document,
    // and that their values are not only held in memory.
    host::PDDoc reread = host::openDocumentFromMemory(host::saveDocumentToMemory(mTargetPDDoc), "target");
    const host::CosObj back = host::cosDictGet(host::documentCatalog(reread), "OpenAction");
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(back, "URI")), "https://example.com/");
    EXPECT_EQ(host::cosDictGet(back, "Next"), back);
    host::closeDocument(reread);
}

// HLXProgMonIsGood is true only when all six procedures are set: begin, end, set and get duration,
// and set and get current value. A null record fails, and so does a record missing only
// getCurrValue. setText is not among the six and stays unset.
TEST_F(HLXAcroStuffTest, ProgressMonitorRecordNeedsItsSixProcedures)
{
    host::ASProgressMonitorRec record;
    EXPECT_FALSE(HLXProgMonIsGood(nullptr));
    EXPECT_FALSE(HLXProgMonIsGood(&record));
    record.beginOperation = [](void*) {};
    record.endOperation = [](void*) {};
    record.setDuration = [](int32_t, void*) {};
    record.setCurrValue = [](int32_t, void*) {};
    record.getDuration = [](void*) { return int32_t(0); };
    EXPECT_FALSE(HLXProgMonIsGood(&record));
    record.getCurrValue = [](void*) { return int32_t(0); };
    EXPECT_TRUE(HLXProgMonIsGood(&record));
    EXPECT_EQ(record.setText, nullptr);
}

TEST(HLXDateText, DateAndTimeJoinedByOneSpace)
{
    // The default locale is saved and restored right after the last call, so later tests do not
    // inherit the UK locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    char buffer[512];
    // The first two flags choose the date and the time, as the lengths below show. Asking for
    // neither, as the last call does, leaves an empty string.
    HLXGetCurrentDateAsString(buffer, true, false, false);
    const std::string date = buffer;
    HLXGetCurrentDateAsString(buffer, false, true, true);
    const std::string time = buffer;
    HLXGetCurrentDateAsString(buffer, true, true, true);
    const std::string both = buffer;
    HLXGetCurrentDateAsString(buffer, false, false, true);
    QLocale::setDefault(saved);

    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(date.size(), 10u) << date; // dd/MM/yyyy
    EXPECT_EQ(time.size(), 8u) << time;  // HH:mm:ss
    // The clock may move between the calls; the shape may not.
    EXPECT_EQ(both.size(), date.size() + 1 + time.size()) << both;
    EXPECT_EQ(both[date.size()], ' ');
}

} // namespace
