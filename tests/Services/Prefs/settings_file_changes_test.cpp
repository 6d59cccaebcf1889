// A settings file changed under its lock: read again once the lock is had,
// written as the settings class writes its INI files, and nothing at the
// lock's name ever opened in a way that could wait.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QSizeF>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppDataScope.h"
#include "Services/SettingsFiles.h"
#include "host/settings_lock.h"
#include "Services/UOrvindaleUtilsFolders.h"

namespace fs = std::filesystem;

namespace {

class SettingsFileChanges : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    QString File() const { return UOrvindaleUtils::GetSettingsFolder() + "/OrvindaleSettings.osetf"; }
    fs::path Lock() const { return File().toStdString() + ".lock"; }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    testsupport::AppDataScope scope;
};

// What another run wrote after this one read the file stays; the file is
// byte for byte what the settings class writes for the same settings, with
// the permissions it had, and nothing is left beside it.
TEST_F(SettingsFileChanges, TheFileIsReadAgainUnderTheLockAndWrittenAsTheSettingsClassWritesIt)
{
    {
        QSettings first(File(), QSettings::IniFormat);
        first.setValue("LogStatus", true);
    }
    ASSERT_EQ(::chmod(File().toLocal8Bit().constData(), 0600), 0);
    // This run reads the file; another then writes it.
    QSettings mine(File(), QSettings::IniFormat);
    ASSERT_TRUE(mine.value("LogStatus").toBool());
    {
        QSettings other(File(), QSettings::IniFormat);
        other.setValue("IMPUnits", 2);
    }
    EXPECT_TRUE(ChangeSettingsFile(File(), [](QSettings& file) {
        file.setValue("SBatesFixedLength", 8);
        file.setValue("Group/Size", QSizeF(612, 792));
        return true;
    }));

    const QString reference = scope.scratch().file("reference.osetf").c_str();
    {
        QSettings written(reference, QSettings::IniFormat);
        written.setValue("LogStatus", true);
        written.setValue("IMPUnits", 2);
        written.setValue("SBatesFixedLength", 8);
        written.setValue("Group/Size", QSizeF(612, 792));
    }
    EXPECT_EQ(Bytes(File()), Bytes(reference));
    struct stat status {};
    ASSERT_EQ(::stat(File().toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const QDir folder(UOrvindaleUtils::GetSettingsFolder());
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvindaleSettings.osetf"});
    mine.sync();
    EXPECT_EQ(mine.value("IMPUnits").toInt(), 2);

    // A change its caller declines leaves the file as it was.
    const QByteArray before = Bytes(File());
    EXPECT_FALSE(ChangeSettingsFile(File(), [](QSettings& file) {
        file.setValue("LogStatus", false);
        return false;
    }));
    EXPECT_EQ(Bytes(File()), before);
}

// A file whose folder does not exist yet is written there, the folder made,
// as the settings class makes it.
TEST_F(SettingsFileChanges, AFileInAFolderNotMadeYetIsWritten)
{
    const QString file = QString::fromStdString(scope.scratch().file("not/yet/made.msf"));
    EXPECT_TRUE(ChangeSettingsFile(file, [](QSettings& store) {
        store.setValue("SM::MergeDlg::AddFolder", "/home/u");
        return true;
    }));
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("SM::MergeDlg::AddFolder").toString(), "/home/u");
}

// A pipe put at the lock's name while the file is being changed (the lock
// taken away and a pipe made in its place) blocks nothing: the change ends,
// written, and the pipe, someone else's, is left where it is. The next
// change finds it there and gives up at once.
TEST_F(SettingsFileChanges, APipePutAtTheLockMeanwhileBlocksNothing)
{
    const fs::path lock = Lock();
    auto change = std::async(std::launch::async, [&] {
        return ChangeSettingsFile(File(), [&](QSettings& file) {
            fs::remove(lock);
            EXPECT_EQ(::mkfifo(lock.c_str(), 0600), 0);
            file.setValue("LogStatus", true);
            return true;
        });
    });
    if (change.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // A writer opened on the pipe lets a reader that waits on it go.
        ::close(::open(lock.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the change waited on the pipe at its lock";
    }
    EXPECT_TRUE(change.get());
    EXPECT_TRUE(QSettings(File(), QSettings::IniFormat).value("LogStatus").toBool());
    EXPECT_TRUE(fs::is_fifo(lock));

    auto next = std::async(std::launch::async, [&] {
        return ChangeSettingsFile(File(), [](QSettings& file) {
            file.setValue("LogStatus", false);
            return true;
        });
    });
    if (next.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ::close(::open(lock.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the change waited on the pipe at its lock";
    }
    EXPECT_FALSE(next.get());
    EXPECT_TRUE(QSettings(File(), QSettings::IniFormat).value("LogStatus").toBool());
}

// A lock left by a run of this machine that ended without letting it go
// (its process is gone) is taken over, as the settings class takes it over.
TEST_F(SettingsFileChanges, ALockLeftByAProcessThatIsGoneIsTakenOver)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::ofstream(Lock()) << gone << "\norvindale-batch\n" << host << "\n";

    EXPECT_TRUE(ChangeSettingsFile(File(), [](QSettings& file) {
        file.setValue("LogStatus", true);
        return true;
    }));
    EXPECT_TRUE(QSettings(File(), QSettings::IniFormat).value("LogStatus").toBool());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Lock()))) << "the lock was not let go";
}

// A change made while this thread holds the file's lock (to write it
// together with another file) is written at once under that lock, which
// stays held until its holder lets it go; another thread of the process
// waits for it like any other run, and changes nothing.
TEST_F(SettingsFileChanges, AChangeWithinALockThisThreadHoldsIsWrittenUnderIt)
{
    {
        host::SettingsLock held;
        ASSERT_EQ(held.Take(host::settingsLockName(File())), QString());
        const QByteArray holder = Bytes(QString::fromStdString(Lock().string()));
        EXPECT_TRUE(ChangeSettingsFile(File(), [](QSettings& file) {
            file.setValue("LogStatus", true);
            return true;
        }));
        EXPECT_TRUE(QSettings(File(), QSettings::IniFormat).value("LogStatus").toBool());
        EXPECT_EQ(Bytes(QString::fromStdString(Lock().string())), holder) << "the lock held was let go or taken anew";

        auto otherThread = std::async(std::launch::async, [&] {
            return ChangeSettingsFile(File(), [](QSettings& file) {
                file.setValue("LogStatus", false);
                return true;
            });
        });
        EXPECT_FALSE(otherThread.get());
        EXPECT_TRUE(QSettings(File(), QSettings::IniFormat).value("LogStatus").toBool());
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(Lock()))) << "the lock was not let go";
}

} // namespace
