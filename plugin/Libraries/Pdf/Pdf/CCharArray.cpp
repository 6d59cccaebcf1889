/*
 * Lines enter and leave as raw pointers. NewLine allocates with new[] and FreeLine releases with
 * delete[]; FreeAll frees each line before clearing, while RemoveAt and RemoveAll only drop
 * pointers.
 */
#include "Libraries/Pdf/Pdf/CCharArray.h"

#include <cstring>

char* CCharArray::operator[](int i) const
{
    char* line = nullptr;
    return FetchItemAt(i, &line) ? line : nullptr;
}

void CCharArray::RemoveAt(int index, int count)
{
    // Example: with three lines, RemoveAt(1, 5) removes two.
    for (int removed = 0; removed < count && index >= 0 && index < static_cast<int>(GetCount()); ++removed)
        RemoveItemAt(index);
}

char* CCharArray::NewLine(std::string_view text)
{
    char* line = new char[text.size() + 1];
    std::memcpy(line, text.data(), text.size());
    line[text.size()] = '\0';
    return line;
}

void CCharArray::FreeLine(char* line) { delete[] line; }

void CCharArray::FreeAll()
{
    for (int i = 0; i < static_cast<int>(GetCount()); ++i)
        FreeLine((*this)[i]);
    RemoveAll();
}
