// Profile files and their handles: writing and reading back, refusing a
// damaged file or one of a newer format, the profile's name, renaming and
// free names for copies.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fstream>

#include "AppDataScope.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"

using namespace StampParams;

namespace {

// The AppDataScope member is built before SetUp runs and lasts until the test ends. SetUp creates
// the app data folders and keeps the profiles folder that PathFor is expected to use.
class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        folder = UOrvindaleUtils::GetStamperProfilesFolder();
    }

    // A profile file of `stamps` text stamps named "S0", "S1", ...
    QString Write(const QString& name, int stamps = 1)
    {
        host::ASCab profile;
        // The count starts at 0 and AppendStamp must raise it: the first test reads back 3 after
        // three appends.
        profile.putInteger(kNumberOfStamps, 0);
        for (int i = 0; i < stamps; ++i) {
            auto stamp = NewStampCabinet(kTextStamp);
            stamp->putString(kStampName, "S" + std::to_string(i));
            ProfileFile::AppendStamp(profile, *stamp);
        }
        std::string error;
        const QString path = ProfileFile::PathFor(name);
        // This is an EXPECT because gtest's ASSERT cannot be used in a helper that returns a
        // value. The path is returned even if the save failed.
        EXPECT_TRUE(ProfileFile::Save(profile, path, error)) << error;
        return path;
    }

    testsupport::AppDataScope scope;
    QString folder;
};

} // namespace

