/*
 * Orders file paths by a text taken from each file: its name, its full path, or its Title or
 * Subject document info entry, which means opening the file. Sort reads every text first, then
 * stable-sorts an array of indices with Compare and builds the path list from them.
 */
#include "TOC/Engine/CMasterTocComparator.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"

namespace {

// Empty when the file does not open.
CString InfoOf(const QString& path, const char* key)
{
    CPDFDoc doc;
    if (!doc.OpenDoc(path.toUtf8().constData(), 0))
        return CString("");
    return doc.GetInfo(key);
}

} // namespace

CString CMasterTocComparator::SortText(const QString& path) const
{
    switch (mSortBy) {
    case kFilename:
        return CString(QFileInfo(path).fileName().toUtf8().constData());
    case kFilePath:
        return CString(path.toUtf8().constData());
    case kTitle:
        return InfoOf(path, "Title");
    case kSubject:
        return InfoOf(path, "Subject");
    default:
        return CString("");
    }
}

int CMasterTocComparator::Compare(const CString& first, const CString& second) const
{
    // Descending swaps the operands, which reverses the sign of the case-insensitive comparison.
    return mOrder == kAscending ? first.CompareNoCase(second) : second.CompareNoCase(first);
}

QStringList CMasterTocComparator::Sort(const QStringList& paths) const
{
    std::vector<CString> texts;
    texts.reserve(paths.size());
    for (const QString& path : paths)
        texts.push_back(SortText(path));
    // Sorting indices keeps each path with its own text; equal texts keep their input order
    // because the sort is stable.
    std::vector<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return Compare(texts[a], texts[b]) < 0; });
    QStringList sorted;
    sorted.reserve(paths.size());
    for (qsizetype index : order)
        sorted.append(paths[index]);
    return sorted;
}
