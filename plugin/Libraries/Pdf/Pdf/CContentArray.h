// The decoded content texts of the source pages a placed-page writer has
// prepared, indexed by source page number. The texts carry their length,
// so content holding zero bytes (inline image data) is kept whole. The
// array owns its texts.
#pragma once

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"
#include "Platform/CString.h"

class CContentArray : public CBridgeArray {
public:
    CContentArray() = default;
    ~CContentArray() override;
    CContentArray(const CContentArray&) = delete;
    CContentArray& operator=(const CContentArray&) = delete;

    // The text at the index; null when there is none.
    CString* operator[](int index) const;
    // Appends empty texts until the index has one.
    void Extend(int index);
};
