/*
 * Keeps pointer-sized items as void* values, each passed in by the address of its value and copied
 * out in kItemSize bytes. An optional comparator is owned by the array: it is deleted when
 * replaced or when the array is destroyed. The mSorted flag lets lookups use binary search through
 * that comparator. When mKeepSorted is also set, InsertItemAt ignores the caller's index and
 * places each item by comparison.
 */
#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Libraries/Corvale/Acrobat/AssertionReport.h"

namespace {

// The item is the address of a pointer-sized value, read with memcpy so its alignment does not
// matter.
void* ReadItem(const void* item)
{
    void* value;
    std::memcpy(&value, item, sizeof value);
    return value;
}

// found stays -1 on a miss; lastMiddle and lastComparison tell where the search stopped, for
// insertion.
struct SearchResult {
    int32_t found = -1;
    int32_t lastMiddle = 0;
    int lastComparison = 0;
};

// The binary search over sorted items; compare(stored) answers how the stored
// item sorts against what is sought.
template <typename Compare>
SearchResult SearchSorted(const std::vector<void*>& items, Compare compare)
{
    SearchResult result;
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(items.size()) - 1;
    while (low <= high) {
        // Taking low plus half the distance avoids the overflow that low + high could reach.
        const int32_t middle = low + (high - low) / 2;
        result.lastMiddle = middle;
        result.lastComparison = compare(items[static_cast<size_t>(middle)]);
        if (result.lastComparison == 0) {
            result.found = middle;
            break;
        }
        // A stored item that sorts after the sought one sends the search into the lower half.
        if (result.lastComparison > 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return result;
}

} // namespace

CBridgeArray::CBridgeArray()
    : mComparator(nullptr), mSorted(false), mKeepSorted(false)
{
}

// The count is not used; Reserve sets capacity.
CBridgeArray::CBridgeArray(unsigned long)
    : CBridgeArray()
{
}

// Only the items are copied; the copy has no comparator and starts unsorted.
CBridgeArray::CBridgeArray(const CBridgeArray& other)
    : mItems(other.mItems), mComparator(nullptr), mSorted(false), mKeepSorted(false)
{
}

CBridgeArray::~CBridgeArray()
{
    delete mComparator;
}

void CBridgeArray::Reserve(unsigned long count) { mItems.reserve(count); }

// Copy appends, so the array is cleared first.
CBridgeArray& CBridgeArray::operator=(const CBridgeArray& other)
{
    if (this != &other) {
        Clear();
        Copy(other);
    }
    return *this;
}

// Appends the source's items after any held already, then takes its sort flags and a clone of its
// comparator.
void CBridgeArray::Copy(const CBridgeArray& source)
{
    if (this == &source)
        return;
    for (void* item : source.mItems)
        AddItem(&item);
    mSorted = source.mSorted;
    mKeepSorted = source.mKeepSorted;
    if (source.mComparator)
        SetComparator(source.mComparator->Clone());
}

// The same-pointer check keeps the comparator being installed from being deleted.
void CBridgeArray::SetComparator(CBridgeArrayComparator* comparator)
{
    if (comparator == mComparator)
        return;
    delete mComparator;
    mComparator = comparator;
}

CBridgeArrayComparator* CBridgeArray::GetComparator() const { return mComparator; }

unsigned long CBridgeArray::GetCount() const { return mItems.size(); }

// When sorted, the match is any item the comparator finds equal; otherwise it must be the same
// pointer.
int32_t CBridgeArray::FetchIndexOf(void* item) const
{
    if (mSorted)
        return BinarySearch(item);
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i] == item)
            return static_cast<int32_t>(i);
    return -1;
}

// kIndexLast means the last item, and on an empty array that index is -1, so the answer is false.
bool CBridgeArray::FetchItemAt(int32_t index, void* out) const
{
    if (index == kIndexLast)
        index = static_cast<int32_t>(mItems.size()) - 1;
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        return false;
    std::memcpy(out, &mItems[static_cast<size_t>(index)], kItemSize);
    return true;
}

bool CBridgeArray::FetchItemByKey(const void* key, void* out) const
{
    const int32_t index = FetchIndexOfKey(key);
    return index != -1 && FetchItemAt(index, out);
}

