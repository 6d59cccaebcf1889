/*
 * Owns one CString per source page index and deletes them all with the array. Extend(2) on an
 * empty array appends three empty texts.
 */
#include "Libraries/Pdf/Pdf/CContentArray.h"

CContentArray::~CContentArray()
{
    for (int index = 0; index < static_cast<int>(GetCount()); ++index)
        delete (*this)[index];
}

CString* CContentArray::operator[](int index) const
{
    CString* text = nullptr;
    return FetchItemAt(index, &text) ? text : nullptr;
}

void CContentArray::Extend(int index)
{
    while (static_cast<int>(GetCount()) <= index) {
        CString* text = new CString;
        AddItem(&text);
    }
}
