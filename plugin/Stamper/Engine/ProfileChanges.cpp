#include "Stamper/Engine/ProfileChanges.h"

#include <QFileInfo>
#include <algorithm>

#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampFields.h"
#include "Stamper/Engine/StampParams.h"
#include "host/settings_lock.h"

namespace profilechanges {
namespace {

std::string NameOf(const host::ASCab& stamp) { return StampParams::ReadUtf8(stamp, StampParams::kStampName); }

// The stamp of `stamps` named `name`, else end.
std::vector<MergedStamp>::iterator Named(std::vector<MergedStamp>& stamps, const std::string& name)
{
    return std::find_if(stamps.begin(), stamps.end(),
                        [&](const MergedStamp& each) { return NameOf(*each.cabinet) == name; });
}

// The file's stamp that another window renamed from `stamp`: one under a
// name the window did not know, equal in every other field to the stamp
// as the window last read it, but for fields that stamp lacked (a stamp
// dialog fills them in when it renames); else end.
std::vector<MergedStamp>::iterator RenamedThere(std::vector<MergedStamp>& stamps, const std::vector<std::string>& known,
                                                const WindowStamp& stamp)
{
    if (!stamp.base)
        return stamps.end();
    return std::find_if(stamps.begin(), stamps.end(), [&](const MergedStamp& each) {
        if (each.fromWindow >= 0 || std::find(known.begin(), known.end(), NameOf(*each.cabinet)) != known.end())
            return false;
        const std::vector<std::string> differ = stampfields::Changed(*stamp.base, *each.cabinet);
        const bool renamed = std::find(differ.begin(), differ.end(), StampParams::kStampName) != differ.end();
        return renamed && std::all_of(differ.begin(), differ.end(), [&](const std::string& key) {
                   return key == StampParams::kStampName || !stamp.base->isKnown(key);
               });
    });
}

// Gives the file's stamp `onDisk` the fields the window changed in its
// stamp; a field another window set to another value meanwhile only as
// the user answered, else it is a conflict and keeps the file's value.
void TakeChangedFields(host::ASCab& onDisk, const WindowStamp& stamp, int index, std::vector<FieldConflict>& conflicts)
{
    for (const std::string& key : stampfields::Changed(*stamp.base, *stamp.cabinet)) {
        const bool shown = stamp.shown && stamp.cabinet->sameEntry(*stamp.shown, key);
        if (shown && !stamp.base->isKnown(key)) {
            if (!onDisk.isKnown(key))
                onDisk.copyEntry(*stamp.cabinet, key);
            continue;
        }
        const bool untouchedThere = onDisk.sameEntry(*stamp.base, key)
                                    || (stamp.shown && onDisk.sameEntry(*stamp.shown, key));
        if (untouchedThere || onDisk.sameEntry(*stamp.cabinet, key)) {
            onDisk.copyEntry(*stamp.cabinet, key);
            continue;
        }
        const FieldAnswers* answers = stamp.answers;
        if (answers && answers->asked.count(key) && onDisk.sameEntry(answers->theirs, key)) {
            if (answers->mine.count(key))
                onDisk.copyEntry(*stamp.cabinet, key);
            continue;
        }
        conflicts.push_back({index, key});
    }
}

} // namespace

std::string FreeStampName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    std::string free = name;
    for (int attempt = 1; taken(free); ++attempt)
        free = "Copy of " + name + (attempt == 1 ? std::string() : std::to_string(attempt - 1));
    return free;
}

