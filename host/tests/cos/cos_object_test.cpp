// Cos objects: types, the null object, equality, creation, containers and
// the needs-save bookkeeping.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cos.h"
#include "host/pd.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

// Each test gets a fresh document. doc is initialized from pd, so pd must stay declared first.
class CosObjectTest : public ::testing::Test {
protected:
    PDDoc pd = createDocument();
    CosDoc doc = cosDocOf(pd);
};

TEST_F(CosObjectTest, EveryKindAnswersItsTypeCodeDirectOrIndirect)
{
    // what labels the trace, make builds the value direct or indirect on request, and code is the
    // expected numeric CosType.
    struct Case {
        const char* what;
        std::function<CosObj(bool)> make;
        int code;
    };
    // Fixed and real values share code 2. The stream, code 8, is checked separately because
    // cosNewStream takes no indirect flag.
    const Case cases[] = {
        {"null", [](bool) { return cosNewNull(); }, 0},
        {"integer", [&](bool i) { return cosNewInteger(doc, i, 42); }, 1},
        {"fixed", [&](bool i) { return cosNewFixed(doc, i, fixedFromDouble(1.5)); }, 2},
        {"real", [&](bool i) { return cosNewReal(doc, i, 1e7); }, 2},
        {"boolean", [&](bool i) { return cosNewBoolean(doc, i, true); }, 3},
        {"name", [&](bool i) { return cosNewName(doc, i, atomFromString("Link")); }, 4},
        {"string", [&](bool i) { return cosNewString(doc, i, "abc"); }, 5},
        {"dictionary", [&](bool i) { return cosNewDict(doc, i, 4); }, 6},
        {"array", [&](bool i) { return cosNewArray(doc, i, 4); }, 7},
    };
    for (const auto& c : cases) {
        for (bool indirect : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (indirect ? " indirect" : " direct"));
            CosObj obj = c.make(indirect);
            EXPECT_EQ(static_cast<int>(cosType(obj)), c.code);
            // The null object is never indirect, even when indirect is requested.
            EXPECT_EQ(cosIsIndirect(obj), indirect && c.code != 0);
        }
    }
    CosObj stream = cosNewStream(doc, "data", CosObj());
    EXPECT_EQ(static_cast<int>(cosType(stream)), 8);
    // A stream is indirect even though no flag asked for it.
    EXPECT_TRUE(cosIsIndirect(stream));
}

TEST_F(CosObjectTest, AReferenceAnswersItsTargetsTypeAndValue)
{
    CosObj number = cosNewInteger(doc, true, 7);
    CosObj dict = cosNewDict(doc, false);
    cosDictPut(dict, "N", number);
    // The dictionary holds a reference. The fetched value answers the referenced integer's type
    // and value, and it compares equal to the original handle.
    CosObj fetched = cosDictGet(dict, "N");
    EXPECT_EQ(cosType(fetched), CosType::Integer);
    EXPECT_EQ(cosIntegerValue(fetched), 7);
    EXPECT_EQ(fetched, number);
}

TEST_F(CosObjectTest, MissingEntriesAreTheNullObject)
{
    CosObj dict = cosNewDict(doc, true);
    EXPECT_TRUE(cosDictGet(dict, "Missing").isNull());
    EXPECT_EQ(cosDictGet(dict, "Missing"), cosNewNull());
    CosObj array = cosNewArray(doc, false);
    // Reading past the end of an array yields null rather than raising, unlike putting at index -1
    // below.
    EXPECT_EQ(cosArrayGet(array, 3), cosNewNull());
}

