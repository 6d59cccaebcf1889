// The key tables: every member holds the atom of its name after start-up,
// with the three members that do not bear their text.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Cos/UCosKeysFilters.h"
#include "host/core.h"

namespace {

TEST(CosKeys, EveryMemberHoldsTheAtomOfItsName)
{
    // Initialising fills each of the 120 members through its table entry. Each member must
    // afterwards hold the atom of the entry's text.
    UCosKeys::InitializeCosKeys();
    ASSERT_EQ(UCosKeys::kEntryCount, 120u);
    for (size_t i = 0; i < UCosKeys::kEntryCount; ++i) {
        const CosKeyEntry& entry = UCosKeys::kEntries[i];
        EXPECT_STREQ(host::atomToString(*entry.member), entry.text) << "entry " << i;
    }
    EXPECT_EQ(UCosKeys::Length, host::atomFromString("Length"));
    EXPECT_EQ(UCosKeys::Ff, host::atomFromString("Ff"));
}

TEST(CosKeys, MembersThatDoNotBearTheirText)
{
    UCosKeys::InitializeCosKeys();
    // CSPattern is given Pattern's atom, and the OPI members hold the version strings "1.3" and
    // "2.0" instead of their own names.
    EXPECT_EQ(UCosKeys::CSPattern, UCosKeys::Pattern);
    EXPECT_EQ(UCosKeys::OPI13, host::atomFromString("1.3"));
    EXPECT_NE(UCosKeys::OPI13, host::atomFromString("OPI13"));
    EXPECT_EQ(UCosKeys::OPI20, host::atomFromString("2.0"));
}

TEST(CosKeys, NamesDifferingInCaseAreDistinct)
{
    UCosKeys::InitializeCosKeys();
    // Atoms are case-sensitive, so OP and op, and CA and ca, hold different atoms.
    EXPECT_NE(UCosKeys::OP, UCosKeys::op);
    EXPECT_NE(UCosKeys::CA, UCosKeys::ca);
    // Apart from the Pattern pair, no two members share an atom.
    std::set<host::ASAtom> atoms;
    // Inserting all 120 members into a set leaves 119 atoms, so exactly one pair shares a value.
    for (size_t i = 0; i < UCosKeys::kEntryCount; ++i)
        atoms.insert(*UCosKeys::kEntries[i].member);
    EXPECT_EQ(atoms.size(), UCosKeys::kEntryCount - 1);
}

TEST(CosKeys, FilterNamesAreFilledInTheirOrder)
{
    // The filter table has 16 entries, from LZWDecode to JPXEncode, each filled by
    // InitializeCosKeysFilters.
    UCosKeysFilters::InitializeCosKeysFilters();
    ASSERT_EQ(UCosKeysFilters::kEntryCount, 16u);
    EXPECT_STREQ(UCosKeysFilters::kEntries[0].text, "LZWDecode");
    EXPECT_STREQ(UCosKeysFilters::kEntries[15].text, "JPXEncode");
    for (size_t i = 0; i < UCosKeysFilters::kEntryCount; ++i)
        EXPECT_STREQ(host::atomToString(*UCosKeysFilters::kEntries[i].member), UCosKeysFilters::kEntries[i].text);
    EXPECT_EQ(UCosKeysFilters::FlateDecode, host::atomFromString("FlateDecode"));
}

TEST(CosKeys, AnOldCoreStopsTheInitialiser)
{
    // With the Core area set to 1.0, the initialiser fails an assertion with code 1 whose message
    // names UCosKeys.
    host::setAreaVersion(host::Area::Core, host::makeVersion(1, 0));
    try {
        UCosKeys::InitializeCosKeys();
        ADD_FAILURE() << "no assertion";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_NE(std::string(error.what()).find("UCosKeys"), std::string::npos) << error.what();
    }
    // Resetting the area versions here keeps the lowered Core version from reaching later tests.
    host::resetAreaVersions();
}

} // namespace
