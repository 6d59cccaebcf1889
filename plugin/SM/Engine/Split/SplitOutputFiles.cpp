/*
 * Decides where an output file goes. EntryExists tests whether a path is already taken on disk.
 * FitFileName passes the name to outputname::FittedInFolder with its ".pdf" extension kept apart
 * from the base. FreeFileName finds an unused name by adding "(2)", "(3)" and so on before ".pdf".
 */
#include "SM/Engine/Split/SplitOutputFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "Services/OutputNames.h"

namespace SplitOutputFiles {

bool EntryExists(const std::string& path)
{
    struct stat info;
    // lstat tests the entry itself, so a symbolic link counts as existing even when its target is
    // missing.
    return ::lstat(path.c_str(), &info) == 0;
}

namespace {

// The folder of a path with its final "/", and the name.
std::pair<std::string, std::string> FolderAndName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

} // namespace

bool FitFileName(std::string& path)
{
    const auto [folder, name] = FolderAndName(path);
    // The extension is matched in any letter case: "Report.PDF" splits into "Report" and ".PDF"; a
    // name shorter than four characters is all base with an empty extension.
    const size_t dot = name.size() >= 4 && QString::fromStdString(name.substr(name.size() - 4)).compare(".pdf", Qt::CaseInsensitive) == 0
                           ? name.size() - 4
                           : name.size();
    bool cut = false;
    path = outputname::FittedInFolder(folder, name.substr(0, dot), name.substr(dot), &cut);
    // The path is replaced either way; the answer only says whether fitting cut it.
    return cut;
}

std::string FreeFileName(const std::string& planned, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(planned))
        return planned;
    const QFileInfo info(QString::fromUtf8(planned.c_str()));
    QString folder = QDir::fromNativeSeparators(info.absolutePath());
    if (!folder.endsWith('/'))
        folder += '/';
    // completeBaseName drops only the last suffix, so "a.b.pdf" gives "a.b" and the first
    // candidate "a.b(2).pdf" in the planned path's absolute folder.
    const std::string base = info.completeBaseName().toStdString();
    // Counts up from 2 and returns the first candidate that `taken` answers false for.
    for (long counter = 2;; ++counter) {
        const std::string candidate =
            outputname::FittedInFolder(folder.toStdString(), base, "(" + std::to_string(counter) + ").pdf");
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace SplitOutputFiles
