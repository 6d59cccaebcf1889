/*
 * Stores rows sparsely by row number, keeps each held row's data-file line beside it, and answers
 * lookups that tolerate rows or columns it does not hold.
 */
#include "CFieldDoubleList.h"

#include <QStringList>

void CFieldDoubleList::put(int row, QList<CFieldItem> values, int line)
{
    mRows[row] = std::move(values);
    mLines[row] = line;
    // A row put out of order never lowers the count: putting row 5 and then row 2 leaves 6.
    if (row >= mNumRows)
        mNumRows = row + 1;
}

const QString* CFieldDoubleList::value(int row, int column) const
{
    const auto found = mRows.find(row);
    if (found == mRows.end() || column < 0 || column >= found->second.size())
        return nullptr;
    return &found->second.at(column).getString();
}

QStringList CFieldDoubleList::columnNames() const
{
    QStringList names;
    if (holds(0))
        for (const CFieldItem& item : getRow(0))
            names.append(item.getString());
    return names;
}

int CFieldDoubleList::lineOf(int row) const
{
    const auto found = mLines.find(row);
    return found == mLines.end() ? 0 : found->second;
}
