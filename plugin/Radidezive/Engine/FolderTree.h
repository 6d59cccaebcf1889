// A folder structure as bookmarks: the listing every folder walk of the
// binding shares, and the one builder that turns a folder into a bookmark
// tree of its subfolders and PDF files.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "host/outlines.h"
#include "host/pd.h"

struct FolderEntry {
    QString name;
    // The folder's path, "/", the name.
    QString path;
    bool isFolder = false;
};

// The subfolders of `folder`, then its regular files named "*.pdf" in any
// letter case; each group sorted by character codes (upper case first).
// Hidden entries, "." and "..", and symbolic links are never listed. With
// `skipped`, the paths of what is left out that a user may have meant to
// bind are added to it: links to PDF files and to folders, links named
// "*.pdf" that lead nowhere, and pipes, sockets or devices named "*.pdf".
std::vector<FolderEntry> ListBindEntries(const QString& folder, QStringList* skipped = nullptr);

// A path with every "\" turned into "/" and no doubled "/".
QString NormalizeBindPath(QString path);

struct FolderTreeOptions {
    // Empty: every file's go-to-file action holds its absolute path.
    // Otherwise the path relative to this folder.
    QString relativeBase;
};

// Adds one bookmark per entry of `folder` under `parent` (the outline root
// of `doc` for the top level), a file's with a go-to-file action to its
// first page, a folder's without action, and descends into every subfolder.
// Answers the number of bookmarks made. Folders nested deeper than 256 levels
// (a loop through mounts, say) are not walked further.
int CreateTreeFromFolder(const host::PDDoc& doc, const QString& folder, const host::PDBookmark& parent,
                         const FolderTreeOptions& options = {});

// Moves every child of `source` under `target`, in order with its subtree,
// then unlinks and destroys `source`.
void addSourceBmkChildren(const host::PDBookmark& target, const host::PDBookmark& source);
