// What the fuzz targets that write files share: a Qt application (the
// engines poll events), answers for alerts, and a scratch folder emptied
// after every input.
#pragma once

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/view_alerts.h"

class FuzzScratch {
public:
    static FuzzScratch& Get()
    {
        static FuzzScratch scratch;
        return scratch;
    }
    std::string Folder() const { return mFolder; }
    std::string File(const std::string& name) const { return mFolder + "/" + name; }
    // Removes what the last input wrote; the folder stays.
    void Clear() const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder, error))
            std::filesystem::remove_all(entry.path(), error);
        host::clearRecordedAlerts();
    }

private:
    FuzzScratch()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        mApplication = new QCoreApplication(argc, argv);
        char pattern[] = "/tmp/orvindale-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        mFolder = made ? made : "/tmp";
        mMade = made != nullptr;
    }
    // The folder goes with the scratch itself, when the program ends: a
    // handler registered apart from it would run after it is destroyed.
    ~FuzzScratch()
    {
        std::error_code error;
        if (mMade)
            std::filesystem::remove_all(mFolder, error);
    }
    QCoreApplication* mApplication = nullptr;
    std::string mFolder;
    bool mMade = false;
};