TEST_F(ProfileFiles, WrittenProfileReadsBackWithItsStampsInOrder)
{
    const QString path = Write("Letterhead", 3);
    // PathFor puts the name in the profiles folder with the .nxp extension.
    EXPECT_EQ(path, folder + "/Letterhead.nxp");
    std::string error;
    const auto cab = ProfileFile::Load(path, error);
    ASSERT_TRUE(cab) << error;
    // StampCount reads the stored count. Stamp takes zero-based indices, and index 3, one past the
    // last, gives nullptr.
    ASSERT_EQ(ProfileFile::StampCount(*cab), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(ProfileFile::Stamp(*cab, i)->getString(kStampName), ("S" + std::to_string(i)).c_str());
    EXPECT_EQ(ProfileFile::Stamp(*cab, 3), nullptr);
}

TEST_F(ProfileFiles, DamagedNewerOrMalformedFilesAreRefusedWithTheirName)
{
    const QString good = Write("Good", 2);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    QByteArray newer = bytes;
    // Only this byte differs from a valid file, so the refusal has to come from the version check
    // and not from a parse failure.
    newer[7] = 2; // cabinet format version 2
    host::ASCab countText;
    // The cabinets below are valid to write but wrong to read: a count stored as a string, a count
    // of 2 with only stamp 0 present, and a count of -1.
    countText.putString(kNumberOfStamps, "2");
    host::ASCab missingStamp;
    missingStamp.putInteger(kNumberOfStamps, 2);
    // Only index 0 is stored. The error counts stamps from 1, so the absent second stamp is "stamp
    // 2 of 2".
    missingStamp.putCabinet(StampKey(0), NewStampCabinet(kTextStamp));
    host::ASCab negative;
    negative.putInteger(kNumberOfStamps, -1);
    // A stamp whose text or size is stored in another kind would read as
    // nothing and draw nothing.
    host::ASCab textAsHostText;
    auto hostText = NewStampCabinet(kTextStamp);
    hostText->putText(kText, host::ASText::fromUtf8("Draft"));
    // An ordinary stamp comes first, so the bad one is second and the error must name stamp 2 of
    // 2.
    ProfileFile::AppendStamp(textAsHostText, *NewStampCabinet(kTextStamp));
    ProfileFile::AppendStamp(textAsHostText, *hostText);
    host::ASCab sizeAsString;
    auto sizeString = NewStampCabinet(kTextStamp);
    sizeString->putString(kSize, "12");
    ProfileFile::AppendStamp(sizeAsString, *sizeString);
    // One error string is shared by every case, and each Load is expected to overwrite it.
    std::string error;
    const Case cases[] = {
        {"Truncated", bytes.left(bytes.size() - 5), "cannot be read"},
        {"Newer", newer, "version 2 is not supported"},
        {"Text", QByteArray("not a cabinet at all"), "cannot be read"},
    };
    for (const Case& c : cases) {
        const QString path = ProfileFile::PathFor(c.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        EXPECT_EQ(ProfileFile::Load(path, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Every refusal must name the file, checked here by its base name plus .nxp.
        EXPECT_NE(error.find(std::string(c.name) + ".nxp"), std::string::npos) << error;
    }
    const std::pair<const char*, const host::ASCab*> malformed[] = {
        {"is not a number", &countText},
        {"stamp 2 of 2 is missing", &missingStamp},
        {"-1", &negative},
        {"stamp 2 of 2: kTextE holds a host text, not a string.", &textAsHostText},
        {"stamp 1 of 1: kSizeE holds a string, not an integer.", &sizeAsString}};
    for (const auto& [says, cab] : malformed) {
        const QString path = ProfileFile::PathFor("Malformed");
        // Save accepts each malformed cabinet, so the checks happen only on Load. Every case
        // overwrites the same Malformed.nxp.
        ASSERT_TRUE(ProfileFile::Save(*cab, path, error));
        EXPECT_EQ(ProfileFile::Load(path, error), nullptr);
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // A file that was never written gives nullptr and a "does not exist" message.
    EXPECT_EQ(ProfileFile::Load(ProfileFile::PathFor("Absent"), error), nullptr);
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

TEST_F(ProfileFiles, NameIsTheFileNameWithoutItsLastExtension)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"/Users/a/Profiles/Letterhead.nxp", "Letterhead"},
                 {"/p/Profiles/Report.2024.nxp", "Report.2024"},
                 {"/p/NoExtension", "NoExtension"},
                 {"NoSlash.nxp", ""}};
    // Only the last extension is stripped, so Report.2024 keeps its dot. A path with no slash
    // gives an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(CProfile(c.path).GetName(), c.name) << c.path;
}

TEST_F(ProfileFiles, RenameRefusesTakenNamesAndMissingFiles)
{
    CProfile letterhead(Write("Letterhead"));
    const QString invoice = Write("Invoice");
    // Renaming to the current name, or to a name another profile holds, is refused, and the other
    // profile's file stays in place.
    EXPECT_FALSE(letterhead.RenameProfile("Letterhead"));
    EXPECT_FALSE(letterhead.RenameProfile("Invoice"));
    EXPECT_TRUE(QFile::exists(invoice));
    // A successful rename moves the file and updates the file spec to the new path.
    EXPECT_TRUE(letterhead.RenameProfile("Memo"));
    EXPECT_EQ(letterhead.GetFileSpec(), folder + "/Memo.nxp");
    EXPECT_FALSE(QFile::exists(folder + "/Letterhead.nxp"));
    CProfile missing(folder + "/Gone.nxp");
    // A profile whose file is absent cannot be renamed and keeps its old spec.
    EXPECT_FALSE(missing.RenameProfile("Other"));
    EXPECT_EQ(missing.GetFileSpec(), folder + "/Gone.nxp");
    letterhead.DeleteProfile();
    EXPECT_FALSE(QFile::exists(folder + "/Memo.nxp"));
}

TEST_F(ProfileFiles, NameCorrectionFindsTheFirstFreeCopyName)
{
    CProfile letterhead(Write("Letterhead"));
    CProfile copy(letterhead.GetFileSpec());
    // The copy shares the original's path, so its name is taken. The prefix is added, and because
    // "Copy of Letterhead" is free, no number follows.
    copy.DoNameCorrection("Copy of ");
    EXPECT_EQ(copy.GetName(), "Copy of Letterhead");
    Write("Copy of Letterhead");
    Write("Copy of Letterhead1");
    CProfile again(letterhead.GetFileSpec());
    again.DoNameCorrection("Copy of ");
    // With the bare name and the one ending in 1 both taken, the first free name ends in 2,
    // appended with no space.
    EXPECT_EQ(again.GetName(), "Copy of Letterhead2");
    CProfile absent(folder + "/Nothing.nxp");
    absent.DoNameCorrection("Import of ");
    // For a profile with no file, correction leaves the spec unchanged.
    EXPECT_EQ(absent.GetFileSpec(), folder + "/Nothing.nxp");
}
