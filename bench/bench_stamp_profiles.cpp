// Opening and closing the stamp profile manager over many profiles: the
// time to read every profile file into the tree, the time to close with
// nothing changed and with one profile changed, and how many profile files
// were written from opening to closing (a change is written when it is
// made; closing writes only what could not be written then).
//
//   bench_stamp_profiles [profiles] [stamps per profile]
#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampsManagerDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteProfiles(int profiles, int stamps)
{
    for (int p = 0; p < profiles; ++p) {
        host::ASCab profile;
        profile.putInteger(StampParams::kNumberOfStamps, 0);
        for (int s = 0; s < stamps; ++s) {
            auto cab = StampParams::NewStampCabinet(StampParams::kTextStamp);
            cab->putString(StampParams::kStampName, "Stamp " + std::to_string(s));
            StampParams::WriteStampText(*cab, "$PageNo[1] of $TotalPages");
            ProfileFile::AppendStamp(profile, *cab);
        }
        std::string error;
        char name[32];
        std::snprintf(name, sizeof name, "Profile %04d", p);
        if (!ProfileFile::Save(profile, ProfileFile::PathFor(QString::fromLatin1(name)), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int profiles = argc > 1 ? std::atoi(argv[1]) : 200;
    const int stamps = argc > 2 ? std::atoi(argv[2]) : 3;
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    WriteProfiles(profiles, stamps);

    std::printf("%8s %7s %10s %12s %8s %12s %8s\n", "profiles", "stamps", "open s", "close s", "written",
                "close 1 s", "written");
    for (int run = 0; run < 3; ++run) {
        Clock::time_point start = Clock::now();
        auto manager = std::make_unique<CStampsManagerDlg>(nullptr, Qt::WindowFlags(), false);
        const double open = SecondsSince(start);
        if (manager->Model()->rowCount() != profiles)
            return 3;
        start = Clock::now();
        manager->reject();
        const int unchangedWritten = manager->ProfilesWritten();
        manager.reset();
        const double close = SecondsSince(start);

        // One change: the last stamp of one profile moved up.
        auto changed = std::make_unique<CStampsManagerDlg>(nullptr, Qt::WindowFlags(), false);
        QStandardItem* profile = changed->Model()->item(profiles / 2);
        changed->findChild<QTreeView*>(QStringLiteral("profilesTree"))->setCurrentIndex(profile->child(stamps - 1)->index());
        changed->doMoveUp();
        start = Clock::now();
        changed->reject();
        const int written = changed->ProfilesWritten();
        changed.reset();
        const double closeOne = SecondsSince(start);
        std::printf("%8d %7d %10.3f %12.3f %8d %12.3f %8d\n", profiles, stamps, open, close, unchangedWritten,
                    closeOne, written);
    }
    return 0;
}
