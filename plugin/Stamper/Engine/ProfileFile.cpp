/*
 * Reads, checks and writes stamp profile cabinets, and reaches their stamps by index. Load refuses
 * a path that is not a file, turns the host's read errors into a message, then runs Check so that
 * a cabinet with a bad count or a stamp of wrong kinds is never handed on. StampCount, Stamp and
 * AppendStamp share one layout: a count under kNumberOfStamps and stamps under StampKey(0) up to
 * StampKey(count - 1).
 */
#include "Stamper/Engine/ProfileFile.h"

#include <QFileInfo>

#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/StampOptions.h"
#include "Stamper/Engine/StampParams.h"
#include "host/core.h"
#include "host/files.h"

namespace ProfileFile {

using namespace StampParams;

// More stamps than any profile holds: a count beyond it is damage.
constexpr int kMostStamps = 10000;

std::unique_ptr<host::ASCab> Load(const QString& path, std::string& error)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    // A missing path or a directory is refused before any read; this message gives the whole path,
    // while the later ones give only the file name.
    if (!QFileInfo(path).isFile()) {
        error = "The stamp profile file " + path.toStdString() + " does not exist.";
        return nullptr;
    }
    std::unique_ptr<host::ASCab> cab;
    try {
        // Only host errors are caught and turned into `error`; any other exception goes on to the
        // caller.
        cab = host::cabinetReadFile(host::ASPathName(path.toStdString()));
    } catch (const host::HostError& e) {
        error = "The stamp profile " + name + " cannot be read: " + e.what();
        return nullptr;
    }
    // A cabinet that reads but lacks a profile's layout is refused like an unreadable one, with
    // Check's reason after the file name.
    if (const std::string wrong = Check(*cab); !wrong.empty()) {
        error = "The stamp profile " + name + " cannot be read: " + wrong;
        return nullptr;
    }
    return cab;
}

std::string Check(const host::ASCab& cab)
{
    const host::CabinetValueKind countKind = cab.kindOf(kNumberOfStamps);
    // A missing count passes and reads as 0, an empty profile; any other kind is refused, because
    // getInteger would quietly answer the default.
    if (countKind != host::CabinetValueKind::Missing && countKind != host::CabinetValueKind::Integer)
        return "its number of stamps is not a number.";
    const int count = cab.getInteger(kNumberOfStamps, 0);
    // The bounds are inclusive: 0 and 10000 pass, while -1 or 10001 is refused.
    if (count < 0 || count > kMostStamps)
        return "it gives " + std::to_string(count) + " as its number of stamps.";
    for (int i = 0; i < count; ++i) {
        // Stamps are numbered from 1 in messages: index 0 of a three-stamp profile reads "stamp 1
        // of 3".
        const std::string where = "stamp " + std::to_string(i + 1) + " of " + std::to_string(count);
        const host::ASCab* stamp = cab.getCabinet(StampKey(i));
        if (!stamp)
            return where + " is missing.";
        // A key of another kind reads as its default: the stamp would draw
        // nothing of what it holds.
        if (const std::string wrong = StampOptions::CheckKinds(*stamp); !wrong.empty())
            return where + ": " + wrong + ".";
    }
    return {};
}

bool Save(const host::ASCab& cab, const QString& path, std::string& error)
{
    try {
        host::cabinetWriteFile(cab, host::ASPathName(path.toStdString()));
        return true;
    } catch (const host::HostError& e) {
        error = "The stamp profile " + QFileInfo(path).fileName().toStdString() + " could not be written: " + e.what();
        return false;
    }
}

void PutKeys(host::ASCab& keys)
{
    keys.putInteger(kNumberOfStamps, 0);
    // A single empty cabinet under the prefix with "#" gives the kind of every stamp entry, rather
    // than one key per index.
    keys.putCabinet(std::string(kStampPrefix) + "#", std::make_unique<host::ASCab>());
}

int StampCount(const host::ASCab& cab)
{
    // No range check here; a missing count reads as 0, so a new empty cabinet holds no stamps.
    return cab.getInteger(kNumberOfStamps, 0);
}

const host::ASCab* Stamp(const host::ASCab& cab, int index)
{
    return cab.getCabinet(StampKey(index));
}

host::ASCab* Stamp(host::ASCab& cab, int index)
{
    return cab.getCabinet(StampKey(index));
}

void AppendStamp(host::ASCab& profile, const host::ASCab& stamp)
{
    const int count = StampCount(profile);
    // The new stamp goes under the current count, so the indices stay contiguous: with 2 stamps it
    // goes under StampKey(2) and the count becomes 3.
    profile.putCabinet(StampKey(count), stamp.duplicate());
    profile.putInteger(kNumberOfStamps, count + 1);
}

QString LockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

QString PathFor(const QString& name)
{
    return UOrvindaleUtils::GetStamperProfilesFolder() + "/" + name + "." + kSuffix;
}

} // namespace ProfileFile
