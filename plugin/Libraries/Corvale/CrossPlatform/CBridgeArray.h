// The ordered list type of the whole system: pointer-sized items (untyped
// pointers, or integers stored in a pointer slot). The array never owns what
// its items point to. With a comparator (owned) it can sort itself, keep
// itself sorted while items are inserted, and find items by binary search,
// by item or by key.
//
// Operations that store, place or remove one given item take a pointer to
// the item; FetchItemAt copies an item out through a pointer to a slot;
// FetchIndexOf and BinarySearch take the item itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Libraries/Corvale/CrossPlatform/CBridgeArrayComparator.h"

class CBridgeArray {
public:
    // To FetchItemAt and RemoveItemAt the last item, to InsertItemAt the
    // place after it; FetchInsertIndexOf answers it when it computes no place.
    static constexpr int32_t kIndexLast = 0x7FFFFFFE;
    // The size of one item, passed to every comparison.
    static constexpr unsigned long kItemSize = sizeof(void*);

    CBridgeArray();
    // The count is accepted and reserves nothing.
    explicit CBridgeArray(unsigned long count);
    // Other's items in the same order; unsorted, no keep-sorted insertion,
    // no comparator.
    CBridgeArray(const CBridgeArray& other);
    virtual ~CBridgeArray();

    virtual void Reserve(unsigned long count);
    // The items, flags and comparator of other replace this array's.
    virtual CBridgeArray& operator=(const CBridgeArray& other);
    // Appends other's items and takes its flags and (a clone of) its
    // comparator; a source without one leaves this array's comparator.
    virtual void Copy(const CBridgeArray& source);
    // Takes ownership; the comparator held before is deleted.
    virtual void SetComparator(CBridgeArrayComparator* comparator);
    virtual CBridgeArrayComparator* GetComparator() const;
    virtual unsigned long GetCount() const;

    // Binary search while sorted, otherwise the first identical item.
    virtual int32_t FetchIndexOf(void* item) const;
    virtual bool FetchItemAt(int32_t index, void* out) const;
    virtual bool FetchItemByKey(const void* key, void* out) const;
    virtual int32_t FetchIndexOfKey(const void* key) const;
    // Appends; never sorts and leaves the sorted flag alone.
    virtual int32_t AddItem(const void* item);
    // With keep-sorted insertion on an array sorted, the item goes to its
    // sorted place whatever index is asked; otherwise the array becomes
    // unsorted. Answers where the item now stands.
    virtual int32_t InsertItemAt(uint32_t index, const void* item);
    virtual void RemoveItemAt(int32_t index);
    virtual void Remove(const void* item);
    // Removes the items; comparator and flags stay.
    virtual void Clear();
    // Turns keep-sorted insertion on, whatever keep says.
    virtual void SetKeepSorted(bool keep);
    virtual void Sort(bool force);
    virtual int32_t BinarySearch(void* item) const;
    virtual int32_t BinarySearchByKey(const void* key) const;
    virtual int32_t FetchInsertIndexOf(const void* item);

private:
    std::vector<void*> mItems;
    CBridgeArrayComparator* mComparator;
    bool mSorted;
    bool mKeepSorted;
};
