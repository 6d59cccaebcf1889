#include "CFieldDoubleList.h"

const QString* CFieldDoubleList::value(int row, int column) const
{
    if (row < 0 || row >= GetNumRows() || column < 0 || column >= mRows.at(row).size())
        return nullptr;
    return &mRows.at(row).at(column).getString();
}
