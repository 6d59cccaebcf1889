// CStack: last in, first out; an empty stack answers false and leaves the
// output alone.
#include <gtest/gtest.h>

#include "Libraries/Corvale/CrossPlatform/CStack.h"

namespace {

// Push takes the address of a pointer variable, and the stack keeps the pointer value itself.
// Three pushes then come back last first, and a fourth pop on the empty stack answers false
// without overwriting out.
TEST(CStackTest, PopsInReverseOrderOfPushes)
{
    CStack stack(10);
    int records[3] = {};
    for (int& record : records) {
        void* item = &record;
        stack.Push(&item);
    }
    for (int i = 2; i >= 0; --i) {
        void* out = nullptr;
        ASSERT_TRUE(stack.Pop(&out));
        EXPECT_EQ(out, &records[i]);
    }
    void* out = &records[0];
    EXPECT_FALSE(stack.Pop(&out));
    EXPECT_EQ(out, &records[0]);
}

TEST(CStackTest, ClearingEmptiesWithoutTouchingTheItems)
{
    // A constructor argument of zero still allows five pushes. Clearing an already empty stack is
    // allowed, and ClearStack resets the count without writing through the stored pointers.
    CStack stack(0);
    stack.ClearStack();
    EXPECT_EQ(stack.GetCount(), 0u);
    int record = 42;
    for (int i = 0; i < 5; ++i) {
        void* item = &record;
        stack.Push(&item);
    }
    stack.ClearStack();
    EXPECT_EQ(stack.GetCount(), 0u);
    EXPECT_EQ(record, 42);
}

} // namespace
