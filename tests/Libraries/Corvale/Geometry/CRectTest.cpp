// CRect: argument order left, top, right, bottom; intersection that counts
// touching edges as meeting.
#include <gtest/gtest.h>

#include "Platform/CRect.h"

namespace {

// The constructor takes left, top, right, bottom in that order; a default CRect has all four sides
// zero.
TEST(CRectTest, TakesLeftTopRightBottom)
{
    const CRect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    const CRect empty;
    EXPECT_EQ(empty.left | empty.top | empty.right | empty.bottom, 0);
}

// IntersectRect returns whether the rectangles meet and stores their overlap in the result.
// Rectangles that share only an edge meet with a zero-width or zero-height result such as {10, 0,
// 10, 10}, and rectangles that are apart clear the result to all zeros.
TEST(CRectTest, IntersectionMeetsAtEdgesAndClearsWhenApart)
{
    struct Case {
        const char* name;
        CRect a, b;
        bool meet;
        CRect expected;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {"overlap, other order", {5, 5, 20, 20}, {0, 0, 10, 10}, true, {5, 5, 10, 10}},
        {"contained", {0, 0, 100, 100}, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {"shared vertical edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},
        {"shared horizontal edge", {0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}},
        {"apart horizontally", {0, 0, 10, 10}, {11, 0, 20, 10}, false, {}},
        {"apart vertically", {0, 0, 10, 10}, {0, 30, 10, 40}, false, {}},
    };
    for (const auto& c : cases) {
        // Starting every side at 7 shows the result is overwritten in every case, including when
        // the rectangles do not meet.
        CRect result(7, 7, 7, 7);
        EXPECT_EQ(result.IntersectRect(c.a, c.b), c.meet) << c.name;
        EXPECT_EQ(result.left, c.expected.left) << c.name;
        EXPECT_EQ(result.top, c.expected.top) << c.name;
        EXPECT_EQ(result.right, c.expected.right) << c.name;
        EXPECT_EQ(result.bottom, c.expected.bottom) << c.name;
    }
}

} // namespace
