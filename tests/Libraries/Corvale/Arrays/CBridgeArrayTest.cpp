// CBridgeArray: pointer-sized items, comparator-driven sorted insertion and
// binary search, the special last index, copying, and the assertion on a
// missing comparator.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"
#include "host/core.h"

namespace {

// Items live in pointer-sized slots: Item casts an integer into a void*, and Value reads it back
// through the address of a slot, which is what the comparator receives.
void* Item(intptr_t value) { return reinterpret_cast<void*>(value); }
intptr_t Value(const void* slot) { return *static_cast<const intptr_t*>(slot); }

// Orders integers stored in the item slots; the key is a pointer to an int.
class IntegerOrder : public CBridgeArrayComparator {
public:
    // Compares with < and > rather than subtracting, so intptr_t values far apart cannot overflow
    // the int result.
    int Compare(const void* a, const void* b, unsigned long, unsigned long) const override
    {
        return Value(a) < Value(b) ? -1 : Value(a) > Value(b) ? 1 : 0;
    }
    int CompareToKey(const void* item, unsigned long, const void* key) const override
    {
        // The key is an int widened to intptr_t, so a key of 5 matches the slot holding 5.
        const intptr_t wanted = *static_cast<const int*>(key);
        return Value(item) < wanted ? -1 : Value(item) > wanted ? 1 : 0;
    }
    CBridgeArrayComparator* Clone() override { return new IntegerOrder; }
};

// Items are pointers to records; only the key takes part in the order.
struct Record {
    int key;
    const char* tag;
};
class RecordOrder : public CBridgeArrayComparator {
public:
    int Compare(const void* a, const void* b, unsigned long, unsigned long) const override
    {
        // Each slot holds a Record pointer, so it is dereferenced twice; only key is compared and
        // tag is ignored, which makes secondTwo equal to two.
        return (*static_cast<Record* const*>(a))->key - (*static_cast<Record* const*>(b))->key;
    }
};

class CountedComparator : public CBridgeArrayComparator {
public:
    // The counter is the caller's and must outlive the comparator; each destruction adds one, so
    // OwnsItsComparator counts how many the array deleted.
    explicit CountedComparator(int& destroyed) : mDestroyed(destroyed) {}
    ~CountedComparator() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

// Each fetch is also expected to succeed, so a count that disagrees with what FetchItemAt returns
// fails the test.
std::vector<intptr_t> Items(const CBridgeArray& array)
{
    std::vector<intptr_t> values;
    for (int32_t i = 0; i < static_cast<int32_t>(array.GetCount()); ++i) {
        void* item = nullptr;
        EXPECT_TRUE(array.FetchItemAt(i, &item));
        values.push_back(reinterpret_cast<intptr_t>(item));
    }
    return values;
}

// Items are added with keep-sorted on, then Sort(true) forces a full sort, so {5, 1, 3} comes out
// as 1, 3, 5.
CBridgeArray SortedArray(std::initializer_list<intptr_t> values)
{
    CBridgeArray array;
    array.SetComparator(new IntegerOrder);
    array.SetKeepSorted(true);
    for (intptr_t value : values) {
        void* item = Item(value);
        array.AddItem(&item);
    }
    array.Sort(true);
    return array;
}

TEST(CBridgeArrayTest, ItemsArePointerSized)
{
    CBridgeArray array;
    int object = 0;
    // A real address, a value wider than 32 bits and null must each come back unchanged, so the
    // slot cannot be narrower than a pointer.
    void* items[] = {&object, Item(static_cast<intptr_t>(0x123456789ABCLL)), nullptr};
    for (void* item : items)
        array.AddItem(&item);
    for (int32_t i = 0; i < 3; ++i) {
        void* out = Item(-1);
        ASSERT_TRUE(array.FetchItemAt(i, &out));
        EXPECT_EQ(out, items[i]);
    }
    // FetchIndexOf takes the item value itself, not the address of a slot.
    EXPECT_EQ(array.FetchIndexOf(&object), 0);
}

TEST(CBridgeArrayTest, AnEmptyArrayAnswersNothing)
{
    CBridgeArray array;
    array.SetComparator(new IntegerOrder);
    void* out = Item(77);
    EXPECT_FALSE(array.FetchItemAt(CBridgeArray::kIndexLast, &out));
    EXPECT_FALSE(array.FetchItemAt(0, &out));
    // Failed fetches leave out untouched, so it still holds 77.
    EXPECT_EQ(out, Item(77));
    const int key = 3;
    EXPECT_EQ(array.BinarySearch(Item(3)), -1);
    EXPECT_EQ(array.BinarySearchByKey(&key), -1);
    EXPECT_FALSE(array.FetchItemByKey(&key, &out));
    array.Sort(false);
    EXPECT_EQ(array.GetCount(), 0u);
    void* item = Item(5);
    // On an empty array the insertion point is 0.
    EXPECT_EQ(array.FetchInsertIndexOf(&item), 0);
}

TEST(CBridgeArrayTest, KeepSortedInsertionPlacesItemsInOrder)
{
    CBridgeArray array = SortedArray({5, 1, 3});
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{1, 3, 5}));
    EXPECT_EQ(array.BinarySearch(Item(3)), 1);
    EXPECT_EQ(array.BinarySearch(Item(4)), -1);
    EXPECT_EQ(array.FetchIndexOf(Item(5)), 2);
    const int key = 5;
    void* found = nullptr;
    EXPECT_TRUE(array.FetchItemByKey(&key, &found));
    EXPECT_EQ(found, Item(5));