// A comparator is required, both for the binary search and for the IsEqualToKey scan.
int32_t CBridgeArray::FetchIndexOfKey(const void* key) const
{
    ORV_ASSERT(mComparator);
    if (mSorted)
        return BinarySearchByKey(key);
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mComparator->IsEqualToKey(&mItems[i], kItemSize, key))
            return static_cast<int32_t>(i);
    return -1;
}

// Appends at the end and leaves the sorted flag as it was.
int32_t CBridgeArray::AddItem(const void* item)
{
    mItems.push_back(ReadItem(item));
    return static_cast<int32_t>(mItems.size()) - 1;
}

// With keep-sorted on a sorted array, the comparator chooses the place; inserting at a caller's
// index marks the array unsorted.
int32_t CBridgeArray::InsertItemAt(uint32_t index, const void* item)
{
    int64_t place = index;
    if (mKeepSorted && mSorted)
        place = FetchInsertIndexOf(item);
    else
        mSorted = false;
    if (place == kIndexLast)
        place = static_cast<int64_t>(mItems.size());
    // A place outside the array is a caller's error and inserts nothing.
    if (place > static_cast<int64_t>(mItems.size()))
        return -1;
    mItems.insert(mItems.begin() + place, ReadItem(item));
    return static_cast<int32_t>(place);
}

void CBridgeArray::RemoveItemAt(int32_t index)
{
    if (index == kIndexLast)
        index = static_cast<int32_t>(mItems.size()) - 1;
    // An index outside the array is a caller's error and removes nothing.
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        return;
    mItems.erase(mItems.begin() + index);
}

// Reads the pointer value at item and removes the first index FetchIndexOf answers for it.
void CBridgeArray::Remove(const void* item)
{
    const int32_t index = FetchIndexOf(ReadItem(item));
    if (index != -1)
        RemoveItemAt(index);
}

// The comparator and the sort flags are kept.
void CBridgeArray::Clear() { mItems.clear(); }

void CBridgeArray::SetKeepSorted(bool) { mKeepSorted = true; }

// force clears the flag, so a sort runs even on an array already marked sorted.
void CBridgeArray::Sort(bool force)
{
    ORV_ASSERT(mComparator);
    if (force)
        mSorted = false;
    if (mSorted)
        return;
    // The flag is set before reinsertion so that InsertItemAt takes the sorted path and ignores
    // index 0.
    mSorted = true;
    if (!mKeepSorted) {
        // Re-inserting at index 0 would only reverse the items: without
        // keep-sorted insertion the items are sorted in one pass instead.
        std::stable_sort(mItems.begin(), mItems.end(), [this](void* a, void* b) {
            return mComparator->Compare(&a, &b, kItemSize, kItemSize) < 0;
        });
        return;
    }
    // The copy takes only the items, which are then inserted one by one into their sorted places.
    CBridgeArray unsortedItems(*this);
    Clear();
    for (void* item : unsortedItems.mItems)
        InsertItemAt(0, &item);
    unsortedItems.Clear();
}

// Answers the index of an item the comparator finds equal, or -1.
int32_t CBridgeArray::BinarySearch(void* item) const
{
    ORV_ASSERT(mComparator != NULL);
    return SearchSorted(mItems, [&](void* stored) { return mComparator->Compare(&stored, &item, kItemSize, kItemSize); })
        .found;
}

int32_t CBridgeArray::BinarySearchByKey(const void* key) const
{
    ORV_ASSERT(mComparator != NULL);
    return SearchSorted(mItems, [&](void* stored) { return mComparator->CompareToKey(&stored, kItemSize, key); }).found;
}

// An unsorted array or a null item answers kIndexLast, which means the end.
int32_t CBridgeArray::FetchInsertIndexOf(const void* item)
{
    ORV_ASSERT(mComparator != NULL);
    if (!mSorted || !item)
        return kIndexLast;
    void* newItem = ReadItem(item);
    // With items 10, 20, 30 and 25 sought, the search stops at index 2 on 30, which sorts after
    // 25, giving 2; with 35 it stops at index 2 on 30, which sorts before it, giving 3.
    const SearchResult result =
        SearchSorted(mItems, [&](void* stored) { return mComparator->Compare(&stored, &newItem, kItemSize, kItemSize); });
    // An equal item was met: the new one goes before it. Otherwise the
    // search ended beside the place, after the item last met when that one
    // sorts before the new item.
    return result.lastComparison < 0 ? result.lastMiddle + 1 : result.lastMiddle;
}