TEST_F(CosObjectTest, EqualityIsIdentityForContainersAndValueForScalars)
{
    CosObj a = cosNewDict(doc, false);
    CosObj b = cosNewDict(doc, false);
    EXPECT_NE(a, b) << "two empty direct dictionaries are different objects";
    CosObj alias = a;
    EXPECT_EQ(alias, a);

    CosObj indirect = cosNewDict(doc, true);
    // Looking up an indirect object by its number gives a handle equal to the original.
    EXPECT_EQ(cosObjectByNumber(doc, cosObjectNumber(indirect)), indirect);
    EXPECT_NE(indirect, cosNewDict(doc, true));

    EXPECT_EQ(cosNewInteger(doc, false, 3), cosNewInteger(doc, false, 3));
    EXPECT_NE(cosNewInteger(doc, false, 3), cosNewInteger(doc, false, 4));
    // Scalars compare by type as well as value, so integer 3 and fixed 3 differ.
    EXPECT_NE(cosNewInteger(doc, false, 3), cosNewFixed(doc, false, fixedFromInt(3)));
    EXPECT_EQ(cosNewName(doc, false, atomFromString("A")), cosNewName(doc, false, atomFromString("A")));

    // The same object number in another document is another object.
    PDDoc first = createDocument();
    PDDoc second = createDocument();
    CosObj foreign = cosNewDict(cosDocOf(first), true);
    CosObj local = cosNewDict(cosDocOf(second), true);
    // Two new documents hand out the same first object number. The assertion guards the comparison
    // below, which would prove nothing with different numbers.
    ASSERT_EQ(cosObjectNumber(foreign), cosObjectNumber(local));
    EXPECT_NE(foreign, local);
}

TEST_F(CosObjectTest, ScalarValuesConvertAndSaturate)
{
    EXPECT_EQ(cosFixedValue(cosNewFixed(doc, false, fixedFromDouble(-2.25))), fixedFromDouble(-2.25));
    EXPECT_EQ(cosFixedValue(cosNewInteger(doc, false, 12)), fixedFromInt(12));
    // Conversion to integer truncates: 2.75 becomes 2.
    EXPECT_EQ(cosIntegerValue(cosNewFixed(doc, false, fixedFromDouble(2.75))), 2);
    // Out-of-range values saturate: 1e12 gives INT32_MAX, and 1e9, beyond the fixed range, gives
    // FixedMax.
    EXPECT_EQ(cosIntegerValue(cosNewReal(doc, false, 1e12)), INT32_MAX);
    EXPECT_EQ(cosFixedValue(cosNewReal(doc, false, 1e9)), FixedMax);
    EXPECT_EQ(atomToString(cosNameValue(cosNewName(doc, false, atomFromString("FitH")))), std::string("FitH"));
    EXPECT_TRUE(cosBooleanValue(cosNewBoolean(doc, false, true)));
}

// What "%.5f" of the value then dropping trailing zeros and a bare point
// gives: the text fixed numbers have always been written with.
std::string fiveDecimals(ASFixed value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5f", fixedToDouble(value));
    std::string text = buffer;
    // The size > 1 guard keeps "0" from being trimmed to nothing. For example, 100 gives
    // "100.00000", then "100.", then "100".
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (text.size() > 1 && text.back() == '.')
        text.pop_back();
    return text;
}

TEST_F(CosObjectTest, FixedNumbersAreWrittenWithFiveDecimalsTrimmed)
{
    // unparse gives the exact text qpdf would write for the direct number.
    auto written = [&](ASFixed value) { return cosNewFixed(doc, false, value).handle().unparse(); };
    const struct {
        ASFixed value;
        // The existing comment gives 1024 as 0.015625, so the smallest step, 1, is 1/65536 =
        // 0.0000153, which rounds to "0.00002".
        const char* text;
    } cases[] = {
        {0, "0"},
        {fixedFromInt(100), "100"},
        {fixedFromDouble(1.5), "1.5"},
        {fixedFromDouble(-2.25), "-2.25"},
        {1, "0.00002"},
        {-1, "-0.00002"},
        {1024, "0.01562"}, // 0.015625: a tie goes to the even digit
        {3072, "0.04688"}, // 0.046875
        {FixedMax, "32767.99998"},
        {FixedMin, "-32768"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.value), c.text) << c.value;
    // Every value near zero and a stride over the whole range.
    for (int64_t value = -300000; value <= 300000; ++value)
        ASSERT_EQ(written(ASFixed(value)), fiveDecimals(ASFixed(value))) << value;
    // 65521 is 15 less than 65536, so each step shifts the fraction by 15 units and samples many
    // different fractional parts across the range.
    for (int64_t value = FixedMin; value <= FixedMax; value += 65521)
        ASSERT_EQ(written(ASFixed(value)), fiveDecimals(ASFixed(value))) << value;
}

