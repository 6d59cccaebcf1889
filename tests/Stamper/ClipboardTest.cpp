// The stamp clipboard: what each state answers, copies independent of the
// caller's cabinets, and a profile and stamps never mixed.
#include <gtest/gtest.h>

#include "Stamper/Engine/CClipboard.h"
#include "Stamper/Engine/StampParams.h"

using namespace StampParams;

namespace {
// A text-stamp cabinet whose name entry tells stamps apart in the order checks.
std::unique_ptr<host::ASCab> Named(const char* name)
{
    auto cab = NewStampCabinet(kTextStamp);
    cab->putString(kStampName, name);
    return cab;
}
} // namespace

TEST(StampClipboard, StampsAreCopiedInTheOrderOfAdding)
{
    CClipboard clipboard;
    EXPECT_EQ(clipboard.GetType(), CClipboard::kEmpty);
    EXPECT_EQ(clipboard.GetNumStamps(), 0);
    EXPECT_EQ(clipboard.GetProfile(), nullptr);
    // An index with nothing stored gives null rather than failing.
    EXPECT_EQ(clipboard.GetStamp(0), nullptr);

    auto a = Named("A");
    clipboard.AddStamp(*a);
    clipboard.AddStamp(*Named("B"));
    clipboard.AddStamp(*Named("C"));
    // Changing a after adding leaves the clipboard's first stamp named "A", so AddStamp keeps its
    // own copy, not the caller's cabinet.
    a->putString(kStampName, "changed");
    EXPECT_EQ(clipboard.GetType(), CClipboard::kStamps);
    ASSERT_EQ(clipboard.GetNumStamps(), 3);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(clipboard.GetStamp(i)->getString(kStampName), names[i]);
    // An index past the third stamp gives null.
    EXPECT_EQ(clipboard.GetStamp(5), nullptr);
    EXPECT_EQ(clipboard.GetProfile(), nullptr);

    clipboard.ClearClipboard();
    EXPECT_EQ(clipboard.GetType(), CClipboard::kEmpty);
    EXPECT_EQ(clipboard.GetNumStamps(), 0);
}

TEST(StampClipboard, AProfileAndStampsAreNeverMixed)
{
    CClipboard clipboard;
    host::ASCab first;
    first.putString(kClipboardProfilePath, "/p/First.nxp");
    host::ASCab second;
    second.putString(kClipboardProfilePath, "/p/Second.nxp");

    clipboard.AddStamp(*Named("A"));
    // A profile switches the type to kProfile and hides the stamp from GetStamp, though
    // GetNumStamps still reports it; a second profile replaces the first.
    clipboard.AddProfile(first);
    EXPECT_EQ(clipboard.GetType(), CClipboard::kProfile);
    EXPECT_EQ(clipboard.GetStamp(0), nullptr);
    EXPECT_EQ(clipboard.GetNumStamps(), 1); // the earlier stamp is still counted
    clipboard.AddProfile(second);
    EXPECT_STREQ(clipboard.GetProfile()->getString(kClipboardProfilePath), "/p/Second.nxp");

    // A stamp added while a profile is held drops the profile and the earlier stamps, so the count
    // restarts at 1 with "B" first.
    clipboard.AddStamp(*Named("B"));
    EXPECT_EQ(clipboard.GetType(), CClipboard::kStamps);
    EXPECT_EQ(clipboard.GetNumStamps(), 1);
    EXPECT_STREQ(clipboard.GetStamp(0)->getString(kStampName), "B");
    EXPECT_EQ(clipboard.GetProfile(), nullptr);
}
