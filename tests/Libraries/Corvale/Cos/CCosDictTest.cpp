// CCosDict: keyed reads with and without throwOnError, writes, removal,
// the two copies and the dump.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "CosTestDocument.h"
#include "Libraries/Corvale/Cos/CCosDict.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"

namespace {

using CCosDictTest = CosTest;

// Runs a read and answers the plug-in or host error it threw: the plug-in
// code, or 0 for a host error; nothing when it threw none.
template <typename Read>
std::optional<int> ThrownBy(Read&& read)
{
    // PluginError is caught before HostError, so a plug-in failure reports its own code while
    // every host error collapses to 0. Two different host errors therefore cannot be told apart
    // here.
    try {
        read();
    } catch (const host::PluginError& error) {
        return error.code();
    } catch (const host::HostError&) {
        return 0;
    }
    return std::nullopt;
}

// Each row is checked three ways. The throwing integer read is compared with thrownWithThrow, and
// the two quiet reads with integer and name.
struct KeyCase {
    const char* what;
    const char* key;
    std::optional<int> thrownWithThrow; // plug-in code, 0 for a host error
    int32_t integer;                    // without throwOnError
    host::ASAtom name;                  // without throwOnError (NullAtom on failure)
};

TEST_F(CCosDictTest, GettersAnswerFallbacksOrThrow)
{
    // Four entries: an integer, a name, an explicit null, and a real stored straight through the
    // host rather than through AddKey.
    CCosDict dict(mDoc, false, 4);
    dict.AddKey(host::atomFromString("Count"), 7, false);
    dict.AddKey(host::atomFromString("Kind"), host::atomFromString("Link"), false);
    dict.AddKey(host::atomFromString("Null"), host::cosNewNull());
    host::cosDictPut(dict, host::atomFromString("Real"), Fixed(2.5));

    const KeyCase cases[] = {
        {"missing entry", "Nothing", 8000, 0, host::NullAtom},
        // A stored null is a missing entry.
        {"null value", "Null", 8000, 0, host::NullAtom},
        // The host refuses the wrong type, and its error is passed on.
        {"integer read as name", "Count", std::nullopt, 7, host::NullAtom},
        {"name read as integer", "Kind", 0, 0, host::atomFromString("Link")},
        {"real read as integer", "Real", std::nullopt, 2, host::NullAtom},
    };
    // As a worked row, "Real" (2.5) read quietly as an integer gives 2 and as a name gives
    // NullAtom, and its throwing integer read throws nothing. "Kind" read quietly as an integer
    // gives 0, but its throwing read passes the host error on as 0.
    for (const KeyCase& c : cases) {
        const host::ASAtom key = host::atomFromString(c.key);
        EXPECT_EQ(dict.GetKeyInteger(key, false), c.integer) << c.what;
        EXPECT_EQ(dict.GetKeyName(key, false), c.name) << c.what;
        EXPECT_EQ(ThrownBy([&] { dict.GetKeyInteger(key, true); }), c.thrownWithThrow) << c.what;
    }
    // A name read of an integer fails with the host's own error.
    EXPECT_EQ(ThrownBy([&] { dict.GetKeyName(host::atomFromString("Count"), true); }), 0);
    // GetKeyCosObj also treats a stored null as missing: it throws 8000 when asked to throw, and
    // quietly answers a null object for an absent key.
    EXPECT_EQ(ThrownBy([&] { dict.GetKeyCosObj(host::atomFromString("Null"), true); }), 8000);
    EXPECT_TRUE(dict.GetKeyCosObj(host::atomFromString("Nothing"), false).isNull());
}

TEST_F(CCosDictTest, StringsAsBytesAndAsText)
{
    CCosDict dict(mDoc, false, 2);
    const host::ASAtom longKey = host::atomFromString("Long");
    const host::ASAtom zeroKey = host::atomFromString("Zero");
    // The text read of the 2000-character value returns only its first 1024 characters. The second
    // value is stored with an explicit length of 5, so its zero byte at index 2 is kept.
    dict.AddKey(longKey, std::string(2000, 'x').c_str(), false);
    dict.AddKey(zeroKey, "ab\0cd", 5, false);

    const char* text = dict.GetKeyString(longKey, false);
    EXPECT_EQ(std::string(text), std::string(1024, 'x'));
    // The text read stops at the embedded zero and gives "ab", while the read that takes a length
    // pointer returns all five bytes and sets the length.
    EXPECT_STREQ(dict.GetKeyString(zeroKey, false), "ab");

    int32_t length = -1;
    const char* bytes = dict.GetKeyString(zeroKey, &length, false);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, length), std::string("ab\0cd", 5));

    length = -1;
    // For a missing key the byte read answers nullptr and leaves length at -1. The quiet text read
    // answers an empty string, and the throwing one throws 8000.
    EXPECT_EQ(dict.GetKeyString(host::atomFromString("Nothing"), &length, false), nullptr);
    EXPECT_EQ(length, -1);
    EXPECT_STREQ(dict.GetKeyString(host::atomFromString("Nothing"), false), "");
    EXPECT_EQ(ThrownBy([&] { dict.GetKeyString(host::atomFromString("Nothing"), true); }), 8000);
}

