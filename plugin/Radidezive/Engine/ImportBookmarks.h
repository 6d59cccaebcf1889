// Filling a bookmark tree (the outline of a scratch document) from elsewhere:
// the outline of another document, or a bookmark list file with one
// bookmark a line (level, title, fit, page, zoom). Destinations keep page
// numbers, so a tree can be applied to any document with those pages.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "Radidezive/Engine/BookmarkList.h"
#include "host/outlines.h"
#include "host/pd.h"

// File types of the import choosers: a PDF, a tab-separated list, a
// comma-separated list, or anything else.
enum BookmarkFileType { kFileTypeOther = 0, kFileTypePDF = 1, kFileTypeTabList = 3, kFileTypeCommaList = 4 };
// By the file name's suffix, in any letter case.
int GetFileType(const QString& path);

class CImportBookmark {
public:
    // `pages` blank pages are made in the scratch document if it has fewer;
    // -1 takes the page count of the document in front.
    explicit CImportBookmark(host::PDDoc targetDoc, int pages = -1);
    virtual ~CImportBookmark() = default;

    // Appends a copy of the whole outline of `sourceDoc`.
    bool LoadBookmarksFromPDF(const host::PDDoc& sourceDoc);
    static bool CopyBookmarkTree(const host::PDBookmark& source, const host::PDDoc& sourceDoc,
                                 const host::PDBookmark& parent, const host::PDDoc& targetDoc, bool collapseParents);
    // Appends one bookmark per row; false, adding nothing, for a file of
    // another type or one that cannot be read (`error` says why). The lines
    // skipped or mended are named in `messages`.
    bool LoadBookmarksFromCSV(const QString& path, QString* error = nullptr, QStringList* messages = nullptr);
    bool AddCSVBookmark(long& level, long& previousLevel, host::PDBookmark& current, const std::string& title,
                        long fitIndex, long pageIndex, long zoomPercent);

    host::PDDoc mTargetDoc;
    bool mCollapseParents = true;
};