std::vector<MergedStamp> Merge(const host::ASCab& file, const std::vector<std::string>& known,
                               const std::vector<WindowStamp>& window, std::vector<FieldConflict>& conflicts,
                               std::vector<int>& gone)
{
    std::vector<MergedStamp> merged;
    for (int i = 0; i < ProfileFile::StampCount(file); ++i)
        if (const host::ASCab* stamp = ProfileFile::Stamp(file, i))
            merged.push_back({stamp->duplicate(), -1});
    const auto heldByWindow = [&](const std::string& name) {
        return std::any_of(window.begin(), window.end(),
                           [&](const WindowStamp& each) { return each.knownName == name; });
    };
    // What the window deleted leaves the file.
    for (const std::string& name : known)
        if (!heldByWindow(name))
            if (const auto found = Named(merged, name); found != merged.end())
                merged.erase(found);
    // What the window changed, added or placed, in its order: each after
    // the stamp it follows there.
    int previous = -1; // the window's last stamp found in the file so far
    for (int index = 0; index < static_cast<int>(window.size()); ++index) {
        const WindowStamp& stamp = window[index];
        auto found = stamp.knownName.empty() ? merged.end() : Named(merged, stamp.knownName);
        if (found == merged.end() && !stamp.knownName.empty())
            found = RenamedThere(merged, known, stamp);
        // A stamp the file holds no more was deleted (or renamed) by another
        // window: it stays deleted unless this window changed it and the
        // user has it back.
        if (found == merged.end() && !stamp.knownName.empty()) {
            if (!stamp.changed && !stamp.placed)
                continue;
            if (stamp.whenGone == GoneAnswer::NotAsked)
                gone.push_back(index);
            if (stamp.whenGone != GoneAnswer::AddBack)
                continue;
        }
        const bool comesIn = found == merged.end() || stamp.placed;
        if (found != merged.end() && stamp.changed) {
            if (stamp.base)
                TakeChangedFields(*found->cabinet, stamp, index, conflicts);
            else
                found->cabinet = stamp.cabinet->duplicate();
        }
        if (found != merged.end())
            found->fromWindow = index;
        if (comesIn) {
            MergedStamp moving{found != merged.end() ? std::move(found->cabinet) : stamp.cabinet->duplicate(), index};
            if (found != merged.end())
                merged.erase(found);
            const auto after = std::find_if(merged.begin(), merged.end(),
                                            [&](const MergedStamp& each) { return each.fromWindow == previous; });
            const auto at = previous < 0 || after == merged.end() ? merged.begin() : after + 1;
            found = merged.insert(at, std::move(moving));
        }
        // A name the file holds for another stamp is not taken twice.
        const std::string name = NameOf(*found->cabinet);
        const auto takenByOther = [&](const std::string& candidate) {
            return std::any_of(merged.begin(), merged.end(), [&](const MergedStamp& each) {
                return &each != &*found && NameOf(*each.cabinet) == candidate;
            });
        };
        if (const std::string free = FreeStampName(name, takenByOther); free != name)
            found->cabinet->putString(StampParams::kStampName, free);
        previous = index;
    }
    return merged;
}

std::unique_ptr<host::ASCab> ProfileOf(const std::vector<MergedStamp>& stamps)
{
    auto profile = std::make_unique<host::ASCab>();
    profile->putInteger(StampParams::kNumberOfStamps, 0);
    for (const MergedStamp& stamp : stamps)
        ProfileFile::AppendStamp(*profile, *stamp.cabinet);
    return profile;
}

std::unique_ptr<host::ASCab> ChangeProfileFile(
    const QString& path, Missing missing,
    const std::function<std::unique_ptr<host::ASCab>(const host::ASCab&)>& change, bool& gone, std::string& error)
{
    gone = false;
    host::SettingsLock lock;
    if (const QString why = lock.Take(ProfileFile::LockPath(path)); !why.isEmpty()) {
        error = "The stamp profile " + QFileInfo(path).fileName().toStdString() + " is not saved: its lock "
                + why.toStdString();
        return nullptr;
    }
    std::unique_ptr<host::ASCab> onDisk;
    if (QFileInfo::exists(path)) {
        onDisk = ProfileFile::Load(path, error);
        if (!onDisk)
            return nullptr;
    } else if (missing == Missing::IsGone) {
        gone = true;
        return nullptr;
    } else {
        onDisk = std::make_unique<host::ASCab>();
        onDisk->putInteger(StampParams::kNumberOfStamps, 0);
    }
    std::unique_ptr<host::ASCab> changed = change(*onDisk);
    if (!changed || !ProfileFile::Save(*changed, path, error))
        return nullptr;
    return changed;
}

} // namespace profilechanges
