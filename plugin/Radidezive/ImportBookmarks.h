// Filling a bookmark tree (the outline of a scratch document) from elsewhere:
// the outline of another document, or a bookmark list file with one
// bookmark a line (level, title, fit, page, zoom). Destinations keep page
// numbers, so a tree can be applied to any document with those pages.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "host/outlines.h"
#include "host/pd.h"

// File types of the import choosers: a PDF, a tab-separated list, a
// comma-separated list, or anything else.
enum BookmarkFileType { kFileTypeOther = 0, kFileTypePDF = 1, kFileTypeTabList = 3, kFileTypeCommaList = 4 };
// By the file name's suffix, in any letter case.
int GetFileType(const QString& path);

// One row of a bookmark list, ready to add.
struct BookmarkListRow {
    int line = 0;
    long level = 0;
    std::string title;
    // Into FitTypeName: the code in the file plus one, 0 when the zoom of a
    // code-0 row is missing or outside 1..4800.
    long fitIndex = 0;
    // 0-based.
    long pageIndex = 0;
    long zoomPercent = -1;
};

struct BookmarkListReading {
    std::vector<BookmarkListRow> rows;
    // Set for a list that must not be applied: the line and what is wrong.
    QString error;
};

// Reads the whole list before anything is made of it. Reading stops at the
// first empty line; a line of blanks is skipped. A line with fewer than two
// fields, or whose level goes more than one deeper than the row before it,
// is refused with its line number.
BookmarkListReading ReadBookmarkList(const QString& path);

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
    // another type or a list ReadBookmarkList refuses (`error` says why).
    bool LoadBookmarksFromCSV(const QString& path, QString* error = nullptr);
    bool AddCSVBookmark(long& level, long& previousLevel, host::PDBookmark& current, const std::string& title,
                        long fitIndex, long pageIndex, long zoomPercent);

    host::PDDoc mTargetDoc;
    bool mCollapseParents = true;
};
