#include "Radidezive/Engine/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "Radidezive/Engine/APIAction.h"

namespace {

constexpr int kDeepestFolder = 256;

int BuildLevel(const host::PDDoc& doc, const QString& folder, const host::PDBookmark& parent,
               const FolderTreeOptions& options, int depth)
{
    if (depth > kDeepestFolder)
        return 0;
    int made = 0;
    for (const FolderEntry& entry : ListBindEntries(folder)) {
        const host::PDBookmark bookmark = host::addNewChild(parent, entry.name.toStdString());
        ++made;
        if (entry.isFolder) {
            made += BuildLevel(doc, entry.path, bookmark, options, depth + 1);
            continue;
        }
        CAPIAction action;
        action.mDoc = doc;
        if (!options.relativeBase.isEmpty()) {
            // The host writes the path relative to the folder of the base it
            // is given: a name inside the base folder makes that folder the
            // one the path starts from.
            QString base = options.relativeBase;
            if (!base.endsWith('/'))
                base += '/';
            action.Set_AbsolutePath((base + "_").toStdString().c_str());
        }
        if (action.CreateRemoteGoTo(NormalizeBindPath(entry.path).toStdString().c_str(), 0))
            host::setBookmarkAction(bookmark, action.mAction);
    }
    return made;
}

} // namespace

QString NormalizeBindPath(QString path)
{
    path.replace('\\', '/');
    while (path.contains("//"))
        path.replace("//", "/");
    return path;
}

std::vector<FolderEntry> ListBindEntries(const QString& folder, QStringList* skipped)
{
    const QDir dir(folder);
    // System: pipes, sockets, devices and links that lead nowhere are seen
    // too, to be named as skipped.
    const QFileInfoList found = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList folders, files;
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        const bool pdfName = name.endsWith(".pdf", Qt::CaseInsensitive);
        // A link is never followed (a link up the tree would make a loop);
        // one that leads to a PDF file or a folder, or that leads nowhere
        // under a PDF file's name, is named as skipped.
        if (info.isSymLink()) {
            if (skipped && (pdfName || info.isDir()))
                skipped->append(info.filePath());
        } else if (info.isDir()) {
            folders << name;
        } else if (pdfName && info.isFile()) {
            files << name;
        } else if (pdfName && skipped) {
            skipped->append(info.filePath());
        }
    }
    // Character codes, not the locale: "Zeta" before "alpha".
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    if (skipped)
        std::sort(skipped->begin(), skipped->end());
    QString prefix = folder;
    if (!prefix.endsWith('/'))
        prefix += '/';
    std::vector<FolderEntry> entries;
    entries.reserve(folders.size() + files.size());
    for (const QString& name : folders)
        entries.push_back({name, prefix + name, true});
    for (const QString& name : files)
        entries.push_back({name, prefix + name, false});
    return entries;
}

int CreateTreeFromFolder(const host::PDDoc& doc, const QString& folder, const host::PDBookmark& parent,
                         const FolderTreeOptions& options)
{
    const host::PDBookmark under = parent.isNull() ? host::outlineRoot(doc) : parent;
    return BuildLevel(doc, folder, under, options, 0);
}

void addSourceBmkChildren(const host::PDBookmark& target, const host::PDBookmark& source)
{
    for (host::PDBookmark child = host::bookmarkFirstChild(source); !child.isNull();
         child = host::bookmarkFirstChild(source)) {
        host::unlinkBookmark(child);
        host::addChild(target, child);
    }
    host::unlinkBookmark(source);
    host::destroyBookmark(source);
}