    // The index asked for does not matter while the array is sorted.
    void* last = Item(9);
    // With keep-sorted on, the index argument is ignored and the return value is where the item
    // landed: 9 goes to 3 after 1, 3, 5; then 4 to 2; then 0 to 0.
    EXPECT_EQ(array.InsertItemAt(0, &last), 3);
    void* middle = Item(4);
    EXPECT_EQ(array.InsertItemAt(CBridgeArray::kIndexLast, &middle), 2);
    void* first = Item(0);
    EXPECT_EQ(array.InsertItemAt(4, &first), 0);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{0, 1, 3, 4, 5, 9}));
}

TEST(CBridgeArrayTest, AnEqualItemGoesBeforeTheOneTheSearchMet)
{
    Record one{1, "one"}, two{2, "two"}, three{3, "three"}, secondTwo{2, "second two"};
    CBridgeArray array;
    array.SetComparator(new RecordOrder);
    array.SetKeepSorted(true);
    for (Record* record : {&one, &two, &three}) {
        void* item = record;
        array.AddItem(&item);
    }
    array.Sort(true);
    void* item = &secondTwo;
    // secondTwo compares equal to two and lands at 1, ahead of it, so equal items do not keep
    // their insertion order.
    EXPECT_EQ(array.InsertItemAt(CBridgeArray::kIndexLast, &item), 1);
    Record* at1 = nullptr;
    Record* at2 = nullptr;
    array.FetchItemAt(1, &at1);
    array.FetchItemAt(2, &at2);
    EXPECT_EQ(at1, &secondTwo);
    EXPECT_EQ(at2, &two);
}

TEST(CBridgeArrayTest, InsertionWithoutKeepSortedUnsortsTheArray)
{
    CBridgeArray array;
    array.SetComparator(new IntegerOrder);
    for (intptr_t value : {5, 1, 3}) {
        void* item = Item(value);
        array.AddItem(&item);
    }
    array.Sort(true);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{1, 3, 5}));

    void* item = Item(9);
    // Without keep-sorted the index is honoured, so 9 goes first and the order is broken.
    EXPECT_EQ(array.InsertItemAt(0, &item), 0);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{9, 1, 3, 5}));
    // Unsorted now: found by a linear scan, which a binary search would miss.
    EXPECT_EQ(array.FetchIndexOf(Item(9)), 0);
    const int key = 9;
    EXPECT_EQ(array.FetchIndexOfKey(&key), 0);

    void* appended = Item(2);
    // kIndexLast appends: after four items the new one sits at index 4.
    EXPECT_EQ(array.InsertItemAt(CBridgeArray::kIndexLast, &appended), 4);
}

TEST(CBridgeArrayTest, SortWithoutForceTrustsTheSortedFlag)
{
    CBridgeArray array = SortedArray({2, 1});
    void* item = Item(0);
    array.AddItem(&item);
    // Sort(false) leaves 1, 2, 0 as they are; only the forced sort reorders them to 0, 1, 2.
    array.Sort(false);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{1, 2, 0}));
    array.Sort(true);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{0, 1, 2}));
}

