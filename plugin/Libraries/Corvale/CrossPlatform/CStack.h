// A last-in, first-out stack of pointer-sized items; the top is the array's
// last item. What the items point to is never deleted here.
#pragma once

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"

class CStack : public CBridgeArray {
public:
    // The count reserves nothing.
    explicit CStack(unsigned long count = 0) : CBridgeArray(count) {}

    virtual void ClearStack();
    virtual void Push(const void* item);
    // Copies the top item into out and removes it; false, out untouched,
    // when the stack is empty.
    virtual bool Pop(void* out);
};