TEST_F(CosObjectTest, ValuesOfTheWrongTypeRaise)
{
    CosObj integer = cosNewInteger(doc, false, 1);
    CosObj array = cosNewArray(doc, false);
    // codeOf runs the lambda and returns the code of the error it raises. Each accessor on the
    // wrong kind of object raises CosTypeMismatch.
    EXPECT_EQ(codeOf([&] { cosNameValue(integer); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosBooleanValue(integer); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosStringValue(integer); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosIntegerValue(array); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosDictGet(array, "A"); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosArrayLength(integer); }), errors::CosTypeMismatch);
    EXPECT_EQ(codeOf([&] { cosStreamAttributes(array); }), errors::CosTypeMismatch);
}

TEST_F(CosObjectTest, DictionaryPutNullRemovesAndKnownFollows)
{
    CosObj dict = cosNewDict(doc, true);
    cosDictPut(dict, atomFromString("A"), cosNewInteger(doc, false, 1));
    cosDictPut(dict, "B", cosNewInteger(doc, false, 2));
    EXPECT_TRUE(cosDictKnown(dict, "A"));
    // Putting the null object removes the key, so cosDictKnown turns false.
    cosDictPut(dict, "A", cosNewNull());
    EXPECT_FALSE(cosDictKnown(dict, atomFromString("A")));
    cosDictRemove(dict, "B");
    EXPECT_FALSE(cosDictKnown(dict, "B"));
    // Removing a key that was never there does not raise.
    cosDictRemove(dict, "NeverThere");
}

TEST_F(CosObjectTest, ArrayPutPastTheEndPadsWithNulls)
{
    CosObj array = cosNewArray(doc, true);
    // Putting at index 3 of an empty array fills indexes 0 to 2 with nulls, giving length 4.
    cosArrayPut(array, 3, cosNewInteger(doc, false, 9));
    ASSERT_EQ(cosArrayLength(array), 4);
    EXPECT_TRUE(cosArrayGet(array, 0).isNull());
    EXPECT_EQ(cosIntegerValue(cosArrayGet(array, 3)), 9);

    cosArrayInsert(array, 0, cosNewInteger(doc, false, 1));
    EXPECT_EQ(cosIntegerValue(cosArrayGet(array, 0)), 1);
    EXPECT_EQ(cosArrayLength(array), 5);
    // Inserting at 7 into an array of length 5 pads indexes 5 and 6 with nulls, giving length 8.
    cosArrayInsert(array, 7, cosNewInteger(doc, false, 2));
    EXPECT_EQ(cosArrayLength(array), 8);
    EXPECT_EQ(cosIntegerValue(cosArrayGet(array, 7)), 2);
    cosArrayRemove(array, 0);
    EXPECT_EQ(cosArrayLength(array), 7);

    EXPECT_EQ(codeOf([&] { cosArrayPut(array, -1, cosNewNull()); }), errors::CosRange);
    // After the removal the length is 7, so index 7 is one past the end and raises CosRange.
    EXPECT_EQ(codeOf([&] { cosArrayRemove(array, 7); }), errors::CosRange);
}

TEST_F(CosObjectTest, EnumerationIsInKeyOrderAndCanStop)
{
    CosObj dict = cosNewDict(doc, false);
    for (const char* key : {"Zeta", "Alpha", "Mid"})
        cosDictPut(dict, key, cosNewString(doc, false, key));
    std::vector<std::string> keys;
    // Keys are visited in sorted order, not insertion order. Zeta is still visited, with its
    // value, although the first call removes it, so the walk goes over the entries as they were
    // when it started.
    EXPECT_TRUE(cosEnumerate(dict, [&](const CosObj& key, const CosObj& value) {
        keys.push_back(atomToString(cosNameValue(key)));
        EXPECT_EQ(cosStringValue(value), keys.back());
        // Changing the dictionary inside the walk is allowed.
        cosDictRemove(dict, "Zeta");
        return true;
    }));
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));

    CosObj array = cosNewArray(doc, false);
    for (int value : {5, 6, 7})
        cosArrayPut(array, cosArrayLength(array), cosNewInteger(doc, false, value));
    std::vector<int> seen;
    // For arrays the key is null. The callback returns true after the first element and false
    // after the second, which stops the walk and makes cosEnumerate return false.
    EXPECT_FALSE(cosEnumerate(array, [&](const CosObj& key, const CosObj& value) {
        EXPECT_TRUE(key.isNull());
        seen.push_back(cosIntegerValue(value));
        return seen.size() < 2;
    }));
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

