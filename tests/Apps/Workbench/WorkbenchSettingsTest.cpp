// The workbench's own settings file as two workbenches share it: a change
// the other made within one tick of the file system's clock is seen and
// kept, and nothing put at the file's name holds the window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IniFiles.h"
#include "OtherProcess.h"
#include "RecentFiles.h"
#include "WorkbenchSettings.h"

namespace {

// The file at the place and under the keys the settings class gave it: the
// files stored before keep being read.
QString FreshFile()
{
    const QString path = workbench::WorkbenchSettings().filePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Orvindale/workbench.ini"))) << path.toStdString();
    EXPECT_EQ(path, QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvindale"),
                              QStringLiteral("workbench"))
                        .fileName());
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

TEST(WorkbenchSettings, AChangeAnotherWorkbenchMadeWithinOneTickIsSeenAndKept)
{
    const QString path = FreshFile();
    workbench::WorkbenchSettings settings;
    workbench::RecentFiles recent;
    recent.add(QStringLiteral("/work/one-a.pdf"));
    settings.setValue(QStringLiteral("window/geometry"), QByteArray("aaaa"));
    // Read here, as a window does, so that whatever this process keeps of
    // the file holds it as it was.
    ASSERT_EQ(recent.files(), QStringList{QStringLiteral("/work/one-a.pdf")});
    ASSERT_EQ(settings.value(QStringLiteral("window/geometry")).toByteArray(), QByteArray("aaaa"));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("recentFiles")).toString(),
              QStringLiteral("/work/one-a.pdf"));
    const timespec read = testsupport::modifiedAt(path);
    const qint64 size = QFileInfo(path).size();

    // The other workbench opens a file of a name as long and moves its
    // window: the file keeps its size, and its time is set back to the read.
    ASSERT_TRUE(testsupport::inAnotherProcess([] {
        workbench::WorkbenchSettings other;
        workbench::RecentFiles().remove(QStringLiteral("/work/one-a.pdf"));
        workbench::RecentFiles().add(QStringLiteral("/work/one-b.pdf"));
        other.setValue(QStringLiteral("window/geometry"), QByteArray("bbbb"));
        return workbench::RecentFiles().files() == QStringList{QStringLiteral("/work/one-b.pdf")};
    }));
    testsupport::setModifiedAt(path, read);
    ASSERT_EQ(QFileInfo(path).size(), size);

    EXPECT_EQ(recent.files(), QStringList{QStringLiteral("/work/one-b.pdf")});
    EXPECT_EQ(settings.value(QStringLiteral("window/geometry")).toByteArray(), QByteArray("bbbb"));
    recent.add(QStringLiteral("/work/two.pdf"));
    const QStringList expected{QStringLiteral("/work/two.pdf"), QStringLiteral("/work/one-b.pdf")};
    EXPECT_EQ(recent.files(), expected);
    EXPECT_EQ(testsupport::iniValues(path).value(QStringLiteral("recentFiles")).toStringList(), expected);
    EXPECT_EQ(testsupport::iniValues(path).value(QStringLiteral("window/geometry")).toByteArray(), QByteArray("bbbb"));
}

TEST(WorkbenchSettings, APipeAtTheFilesNameHoldsNothingAndStaysAsItIs)
{
    const QString path = FreshFile();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // In a process of its own with a watchdog: one that waited on the pipe
    // would be ended by it, and the test fail rather than hang.
    EXPECT_TRUE(testsupport::inAnotherProcess([] {
        ::alarm(30);
        workbench::RecentFiles recent;
        recent.add(QStringLiteral("/work/one.pdf"));
        recent.remove(QStringLiteral("/work/one.pdf"));
        QWidget window;
        window.resize(321, 234);
        workbench::restoreWindowPlacement(&window);
        workbench::saveWindowPlacement(&window);
        return recent.files().isEmpty() && window.size() == QSize(321, 234);
    }));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace
