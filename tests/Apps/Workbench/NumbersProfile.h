#pragma once

// A stamp profile "Numbers" of one text stamp, "Page $PageNo[1]", saved
// where the stamp manager lists profiles, for the window tests that stamp.

#include <gtest/gtest.h>
#include <string>

#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"

inline void SaveNumbersProfile()
{
    host::ASCab profile;
    profile.putInteger(StampParams::kNumberOfStamps, 0);
    auto stamp = StampParams::NewStampCabinet(StampParams::kTextStamp);
    stamp->putString(StampParams::kStampName, "Numbers");
    StampParams::WriteStampText(*stamp, "Page $PageNo[1]");
    ProfileFile::AppendStamp(profile, *stamp);
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(profile, ProfileFile::PathFor("Numbers"), error)) << error;
}