TEST_F(CosObjectTest, ObjectsKnowTheirDocument)
{
    EXPECT_EQ(cosDocOf(cosNewDict(doc, true)), doc);
    EXPECT_EQ(cosDocOf(cosNewDict(doc, false)), doc);
    EXPECT_EQ(pdDocOf(doc), pd);
    // The null object belongs to no document.
    EXPECT_TRUE(cosDocOf(cosNewNull()).isNull());
}

TEST_F(CosObjectTest, StringsKeepZeroBytesThroughASave)
{
    testsupport::ScratchFolder folder;
    // The length is given explicitly because the bytes contain zeros.
    const std::string bytes("a\0b\0\xff", 5);
    CosObj info = cosNewDict(doc, true);
    cosDictPut(info, "Raw", cosNewString(doc, false, bytes));
    cosDictPut(documentCatalog(pd), "Test", info);
    createPage(pd, AfterLastPage, ASFixedRect{0, fixedFromInt(100), fixedFromInt(100), 0});
    saveDocument(pd, ASPathName(folder.file("zero.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("zero.pdf")));

    PDDoc reread = openDocument(ASPathName(folder.file("zero.pdf")));
    CosObj raw = cosDictGet(cosDictGet(documentCatalog(reread), "Test"), "Raw");
    EXPECT_EQ(cosStringValue(raw), bytes);
}

TEST_F(CosObjectTest, EveryChangeSetsNeedsSaveAndBumpsTheCounter)
{
    CosObj dict = cosNewDict(doc, true);
    // Clearing the flag first means the checks below see only the effect of each change.
    clearDocumentFlags(pd, docflags::NeedsSave);
    const uint64_t before = documentChangeCount(pd);
    const std::function<void()> changes[] = {
        [&] { cosDictPut(dict, "A", cosNewInteger(doc, false, 1)); },
        [&] { cosDictRemove(dict, "A"); },
        [&] { cosArrayPut(cosNewArray(doc, true), 0, cosNewNull()); },
    };
    uint64_t last = before;
    for (const auto& change : changes) {
        clearDocumentFlags(pd, docflags::NeedsSave);
        change();
        EXPECT_TRUE(documentFlags(pd) & docflags::NeedsSave);
        // The counter must strictly grow with every change.
        EXPECT_GT(documentChangeCount(pd), last);
        last = documentChangeCount(pd);
    }
    // Reading changes nothing.
    clearDocumentFlags(pd, docflags::NeedsSave);
    cosDictGet(dict, "A");
    cosEnumerate(dict, [](const CosObj&, const CosObj&) { return true; });
    EXPECT_FALSE(documentFlags(pd) & docflags::NeedsSave);
}

TEST_F(CosObjectTest, AnObjectOfAnotherDocumentMustBeCopiedFirst)
{
    PDDoc other = createDocument();
    CosObj foreign = cosNewDict(cosDocOf(other), true);
    CosObj dict = cosNewDict(doc, true);
    CosObj array = cosNewArray(doc, true);
    // An object of another document is refused by put and insert alike with CosBadObject. Copying
    // it into this document first makes it acceptable.
    EXPECT_EQ(codeOf([&] { cosDictPut(dict, "X", foreign); }), errors::CosBadObject);
    EXPECT_EQ(codeOf([&] { cosArrayPut(array, 0, foreign); }), errors::CosBadObject);
    EXPECT_EQ(codeOf([&] { cosArrayInsert(array, 0, foreign); }), errors::CosBadObject);
    cosDictPut(dict, "X", cosCopyObject(foreign, doc));
    EXPECT_EQ(cosDocOf(cosDictGet(dict, "X")), doc);
}

TEST_F(CosObjectTest, ObjectsOfAClosedDocumentRaiseInsteadOfCrashing)
{
    PDDoc other = createDocument();
    CosObj dict = cosNewDict(cosDocOf(other), true);
    closeDocument(other);
    // Any error code is accepted for a put into a closed document. pageCount on the closed
    // document must raise PDBadObject.
    EXPECT_NE(codeOf([&] { cosDictPut(dict, "A", cosNewNull()); }), 0);
    EXPECT_EQ(codeOf([&] { pageCount(other); }), errors::PDBadObject);
}

} // namespace