TEST_F(CCosDictTest, AddKeyReplacesAndRemoveKeyOfAMissingKeyIsQuiet)
{
    // Adding the same key again replaces its value. True as the third argument stores the new
    // integer 2 as an indirect object, which GetKeyCosObj then returns.
    CCosDict dict(mDoc, true, 1);
    const host::ASAtom key = host::atomFromString("K");
    dict.AddKey(key, 1, false);
    dict.AddKey(key, 2, true);
    EXPECT_EQ(dict.GetKeyInteger(key, true), 2);
    EXPECT_TRUE(host::cosIsIndirect(dict.GetKeyCosObj(key, true)));
    EXPECT_TRUE(dict.KnownKey(key));

    // Removing an absent key is silent whether throwing is asked for or not.
    dict.RemoveKey(host::atomFromString("Other"), false);
    EXPECT_NO_THROW(dict.RemoveKey(host::atomFromString("Other"), true));
    dict.RemoveKey(key, true);
    EXPECT_FALSE(dict.KnownKey(key));

    // A removal the host refuses throws -43 only when asked to.
    dict.SetCosObj(Array());
    // SetCosObj accepts an array here, whereas the wrapping constructor fails its assertion for
    // one. Later calls then act on a non-dictionary.
    EXPECT_NO_THROW(dict.RemoveKey(key, false));
    EXPECT_EQ(ThrownBy([&] { dict.RemoveKey(key, true); }), -43);
}

TEST_F(CCosDictTest, AFailedStoreThrowsMemoryFull)
{
    // A dictionary wrapped over a closed document cannot take new objects.
    CCosDict dict(mDoc, false, 1);
    // Once the document is closed, both AddKey and NewCosDict throw the plug-in code -108 instead
    // of passing a host error on.
    host::closeDocument(mPDDoc);
    EXPECT_EQ(ThrownBy([&] { dict.AddKey(host::atomFromString("K"), 1, false); }), -108);
    EXPECT_EQ(ThrownBy([&] { dict.NewCosDict(false, 1); }), -108);
}

TEST_F(CCosDictTest, WrappingANonDictionaryOrMakingOneWithoutDocumentFailsTheAssertion)
{
    // Wrapping a non-dictionary fails with plug-in code 1. Building over an empty CosDoc fails an
    // assertion whose text names the condition it checked.
    const std::optional<int> notDict = ThrownBy([&] { CCosDict dict(mDoc, Array()); });
    EXPECT_EQ(notDict, 1);
    try {
        CCosDict dict(host::CosDoc(), false, 1);
        ADD_FAILURE() << "no assertion";
    } catch (const host::PluginError& error) {
        EXPECT_NE(std::string(error.what()).find("mCosDoc != NULL"), std::string::npos) << error.what();
    }
}

