// The cabinet as a container: kinds, replacement, defaults, ownership of
// blocks and pointers, order, merge, duplicate and equality.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "host/cabinet.h"

using namespace host;

namespace {

// Counts destroy calls on an int that the pointer entry points at.
void countDestroy(void* pointer) { ++*static_cast<int*>(pointer); }

// Every kind under its own key, so that tests can put each over each.
struct KindCase {
    // The kind that put must create, which the tests compare with kindOf.
    CabinetValueKind kind;
    // A plain function pointer, so the lambdas cannot capture anything; this is why the pointer
    // case counts its destroys in a global.
    void (*put)(ASCab& cabinet, const char* key);
};

// Destroy counter for the Pointer case, reset before each pair of kinds is tried.
int g_kindCaseDestroyed = 0;

// One put per kind, ten in all; the tests iterate over it as a whole, and the equality test builds
// its keys as "key " plus each kind's number.
const KindCase kKindCases[] = {
    {CabinetValueKind::Null, [](ASCab& c, const char* k) { c.putNull(k); }},
    {CabinetValueKind::Integer, [](ASCab& c, const char* k) { c.putInteger(k, -7); }},
    {CabinetValueKind::Boolean, [](ASCab& c, const char* k) { c.putBoolean(k, true); }},
    {CabinetValueKind::Double, [](ASCab& c, const char* k) { c.putDouble(k, 2.5); }},
    {CabinetValueKind::Atom, [](ASCab& c, const char* k) { c.putAtom(k, atomFromString("FitH")); }},
    {CabinetValueKind::String, [](ASCab& c, const char* k) { c.putString(k, "eight bits"); }},
    {CabinetValueKind::Text, [](ASCab& c, const char* k) { c.putText(k, ASText::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e")); }},
    {CabinetValueKind::Binary, [](ASCab& c, const char* k) { c.putBinary(k, "\0\1\2", 3); }},
    {CabinetValueKind::Cabinet, [](ASCab& c, const char* k) {
         // A fresh nested cabinet is made on each call, and unique_ptr moves its ownership into
         // the outer cabinet.
         auto nested = std::make_unique<ASCab>();
         nested->putInteger("inner", 1);
         c.putCabinet(k, std::move(nested));
     }},
    {CabinetValueKind::Pointer, [](ASCab& c, const char* k) { c.putPointer(k, "int*", &g_kindCaseDestroyed, countDestroy); }},
};

} // namespace

TEST(CabinetContainer, EveryKindReadsBackAndAnswersItsKind)
{
    ASCab cabinet;
    int target = 0;
    cabinet.putNull("null");
    cabinet.putInteger("integer", INT32_MIN);
    cabinet.putBoolean("boolean", true);
    cabinet.putDouble("double", -0.125);
    cabinet.putAtom("atom", atomFromString("XYZ"));
    // NullAtom is a real stored entry, so getAtom returns it even when given a non-null default;
    // this tells a stored null from a missing key.
    cabinet.putAtom("null atom", NullAtom);
    cabinet.putString("string", "caf\xC3\xA9");
    cabinet.putText("text", ASText::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));
    cabinet.putBinary("binary", "a\0b", 3);
    auto nested = std::make_unique<ASCab>();
    nested->putInteger("deep", 3);
    cabinet.putCabinet("cabinet", std::move(nested));
    // A null destroy procedure, so nothing runs when this entry goes away.
    cabinet.putPointer("pointer", "int*", &target, nullptr);

    EXPECT_EQ(cabinet.kindOf("null"), CabinetValueKind::Null);
    EXPECT_EQ(cabinet.getInteger("integer"), INT32_MIN);
    EXPECT_TRUE(cabinet.getBoolean("boolean"));
    EXPECT_EQ(cabinet.getDouble("double"), -0.125);
    EXPECT_EQ(cabinet.getAtom("atom"), atomFromString("XYZ"));
    EXPECT_EQ(cabinet.getAtom("null atom", atomFromString("other")), NullAtom);
    EXPECT_STREQ(cabinet.getString("string"), "caf\xC3\xA9");
    EXPECT_EQ(cabinet.getText("text")->utf8(), "\xE6\x97\xA5\xE6\x9C\xAC");
    size_t size = 0;
    const void* bytes = cabinet.getBinary("binary", &size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(bytes, "a\0b", 3), 0);
    ASSERT_NE(cabinet.getCabinet("cabinet"), nullptr);
    EXPECT_EQ(cabinet.getCabinet("cabinet")->getInteger("deep"), 3);
    EXPECT_EQ(cabinet.getPointer("pointer", "int*"), &target);
    // A pointer is found only when the asked type name matches the one given at the put.
    EXPECT_EQ(cabinet.getPointer("pointer", "char*"), nullptr) << "a pointer is answered only under its type name";
    EXPECT_EQ(cabinet.kindOf("pointer"), CabinetValueKind::Pointer);
    EXPECT_EQ(cabinet.kindOf("missing"), CabinetValueKind::Missing);
    // Eleven entries, one per put above, with the null atom as a separate key.
    EXPECT_EQ(cabinet.count(), 11u);
}

// A missing key and a key that holds another kind ("s" is a string) must both give the default, so
// the loop checks each getter against both.
TEST(CabinetContainer, MissingKeyOrOtherKindAnswersTheDefault)
{
    ASCab cabinet;
    cabinet.putString("s", "text");
    cabinet.putInteger("i", 5);
    for (const char* key : {"missing", "s"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(cabinet.getInteger(key, 42), 42);
        EXPECT_EQ(cabinet.getBoolean(key, true), true);
        EXPECT_EQ(cabinet.getDouble(key, 1.5), 1.5);
        EXPECT_EQ(cabinet.getAtom(key), NullAtom);
        EXPECT_EQ(cabinet.getText(key), nullptr);
        // size starts at 99 so that the test shows a miss writes 0 into it rather than leaving it
        // as it was.
        size_t size = 99;
        EXPECT_EQ(cabinet.getBinary(key, &size), nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(cabinet.getCabinet(key), nullptr);
        EXPECT_EQ(cabinet.getPointer(key, "int*"), nullptr);
    }
    EXPECT_STREQ(cabinet.getString("i", "fallback"), "fallback");
    EXPECT_EQ(cabinet.getString("missing"), nullptr);
    // No conversion between kinds: an integer entry is not read as a double.
    EXPECT_EQ(cabinet.getDouble("i", 0.5), 0.5) << "an integer is not read as a double";
}

// Every ordered pair of the ten kinds, 100 in all, including each kind put over itself.
TEST(CabinetContainer, APutReplacesAnEntryOfAnyKindInPlace)
{
    for (const KindCase& before : kKindCases) {
        for (const KindCase& after : kKindCases) {
            // The trace tag is the before kind times 100 plus the after kind, so a failure names
            // its pair.
            SCOPED_TRACE(static_cast<int>(before.kind) * 100 + static_cast<int>(after.kind));
            g_kindCaseDestroyed = 0;
            {
                ASCab cabinet;
                cabinet.putInteger("first", 1);
                // The key sits between first and last, so keys() shows that replacing it keeps its
                // place.
                before.put(cabinet, "key");
                cabinet.putInteger("last", 2);
                after.put(cabinet, "key");
                EXPECT_EQ(cabinet.kindOf("key"), after.kind);
                EXPECT_EQ(cabinet.count(), 3u);
                EXPECT_EQ(cabinet.keys(), (std::vector<std::string>{"first", "key", "last"}));
                // An old pointer entry is destroyed at the moment it is replaced, not later when
                // the cabinet dies.
                EXPECT_EQ(g_kindCaseDestroyed, before.kind == CabinetValueKind::Pointer ? 1 : 0);
            }
            // After the cabinet's scope ends, a pointer put as the after kind is destroyed too;
            // for example, pointer over pointer gives 1 at replacement plus 1 at destruction,
            // making 2.
            const int expected = (before.kind == CabinetValueKind::Pointer) + (after.kind == CabinetValueKind::Pointer);
            EXPECT_EQ(g_kindCaseDestroyed, expected);
        }
    }
}

TEST(CabinetContainer, StringIsTheCabinetsOwnTextUntilReplaced)
{
    ASCab cabinet;
    std::string source = "value";
    // The source string is changed after the put to show that the cabinet kept its own copy.
    cabinet.putString("k", source);
    source[0] = 'X';
    const char* own = cabinet.getString("k");
    EXPECT_STREQ(own, "value") << "the put copies";
    EXPECT_EQ(own, cabinet.getString("k")) << "a get answers the same block, not a copy";
    // The view holds five bytes with a zero in the middle, and getString reads only up to that
    // zero.
    cabinet.putString("cut", std::string_view("ab\0cd", 5));
    EXPECT_STREQ(cabinet.getString("cut"), "ab") << "an 8-bit string ends at its first zero byte";
}

TEST(CabinetContainer, BlocksHandedOverBecomeTheCabinets)
{
    // Under AddressSanitizer a block freed twice or leaked fails this test.
    ASCab cabinet;
    char* text = static_cast<char*>(hostMalloc(6));
    std::memcpy(text, "owned", 6);
    // The hostMalloc block is handed over, and getString answers the very same address, so no copy
    // was made.
    cabinet.putStringBlock("s", text);
    EXPECT_EQ(cabinet.getString("s"), text);

    void* bytes = hostMalloc(4);
    std::memcpy(bytes, "\xFF\x00\xFF\x00", 4);
    cabinet.putBinaryBlock("b", bytes, 4);
    size_t size = 0;
    EXPECT_EQ(cabinet.getBinary("b", &size), bytes);
    EXPECT_EQ(size, 4u);

    // A refused put still takes the block over.
    char* refused = static_cast<char*>(hostMalloc(2));
    refused[0] = 'x';
    refused[1] = '\0';
    EXPECT_THROW(cabinet.putStringBlock("", refused), HostError);
    // Two entries: the refused put added nothing.
    EXPECT_EQ(cabinet.count(), 2u);
}

TEST(CabinetContainer, PointerDestroyRunsExactlyOnce)
{
    struct Case {
        const char* name;
        void (*act)(ASCab& cabinet, int& other);
        int destroyedBeforeCabinetDies;
    };
    // Each action lists how many destroys must have run before the cabinet's scope ends; whatever
    // the action, the total afterwards must be exactly one.
    const Case cases[] = {
        {"replaced by a pointer", [](ASCab& c, int& other) { c.putPointer("p", "int*", &other, nullptr); }, 1},
        {"replaced by an integer", [](ASCab& c, int&) { c.putInteger("p", 0); }, 1},
        {"removed", [](ASCab& c, int&) { c.remove("p"); }, 1},
        {"removed twice", [](ASCab& c, int&) { c.remove("p"); c.remove("p"); }, 1},
        {"emptied", [](ASCab& c, int&) { c.makeEmpty(); }, 1},
        {"copied and duplicated", [](ASCab& c, int&) { ASCab copy; copy.copyFrom(c); auto d = c.duplicate(); }, 0},
        {"cabinet destroyed", [](ASCab&, int&) {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int destroyed = 0;
        int other = 0;
        {
            ASCab cabinet;
            cabinet.putPointer("p", "int*", &destroyed, countDestroy);
            test.act(cabinet, other);
            EXPECT_EQ(destroyed, test.destroyedBeforeCabinetDies);
        }
        EXPECT_EQ(destroyed, 1);
    }

    // A refused put has taken the pointer over too.
    int destroyed = 0;
    ASCab cabinet;
    // A key one byte over the limit is refused, and because the cabinet had already taken the
    // pointer over, its destroy runs at once.
    EXPECT_THROW(cabinet.putPointer(std::string(cabinetLimits::maxKeyBytes + 1, 'k'), "int*", &destroyed, countDestroy), HostError);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(cabinet.count(), 0u);
}

// The destroy procedure edits the same cabinet during remove and then throws; remove is not
// wrapped in a try, so the test fails if the exception gets out.
TEST(CabinetContainer, DestroyProcedureMayUseTheCabinetAndMayThrow)
{
    struct Context {
        ASCab* cabinet;
        int calls = 0;
    };
    Context context;
    ASCab cabinet;
    context.cabinet = &cabinet;
    cabinet.putInteger("sibling", 1);
    cabinet.putPointer("p", "Context*", &context, [](void* pointer) {
        auto* own = static_cast<Context*>(pointer);
        ++own->calls;
        own->cabinet->remove("sibling");
        own->cabinet->putInteger("added by destroy", 2);
        throw std::runtime_error("escaped from a destroy procedure");
    });
    cabinet.remove("p");
    EXPECT_EQ(context.calls, 1);
    // Only the key added by the destroy remains: "p" was removed, and "sibling" was removed from
    // inside the destroy.
    EXPECT_EQ(cabinet.keys(), std::vector<std::string>{"added by destroy"});
}

// Keys keep insertion order, not sorted order, so "10" comes before "9"; a removed key that is put
// again goes to the end.
TEST(CabinetContainer, KeysKeepInsertionOrderAndRemoveIsHarmless)
{
    ASCab cabinet;
    for (const char* key : {"zeta", "alpha", "10", "9", "Beta"})
        cabinet.putInteger(key, 0);
    cabinet.remove("alpha");
    cabinet.remove("never there");
    cabinet.putInteger("alpha", 1);
    EXPECT_EQ(cabinet.keys(), (std::vector<std::string>{"zeta", "10", "9", "Beta", "alpha"}));
    EXPECT_TRUE(cabinet.isKnown("Beta"));
    // Keys are case-sensitive.
    EXPECT_FALSE(cabinet.isKnown("beta")) << "keys are case-sensitive";
}

TEST(CabinetContainer, KeysAreBoundedAndNeverEmpty)
{
    ASCab cabinet;
    const std::string longest(cabinetLimits::maxKeyBytes, 'k');
    // A key of exactly maxKeyBytes is accepted; only longer keys are refused.
    cabinet.putInteger(longest, 1);
    EXPECT_EQ(cabinet.getInteger(longest), 1);
    for (const std::string& bad : {std::string(), longest + "k"}) {
        try {
            cabinet.putBoolean(bad, true);
            ADD_FAILURE() << "a key of " << bad.size() << " bytes was taken";
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::BadParameter);
        }
    }
    // Only the longest valid key is stored; both refused puts left nothing behind.
    EXPECT_EQ(cabinet.count(), 1u);
}

TEST(CabinetContainer, UnkeyedPutsFileUnderTheNextDecimalKey)
{
    ASCab cabinet;
    int records[3] = {};
    for (int& record : records)
        cabinet.putPointer(cabinet.nextNumberKey(), "record*", &record, nullptr);
    EXPECT_EQ(cabinet.keys(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(cabinet.getPointer("1", "record*"), &records[1]);
    cabinet.remove("0");
    // After "0" is removed the next key is "3", so a freed number is not handed out again.
    EXPECT_EQ(cabinet.nextNumberKey(), "3") << "a free number is never one in use";
}

// copyFrom merges: source keys replace destination keys of any kind, keys only in the destination
// stay, nested cabinets are replaced whole, and pointer entries are skipped, so the destination's
// integer under "pointer" survives.
TEST(CabinetContainer, CopyMergesAndCopiesNestedCabinetsDeeply)
{
    int pointee = 0;
    ASCab source;
    source.putInteger("shared", 2);
    source.putString("only in source", "s");
    auto nested = std::make_unique<ASCab>();
    nested->putText("t", ASText::fromUtf8("nested"));
    source.putCabinet("nested", std::move(nested));
    source.putPointer("pointer", "int*", &pointee, countDestroy);
    source.putPointer("fresh pointer", "int*", &pointee, countDestroy);

    ASCab destination;
    destination.putString("shared", "replaced: another kind");
    destination.putBoolean("only in destination", true);
    auto old = std::make_unique<ASCab>();
    old->putInteger("old key", 1);
    destination.putCabinet("nested", std::move(old));
    destination.putInteger("pointer", 9);

    destination.copyFrom(source);
    EXPECT_EQ(destination.getInteger("shared"), 2);
    EXPECT_STREQ(destination.getString("only in source"), "s");
    EXPECT_TRUE(destination.getBoolean("only in destination"));
    EXPECT_FALSE(destination.getCabinet("nested")->isKnown("old key")) << "a nested cabinet is replaced whole, not merged";
    EXPECT_EQ(destination.getInteger("pointer"), 9) << "pointer entries are not copied";
    EXPECT_FALSE(destination.isKnown("fresh pointer"));

    // Changing the source's nested cabinet after the copy must not show in the destination.
    source.getCabinet("nested")->putInteger("later", 1);
    EXPECT_FALSE(destination.getCabinet("nested")->isKnown("later")) << "the copy is deep";
    // Copying a cabinet into itself leaves its five entries: shared, only in source, only in
    // destination, nested and pointer.
    destination.copyFrom(destination);
    EXPECT_EQ(destination.count(), 5u);
}

TEST(CabinetContainer, DuplicateIsEqualAndEqualityIgnoresOrder)
{
    ASCab cabinet;
    // Pointer entries are left out because duplicate does not carry them, so the two cabinets
    // could not compare equal.
    for (const KindCase& kind : kKindCases)
        if (kind.kind != CabinetValueKind::Pointer)
            kind.put(cabinet, ("key " + std::to_string(static_cast<int>(kind.kind))).c_str());
    // NaN is stored so the test shows that a NaN entry still compares equal to the NaN in its
    // copy.
    cabinet.putDouble("nan", std::nan(""));
    const auto copy = cabinet.duplicate();
    EXPECT_TRUE(*copy == cabinet);

    ASCab reversed;
    const auto keys = cabinet.keys();
    // Puts in reverse key order to show that equality ignores order; "nan" is first written as an
    // ordinary double here and then overwritten with NaN below.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        for (const KindCase& kind : kKindCases)
            if (cabinet.kindOf(*key) == kind.kind)
                kind.put(reversed, key->c_str());
    reversed.putDouble("nan", std::nan(""));
    EXPECT_TRUE(reversed == cabinet);

    // Any one difference, also deep down, breaks equality.
    copy->getCabinet("key 9")->putInteger("inner", 2);
    EXPECT_FALSE(*copy == cabinet);
    // The binary differs from the original in a single byte.
    reversed.putBinary("key 8", "\0\1\3", 3);
    EXPECT_FALSE(reversed == cabinet);

    ASCab empty;
    // An empty cabinet is not equal to a full one, but it is equal to one that makeEmpty has
    // cleared.
    EXPECT_FALSE(empty == cabinet);
    cabinet.makeEmpty();
    EXPECT_TRUE(empty == cabinet);
}

TEST(CabinetContainer, OneEntryIsComparedAndCopiedAsTheWholeCabinetIs)
{
    ASCab from;
    from.putString("s", "text");
    from.putDouble("nan", std::nan(""));
    auto nested = std::make_unique<ASCab>();
    nested->putInteger("n", 7);
    from.putCabinet("c", std::move(nested));
    ASCab to;
    to.putInteger("s", 1);
    to.putInteger("gone", 2);
    // Same key but another kind counts as different.
    EXPECT_FALSE(to.sameEntry(from, "s")) << "another kind";
    // A key missing from both cabinets counts as the same entry.
    EXPECT_TRUE(to.sameEntry(from, "absent")) << "missing from both";
    for (const char* key : {"s", "nan", "c", "gone"})
        to.copyEntry(from, key);
    for (const char* key : {"s", "nan", "c", "gone"})
        EXPECT_TRUE(to.sameEntry(from, key)) << key;
    EXPECT_FALSE(to.isKnown("gone")) << "a key the source lacks is removed";
    from.getCabinet("c")->putInteger("n", 8);
    EXPECT_EQ(to.getCabinet("c")->getInteger("n"), 7) << "the copy is deep";
    // After from's nested value changes, the entries differ again, showing that sameEntry compares
    // deeply.
    EXPECT_FALSE(to.sameEntry(from, "c"));
}
