// The order of the files of a several-files contents: by file name, path,
// document title or subject, without regard to letter case, ascending or
// descending.
//
// The sort is stable: files whose texts compare equal keep the order they
// had in the list, in either direction. Each file's text is read once per
// sort, so a sort by title opens every file once.
#pragma once

#include <QString>
#include <QStringList>

#include "Platform/CString.h"

class CMasterTocComparator {
public:
    // The sort keys, as the sort options list them.
    enum ESortBy : int { kFilename = 0, kFilePath = 1, kTitle = 2, kSubject = 3 };
    // The orders; any other value sorts descending.
    enum EOrder : int { kAscending = 0, kDescending = 1 };

    CMasterTocComparator(int sortBy, int order) : mSortBy(sortBy), mOrder(order) {}

    // The text the file at `path` sorts by: its name, its path, or its
    // title or subject (empty for a file that does not open as a PDF and
    // for a sort key outside the list, which makes every file equal).
    CString SortText(const QString& path) const;
    // Negative, 0 or positive as the first text sorts before, with or after
    // the second under the order.
    int Compare(const CString& first, const CString& second) const;
    // The paths in sorted order.
    QStringList Sort(const QStringList& paths) const;

private:
    int mSortBy = kFilename;
    int mOrder = kAscending;
};
