/*
 * Saves and loads a host cabinet as a named file in the settings folder. GetRegFileName appends
 * the folder and name to the path text in a TFileSpecifier, and SettingsCabinetUsable then checks
 * the entry at that path. Only when it passes is the cabinet handed to the cabinet-file save or
 * load, all under a busy cursor held by StBusyCursor.
 */
#include "SettingsCabinets.h"

#include <QByteArray>
#include <QString>
#include <string>

#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "SettingsFiles.h"
#include "UOrvindaleUtilsFolders.h"
#include "host/view_cursors.h"

namespace {

constexpr const char* kNamedCabinetFormat = "/OVBookmark_%1.ini";

// The busy cursor for the length of a scope, then the cursor shown before.
class StBusyCursor {
public:
    // The cursor shown now is kept before the busy one is set, so the destructor restores it
    // however the scope ends.
    StBusyCursor() : mPrevious(host::currentCursor()) { host::setCursor(host::standardCursor(host::cursors::Busy)); }
    ~StBusyCursor() { host::setCursor(mPrevious); }
    StBusyCursor(const StBusyCursor&) = delete;
    StBusyCursor& operator=(const StBusyCursor&) = delete;

private:
    host::AVCursor mPrevious;
};

} // namespace

void GetRegFileName(TFileSpecifier& file, const char* name)
{
    // Any exception is swallowed, so file keeps its earlier text.
    try {
        const QByteArray tail = (UOrvindaleUtils::GetSettingsFolder()
                                 + QString::fromLatin1(kNamedCabinetFormat).arg(QString::fromUtf8(name)))
                                    .toUtf8();
        const std::string path = std::string(static_cast<const char*>(file)) + tail.constData();
        file = path.c_str();
    } catch (...) {
    }
}

bool SaveAsCabToReg(host::ASCabinet cab, const char* name)
{
    // A null cabinet is refused before the cursor changes.
    if (!cab)
        return false;
    StBusyCursor busy;
    TFileSpecifier file;
    GetRegFileName(file, name);
    if (!SettingsCabinetUsable(QString::fromUtf8(static_cast<const char*>(file))))
        return false;
    return SaveAsCabToFile(cab, file);
}

bool LoadAsCabFromReg(host::ASCabinet cab, const char* name)
{
    if (!cab)
        return false;
    StBusyCursor busy;
    TFileSpecifier file;
    GetRegFileName(file, name);
    if (!SettingsCabinetUsable(QString::fromUtf8(static_cast<const char*>(file))))
        return false;
    return LoadAsCabFromFile(cab, file);
}
