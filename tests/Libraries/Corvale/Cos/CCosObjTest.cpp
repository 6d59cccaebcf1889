// CCosObj: the numeric conversions of the getters, the null wrapper, the
// setters and the version check.
#include <gtest/gtest.h>
#include <string>

#include "CosTestDocument.h"
#include "Libraries/Corvale/Cos/CCosObj.h"

namespace {

using CCosObjTest = CosTest;

TEST_F(CCosObjTest, AnEmptyWrapperIsTheNullObject)
{
    // A default-built wrapper behaves as the null object: it is null-typed, scalar and direct,
    // reads 0 from both number getters, and dumps as "CosNull".
    CCosObj empty;
    EXPECT_TRUE(empty.IsNullObj());
    EXPECT_EQ(empty.GetType(), CCosObj::kTypeNull);
    EXPECT_TRUE(empty.GetIsScalar());
    EXPECT_FALSE(empty.GetIsIndirect());
    EXPECT_EQ(empty.GetValueInteger(), 0);
    EXPECT_EQ(empty.GetValueFixed(), 0);
    EXPECT_EQ(Written([&](std::FILE* file) { empty.Dump(file); }), "CosNull\n");
}

// Each row gives the stored number and the expected integer and 16.16 fixed reads. The float read
// is derived from fixedValue in the test body.
struct NumericCase {
    const char* what;
    bool fixed;   // the object is a fixed-point number (else an integer)
    double value; // its value
    int32_t integer;
    host::ASFixed fixedValue;
};

class CCosObjNumbers : public CosTest, public ::testing::WithParamInterface<NumericCase> {};

TEST_P(CCosObjNumbers, ConvertAsTheHostDefines)
{
    const NumericCase& c = GetParam();
    // Integer rows cast value to int32_t, so 32768 and -32768 are stored exactly and only the
    // fixed read has to deal with their range.
    const host::CosObj object = c.fixed ? Fixed(c.value) : Integer(static_cast<int32_t>(c.value));
    CCosObj wrapper(mDoc, object);
    EXPECT_EQ(wrapper.GetValueInteger(), c.integer) << c.what;
    EXPECT_EQ(wrapper.GetValueFixed(), c.fixedValue) << c.what;
    // The float read is expected to equal the fixed value narrowed to float, so it carries single
    // precision only.
    EXPECT_EQ(wrapper.GetValueFloat(), static_cast<double>(static_cast<float>(host::fixedToDouble(c.fixedValue))))
        << c.what;
}

// Worked rows: 1.5 gives 2 but -1.5 gives -1, while -2.75 gives -3. 0x7FFFFFFF, just under 32768,
// rounds to 32768. The integer 32768 clamps to 0x7FFFFFFF, whereas -32768 maps to 0x80000000,
// which is exactly -32768 in 16.16. Test names are the row indexes.
INSTANTIATE_TEST_SUITE_P(
    Table, CCosObjNumbers,
    ::testing::Values(
        // Fixed to integer rounds halves up.
        NumericCase{"fixed 1.5", true, 1.5, 2, 0x00018000},
        NumericCase{"fixed -1.5", true, -1.5, -1, -0x00018000},
        NumericCase{"fixed 2.25", true, 2.25, 2, 0x00024000},
        NumericCase{"fixed -2.75", true, -2.75, -3, -0x0002C000},
        // The largest fixed value must not overflow while it is rounded.
        NumericCase{"fixed 32767.99", true, 32767.99998, 32768, 0x7FFFFFFF},
        // Integer to fixed saturates outside -32767..32767.
        NumericCase{"integer 32767", false, 32767, 32767, 0x7FFF0000},
        NumericCase{"integer 32768", false, 32768, 32768, 0x7FFFFFFF},
        NumericCase{"integer -32767", false, -32767, -32767, -32767 * 65536},
        NumericCase{"integer -32768", false, -32768, -32768, static_cast<host::ASFixed>(0x80000000)},
        NumericCase{"integer 0", false, 0, 0, 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(CCosObjTest, OtherTypesReadAsZero)
{
    // Names, strings, dictionaries and arrays all read as 0 through both numeric getters instead
    // of failing.
    for (const host::CosObj& object : {Name("Page"), String("12"), Dict(), Array()}) {
        CCosObj wrapper(mDoc, object);
        EXPECT_EQ(wrapper.GetValueInteger(), 0);
        EXPECT_EQ(wrapper.GetValueFixed(), 0);
    }
}

TEST_F(CCosObjTest, FloatsPassThroughSinglePrecision)
{
    // The double 1000.1 makes a fixed-point object. The float read narrows that fixed value to
    // float, which differs from the value's double form.
    CCosObj wrapper(mDoc, 1000.1);
    EXPECT_EQ(wrapper.GetType(), CCosObj::kTypeFixed);
    EXPECT_EQ(wrapper.GetValueFixed(), host::fixedFromDouble(1000.1));
    EXPECT_EQ(wrapper.GetValueFloat(), static_cast<float>(host::fixedToDouble(host::fixedFromDouble(1000.1))));
    EXPECT_NE(wrapper.GetValueFloat(), host::fixedToDouble(host::fixedFromDouble(1000.1)));
}

TEST_F(CCosObjTest, BooleansAndNamesComeFromTheHostWhichRefusesOtherTypes)
{
    // Boolean and name reads go to the host, which throws HostError on a wrong type, unlike the
    // numeric getters that answer 0.
    CCosObj name(mDoc, Name("XYZ"));
    EXPECT_EQ(name.GetValueName(), host::atomFromString("XYZ"));
    EXPECT_THROW(name.GetValueBoolean(), host::HostError);
    CCosObj number(mDoc, 3);
    EXPECT_THROW(number.GetValueName(), host::HostError);
}

TEST_F(CCosObjTest, SettersMakeNewObjectsAndLeaveTheOldOne)
{
    // SetValue builds a new object, here indirect because the second argument is true, and leaves
    // the old integer 7 untouched. SetFixedValue(0x00010000) is 1.0 and reads back as the integer
    // 1.
    CCosObj wrapper(mDoc, 7);
    const host::CosObj old = wrapper;
    wrapper.SetValue(12, true);
    EXPECT_TRUE(wrapper.GetIsIndirect());
    EXPECT_EQ(wrapper.GetValueInteger(), 12);
    EXPECT_EQ(host::cosIntegerValue(old), 7);
    wrapper.SetValue(2.5, false);
    EXPECT_EQ(wrapper.GetValueFixed(), 0x00028000);
    wrapper.SetFixedValue(0x00010000, false);
    EXPECT_EQ(wrapper.GetValueInteger(), 1);
}

TEST_F(CCosObjTest, AssignmentCopiesObjectAndDocument)
{
    CCosObj source(mDoc, 5);
    CCosObj target;
    // Assignment carries over the document as well as the object.
    target = source;
    EXPECT_EQ(target.GetDoc(), mDoc);
    EXPECT_EQ(target.GetValueInteger(), 5);
}

TEST_F(CCosObjTest, AnOldCosAreaStopsTheWrapper)
{
    // With the Cos area version set to 1.0, constructing a wrapper fails an assertion with code 1.
    host::setAreaVersion(host::Area::Cos, host::makeVersion(1, 0));
    try {
        CCosObj wrapper(mDoc);
        ADD_FAILURE() << "no assertion";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), 1);
    }
}

TEST_F(CCosObjTest, ScalarDumps)
{
    // Integers dump as plain decimals and fixed values with a leading space and two decimals. A
    // boolean dumps as true, a name with a slash, and a string as its raw bytes including zeros,
    // each followed by a newline.
    EXPECT_EQ(Written([&](std::FILE* f) { CCosObj(mDoc, Integer(-42)).Dump(f); }), "-42\n");
    EXPECT_EQ(Written([&](std::FILE* f) { CCosObj(mDoc, Fixed(3.14159)).Dump(f); }), " 3.14\n");
    EXPECT_EQ(Written([&](std::FILE* f) { CCosObj(mDoc, host::cosNewBoolean(mDoc, false, true)).Dump(f); }),
              "true\n");
    EXPECT_EQ(Written([&](std::FILE* f) { CCosObj(mDoc, Name("Helvetica")).Dump(f); }), "/Helvetica\n");
    EXPECT_EQ(Written([&](std::FILE* f) { CCosObj(mDoc, String(std::string("a\0b", 3))).Dump(f); }),
              std::string("a\0b\n", 4));
}

} // namespace