TEST_F(CCosDictTest, CopyByReferenceSharesIndirectAndDuplicatesDirect)
{
    // "Ref" holds an indirect dictionary and "Numbers" a direct two-element array. The direct
    // by-reference copy keeps the same "Ref" object but gets a fresh array with equal elements.
    const host::CosObj shared = Dict(true);
    host::cosDictPut(shared, "Tag", Name("Shared"));
    const host::CosObj numbers = Array();
    host::cosArrayPut(numbers, 0, Integer(1));
    host::cosArrayPut(numbers, 1, Integer(2));
    CCosDict source(mDoc, false, 2);
    source.AddKey(host::atomFromString("Ref"), shared);
    source.AddKey(host::atomFromString("Numbers"), numbers);

    CCosDict copy(mDoc, source.GetCopyCosObj(false, true));
    EXPECT_FALSE(copy.GetIsIndirect());
    EXPECT_EQ(copy.GetKeyCosObj(host::atomFromString("Ref"), true), shared);
    const host::CosObj copiedNumbers = copy.GetKeyCosObj(host::atomFromString("Numbers"), true);
    EXPECT_FALSE(copiedNumbers == numbers);
    ASSERT_EQ(host::cosArrayLength(copiedNumbers), 2);
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(copiedNumbers, 1)), 2);

    // The copy's array is its own: changing it leaves the source alone.
    host::cosArrayPut(copiedNumbers, 0, Integer(99));
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(numbers, 0)), 1);
}

TEST_F(CCosDictTest, CopyOfEverythingDuplicatesIndirectObjectsToo)
{
    const host::CosObj shared = Dict(true);
    host::cosDictPut(shared, "Tag", Name("Shared"));
    CCosDict source(mDoc, true, 1);
    source.AddKey(host::atomFromString("Ref"), shared);

    // Without byReference, even the indirect "Ref" entry is duplicated. The duplicate is direct
    // although the copy itself is indirect, and it keeps its "Tag" entry.
    CCosDict copy(mDoc, source.GetCopyCosObj(true, false));
    EXPECT_TRUE(copy.GetIsIndirect());
    const host::CosObj copiedRef = copy.GetKeyCosObj(host::atomFromString("Ref"), true);
    EXPECT_FALSE(copiedRef == shared);
    EXPECT_FALSE(host::cosIsIndirect(copiedRef));
    EXPECT_EQ(CCosDict(mDoc, copiedRef).GetKeyName(host::atomFromString("Tag"), true), host::atomFromString("Shared"));
}

TEST_F(CCosDictTest, CopyOfEverythingEndsOnAStructureThatLeadsBackToItself)
{
    // A /Next chain in a ring: a -> b -> a.
    const host::CosObj a = Dict(true);
    const host::CosObj b = Dict(true);
    host::cosDictPut(a, "Next", b);
    host::cosDictPut(b, "Next", a);
    host::cosDictPut(b, "Tag", Name("B"));

    // Copying a without references duplicates b into a new dictionary that keeps its Tag. The copy
    // must then stop on reaching a again through b's /Next.
    CCosDict copy(mDoc, CCosDict(mDoc, a).GetCopyCosObj(false, false));
    const host::CosObj copiedB = copy.GetKeyCosObj(host::atomFromString("Next"), true);
    EXPECT_FALSE(copiedB == b);
    EXPECT_EQ(CCosDict(mDoc, copiedB).GetKeyName(host::atomFromString("Tag"), true), host::atomFromString("B"));
    // Where the ring closes, the copy refers to the object being copied.
    EXPECT_EQ(CCosDict(mDoc, copiedB).GetKeyCosObj(host::atomFromString("Next"), true), a);
}

TEST_F(CCosDictTest, DumpListsEntriesInKeyOrder)
{
    // Keys are added as Type, F, Border but dumped as Border, F, Type, each as "key : value". The
    // nested array starts on its key's line, and the fixed 1.5 prints with a leading space and two
    // decimals.
    CCosDict dict(mDoc, false, 3);
    dict.AddKey(host::atomFromString("Type"), host::atomFromString("Annot"), false);
    dict.AddKey(host::atomFromString("F"), 4, false);
    const host::CosObj border = Array();
    host::cosArrayPut(border, 0, Integer(0));
    host::cosArrayPut(border, 1, Fixed(1.5));
    dict.AddKey(host::atomFromString("Border"), border);
    EXPECT_EQ(Written([&](std::FILE* file) { dict.DumpCosObj(file); }),
              "<<\nBorder : [\n0\n 1.50\n]\nF : 4\nType : /Annot\n>>\n");
}

} // namespace