TEST(CBridgeArrayTest, RemovalByIndexAndByItem)
{
    CBridgeArray array;
    for (intptr_t value : {10, 20, 30, 40}) {
        void* item = Item(value);
        array.AddItem(&item);
    }
    // kIndexLast removes 40, index 0 removes 10, and removing the absent 99 leaves 20, 30
    // unchanged.
    array.RemoveItemAt(CBridgeArray::kIndexLast);
    array.RemoveItemAt(0);
    void* absent = Item(99);
    array.Remove(&absent);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{20, 30}));
    void* present = Item(30);
    array.Remove(&present);
    EXPECT_EQ(Items(array), (std::vector<intptr_t>{20}));
    void* last = nullptr;
    EXPECT_TRUE(array.FetchItemAt(CBridgeArray::kIndexLast, &last));
    EXPECT_EQ(last, Item(20));
}

TEST(CBridgeArrayTest, CopyingAppendsAndTakesTheSourceOrder)
{
    CBridgeArray source = SortedArray({3, 1, 2});
    CBridgeArray target;
    void* old = Item(100);
    target.AddItem(&old);
    // Copy appends after the existing 100, in the source's order, and gives the target a
    // comparator distinct from the source's.
    target.Copy(source);
    EXPECT_EQ(Items(target), (std::vector<intptr_t>{100, 1, 2, 3}));
    ASSERT_NE(target.GetComparator(), nullptr);
    EXPECT_NE(target.GetComparator(), source.GetComparator());

    // Copying an array onto itself adds nothing: it still holds four items.
    target.Copy(target);
    EXPECT_EQ(target.GetCount(), 4u);

    // The copy constructor keeps the items only.
    const CBridgeArray plain(source);
    EXPECT_EQ(Items(plain), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(plain.GetComparator(), nullptr);

    CBridgeArray assigned;
    assigned = source;
    EXPECT_EQ(Items(assigned), (std::vector<intptr_t>{1, 2, 3}));
    // Assignment keeps the source's order, so a binary search finds 2 at index 1.
    EXPECT_EQ(assigned.BinarySearch(Item(2)), 1);
}

TEST(CBridgeArrayTest, OwnsItsComparator)
{
    int destroyed = 0;
    {
        CBridgeArray array;
        auto* first = new CountedComparator(destroyed);
        array.SetComparator(first);
        // Setting the comparator it already holds must not delete it, so destroyed stays 0.
        array.SetComparator(first);
        EXPECT_EQ(destroyed, 0);
        // Replacing the comparator deletes the previous one, bringing destroyed to 1.
        array.SetComparator(new CountedComparator(destroyed));
        EXPECT_EQ(destroyed, 1);
        // Clear drops the items but keeps the comparator; the array's destructor deletes it at the
        // end of the scope, making two.
        array.Clear();
        EXPECT_NE(array.GetComparator(), nullptr);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(CBridgeArrayTest, AMissingComparatorIsReportedAsAnAssertion)
{
    CBridgeArray array;
    void* item = Item(1);
    array.AddItem(&item);
    const int key = 1;
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* expression;
    } cases[] = {
        {"Sort", [&] { array.Sort(true); }, "'mComparator'"},
        {"FetchIndexOfKey", [&] { array.FetchIndexOfKey(&key); }, "'mComparator'"},
        {"BinarySearchByKey", [&] { array.BinarySearchByKey(&key); }, "'mComparator != NULL'"},
        {"FetchInsertIndexOf", [&] { array.FetchInsertIndexOf(&item); }, "'mComparator != NULL'"},
    };
    // Each call must throw PluginError with code 1, whose text starts with the failed assertion's
    // expression and names CBridgeArray.cpp; a call that returns normally is reported as a
    // failure.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << " ran without a comparator";
        } catch (const host::PluginError& error) {
            EXPECT_EQ(error.code(), 1) << c.name;
            const std::string text = error.what();
            EXPECT_EQ(text.find(std::string("Assertion ") + c.expression + " failed in module: "), 0u) << text;
            EXPECT_NE(text.find("CBridgeArray.cpp at line: "), std::string::npos) << text;
        }
    }
}

} // namespace
