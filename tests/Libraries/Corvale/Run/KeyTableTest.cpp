// The key table: lookup of plain and numbered keys, reads that fall back to
// the key's default, and the refusal of values of another kind.
#include <gtest/gtest.h>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/cabinet.h"

namespace {

using run::Key;

// Built once on first call and shared by every test: defaults of count 5, flag true, size 1.5 and
// name "none", plus "level#", the entry that the numbered keys "level1", "level12" and so on
// resolve to.
const run::KeyTable& Table()
{
    static const run::KeyTable table{
        Key::Integer("count", 5), Key::Boolean("flag", true), Key::Double("size", 1.5),
        Key::String("name", "none"), Key::Integer("level#", 2),
    };
    return table;
}

TEST(KeyTable, FindsPlainKeysAndNumberedOnes)
{
    // Each case pairs a key to look up with the table entry it should resolve to; a null entry
    // means the key must find nothing.
    const struct {
        const char* key;
        // "level" has no digits, "level1a" and "levelx" have a non-digit after the stem, and
        // "counts" only extends "count", so none of them match; "level#" itself is not a key that
        // can be looked up.
        const char* entry; // null: not in the table
    } cases[] = {
        {"count", "count"}, {"level1", "level#"}, {"level12", "level#"}, {"level", nullptr},
        {"level1a", nullptr}, {"levelx", nullptr}, {"counts", nullptr}, {"level#", nullptr},
    };
    for (const auto& c : cases) {
        const Key* found = Table().Find(c.key);
        // A miss is turned into a null name, and EXPECT_STREQ treats two null pointers as equal,
        // so the expected misses pass.
        EXPECT_STREQ(found ? found->name : nullptr, c.entry) << c.key;
    }
}

TEST(KeyTable, ReadsGiveTheDefaultForAnAbsentValueOrOneOfAnotherKind)
{
    // With no values, each read answers its entry's default; "level3" answers 2 from "level#".
    host::ASCab empty;
    EXPECT_EQ(Table().Integer(empty, "count"), 5);
    EXPECT_TRUE(Table().Boolean(empty, "flag"));
    EXPECT_DOUBLE_EQ(Table().Double(empty, "size"), 1.5);
    EXPECT_EQ(Table().String(empty, "name"), "none");
    EXPECT_EQ(Table().Integer(empty, "level3"), 2);

    host::ASCab given;
    given.putInteger("count", 7);
    given.putBoolean("flag", false);
    given.putText("name", host::ASText::fromUtf8("Ann"));
    given.putInteger("level3", 4);
    EXPECT_EQ(Table().Integer(given, "count"), 7);
    EXPECT_FALSE(Table().Boolean(given, "flag"));
    EXPECT_EQ(Table().String(given, "name"), "Ann") << "a text is read as a string";
    EXPECT_EQ(Table().Integer(given, "level3"), 4);

    host::ASCab wrong;
    // A string "7" is not parsed as an integer, and the integer 0 is not taken as a bool, so both
    // reads fall back to the defaults 5 and true.
    wrong.putString("count", "7");
    wrong.putInteger("flag", 0);
    EXPECT_EQ(Table().Integer(wrong, "count"), 5);
    EXPECT_TRUE(Table().Boolean(wrong, "flag"));
}

TEST(KeyTable, NamesEveryValueOfAnotherKindAndNothingElse)
{
    host::ASCab given;
    given.putInteger("flag", 1);
    given.putString("name", "fits");
    given.putString("level2", "2");
    given.putDouble("unknown", 3.0);
    // "unknown" is not in the table and "name" holds the kind its entry expects, so only "flag"
    // and "level2" are named.
    EXPECT_EQ(Table().WrongKinds(given),
              "\"flag\" is read as bool, not int; \"level2\" is read as int, not string");

    host::ASCab fits;
    // PutDefaults writes only the plain keys, so its output has no wrong kinds; Put, by contrast,
    // also writes the "level#" entry.
    Table().PutDefaults(fits);
    EXPECT_EQ(Table().WrongKinds(fits), "");
    EXPECT_FALSE(fits.isKnown("level#")) << "defaults hold plain keys only";
    host::ASCab keys;
    Table().Put(keys);
    EXPECT_TRUE(keys.isKnown("level#"));
}

} // namespace
