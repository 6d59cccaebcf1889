// The order of a CBridgeArray's items and, optionally, how an item compares
// with a search key. a, b and item point to copies of pointer-sized items.
// A comparison is negative when the array's item (a, or item) sorts before
// the other item or the key, positive when after, 0 when equal. The base
// comparator treats every pair as equal.
#pragma once

class CBridgeArrayComparator {
public:
    virtual ~CBridgeArrayComparator() = default;
    virtual int Compare(const void* a, const void* b, unsigned long sizeA, unsigned long sizeB) const;
    virtual bool IsEqualTo(const void* a, const void* b, unsigned long sizeA, unsigned long sizeB) const;
    virtual int CompareToKey(const void* item, unsigned long itemSize, const void* key) const;
    virtual bool IsEqualToKey(const void* item, unsigned long itemSize, const void* key) const;
    // A new comparator owned by the caller. The base makes a base
    // comparator, so a derived one that must survive the copying of its
    // array overrides this.
    virtual CBridgeArrayComparator* Clone();
};
