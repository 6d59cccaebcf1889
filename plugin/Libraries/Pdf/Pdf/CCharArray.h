// The lines of a text block: pointers to separately allocated,
// zero-terminated 8-bit strings. The array never frees its lines; whoever
// fills it frees them with FreeLine before it clears the array.
#pragma once

#include <cstdint>
#include <string_view>

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"

class CCharArray : public CBridgeArray {
public:
    CCharArray() = default;
    ~CCharArray() override = default;

    // Line i; null when there is none.
    char* operator[](int i) const;
    void RemoveAll() { Clear(); }
    // Removes up to `count` lines at `index`, stopping when none is left
    // there.
    void RemoveAt(int index, int count);

    // A line holding a copy of `text`, for this array.
    static char* NewLine(std::string_view text);
    static void FreeLine(char* line);
    // Frees every line and empties the array.
    void FreeAll();
};
