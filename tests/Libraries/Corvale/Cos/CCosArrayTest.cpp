// CCosArray: element reads and stores with their errors, copies and the dump.
#include <gtest/gtest.h>
#include <string>

#include "CosTestDocument.h"
#include "Libraries/Corvale/Cos/CCosArray.h"

namespace {

using CCosArrayTest = CosTest;

TEST_F(CCosArrayTest, PutsAndReadsNumbersAndObjects)
{
    // The third argument gives the new array's length. Put takes integers, reals and names. The
    // real 0.5 reads back as fixed-point 0x8000, since one unit is 0x10000.
    CCosArray array(mDoc, false, 3);
    array.Put(0, 5);
    array.Put(1, 0.5);
    array.Put(2, Name("DeviceRGB"));
    ASSERT_EQ(array.GetLength(), 3);
    EXPECT_EQ(host::cosType(array.GetCosObjByIndex(0)), host::CosType::Integer);
    EXPECT_EQ(CCosObj(mDoc, array.GetCosObjByIndex(1)).GetValueFixed(), 0x8000);
    EXPECT_EQ(CCosObj(mDoc, array.GetCosObjByIndex(2)).GetValueName(), host::atomFromString("DeviceRGB"));
}

TEST_F(CCosArrayTest, PutPastTheEndPadsWithNulls)
{
    // Storing at index 3 of an empty array grows it to four elements, fills indexes 0 to 2 with
    // null objects and raises no alert.
    CCosArray array(mDoc, false, 0);
    array.Put(3, 1);
    ASSERT_EQ(array.GetLength(), 4);
    EXPECT_TRUE(array.GetCosObjByIndex(0).isNull());
    EXPECT_TRUE(host::recordedAlerts().empty());
}

TEST_F(CCosArrayTest, AFailedStoreShowsTheHostsMessageAndThrowsItsCode)
{
    // The host refuses index -1. The wrapper first records exactly one alert with the host's
    // message for CosRange, then throws a PluginError carrying that same code.
    CCosArray array(mDoc, false, 0);
    try {
        array.Put(-1, 1);
        ADD_FAILURE() << "nothing thrown";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), static_cast<int16_t>(host::errors::CosRange));
    }
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, host::errorMessage(host::errors::CosRange));
}

TEST_F(CCosArrayTest, AFailedReadThrowsNotFound)
{
    // A failed read throws the fixed code 8000 rather than the host's range code, and unlike a
    // failed store it is not checked for an alert.
    CCosArray array(mDoc, false, 0);
    try {
        array.GetCosObjByIndex(-1);
        ADD_FAILURE() << "nothing thrown";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), 8000);
    }
}

TEST_F(CCosArrayTest, CopiesShareIndirectElementsByReference)
{
    // Element 0 is an indirect dictionary and element 1 a direct array. GetCopyCosObj(true, true)
    // gives an indirect copy that keeps the indirect element as the same object but duplicates the
    // direct array with its contents. GetCopyCosObj(false, false) duplicates the indirect
    // dictionary as well.
    const host::CosObj shared = Dict(true);
    const host::CosObj inner = Array();
    host::cosArrayPut(inner, 0, Integer(1));
    CCosArray source(mDoc, false, 2);
    source.Put(0, shared);
    source.Put(1, inner);

    CCosArray byReference(mDoc, source.GetCopyCosObj(true, true));
    EXPECT_TRUE(byReference.GetIsIndirect());
    EXPECT_EQ(byReference.GetCosObjByIndex(0), shared);
    EXPECT_FALSE(byReference.GetCosObjByIndex(1) == inner);
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(byReference.GetCosObjByIndex(1), 0)), 1);

    CCosArray everything(mDoc, source.GetCopyCosObj(false, false));
    EXPECT_FALSE(everything.GetCosObjByIndex(0) == shared);
    EXPECT_EQ(host::cosType(everything.GetCosObjByIndex(0)), host::CosType::Dictionary);
}

TEST_F(CCosArrayTest, CopyOfAnEmptyArrayIsANewEmptyArray)
{
    // Even with no elements to copy, the copy is a separate new array object and not the source.
    CCosArray source(mDoc, false, 0);
    const host::CosObj copy = source.GetCopyCosObj(false, true);
    EXPECT_EQ(host::cosType(copy), host::CosType::Array);
    EXPECT_EQ(host::cosArrayLength(copy), 0);
    EXPECT_FALSE(copy == static_cast<host::CosObj>(source));
}

TEST_F(CCosArrayTest, DumpListsElementsInOrder)
{
    // DumpCosObj writes "[" and "]" on lines of their own around one line per element, with names
    // shown with a leading slash.
    CCosArray array(mDoc, false, 2);
    array.Put(0, 1);
    array.Put(1, Name("Fit"));
    EXPECT_EQ(Written([&](std::FILE* file) { array.DumpCosObj(file); }), "[\n1\n/Fit\n]\n");
}

} // namespace
