// A wrapper of a Cos array: element reads and stores, copies and the dump.
// The error codes are those listed in CCosObj.h.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Libraries/Corvale/Cos/CCosObj.h"

class CCosArray : public CCosObj {
public:
    // obj is taken as it is; its type is not checked.
    CCosArray(const host::CosDoc& doc, const host::CosObj& obj);
    // A new array (CreateNewArray).
    CCosArray(const host::CosDoc& doc, bool indirect, int32_t capacity);
    ~CCosArray() override;

    // A new array in the wrapper's document; -108 when the host fails.
    void CreateNewArray(bool indirect, int32_t capacity);

    int32_t GetLength() const;
    // The element at index; 8000 when the host fails.
    host::CosObj GetCosObjByIndex(int32_t index) const;

    // Stores obj at index (past the end the host pads with nulls). A host
    // failure is shown in the viewer's alert with the host's message and
    // then thrown as the host's code cut to 16 bits.
    void Put(int32_t index, const host::CosObj& obj);
    // A new direct fixed-point number, or integer, stored at index.
    void Put(int32_t index, double value);
    void Put(int32_t index, int32_t value);

    // A new array in the wrapper's document holding a copy of each element
    // (see CCosObj::CopyCosObj for byReference); -108 when it cannot be
    // made. The source is left as it was.
    host::CosObj GetCopyCosObj(bool indirect, bool byReference);
    // "[", the dump of each element, "]".
    void DumpCosObj(std::FILE* file);
};
