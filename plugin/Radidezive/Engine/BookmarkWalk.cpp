/*
 * Implements the bookmark walks with explicit stacks instead of recursion. The parents-first walk
 * pops pending bookmark and depth pairs. The children-first walk keeps a stack of frames, each
 * holding a snapshot of its children and a cursor into them. SetOpenBelow picks one walk or the
 * other by the direction of the change.
 */
#include "Radidezive/Engine/BookmarkWalk.h"

#include <utility>
#include <vector>

namespace bookmarkwalk {

void ParentsFirst(const host::PDBookmark& from, int depth,
                  const std::function<Below(const host::PDBookmark& item, int depth)>& visit)
{
    // Children are pushed in reverse so that the first child is popped next and document order is
    // kept; children A, B, C are pushed as C, B, A, and A is visited first.
    std::vector<std::pair<host::PDBookmark, int>> waiting{{from, depth}};
    while (!waiting.empty()) {
        const auto [item, itemDepth] = waiting.back();
        waiting.pop_back();
        const Below below = visit(item, itemDepth);
        if (below == Below::Stop)
            return;
        if (below == Below::Skip)
            continue;
        const std::vector<host::PDBookmark> children = host::bookmarkChildren(item);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            waiting.emplace_back(*child, itemDepth + 1);
    }
}

void ChildrenFirst(const host::PDBookmark& from, int depth,
                   const std::function<void(const host::PDBookmark& item, int depth)>& visit)
{
    struct Open {
        host::PDBookmark item;
        int depth;
        std::vector<host::PDBookmark> children;
        size_t next = 0;
    };
    std::vector<Open> open;
    open.push_back({from, depth, host::bookmarkChildren(from)});
    while (!open.empty()) {
        // A reference into the vector; it is not used after the push_back below, which may
        // reallocate.
        Open& top = open.back();
        if (top.next < top.children.size()) {
            const host::PDBookmark child = top.children[top.next++];
            const int childDepth = top.depth + 1;
            open.push_back({child, childDepth, host::bookmarkChildren(child)});
            continue;
        }
        // Copied before pop_back, which destroys the frame that top refers to.
        const host::PDBookmark item = top.item;
        const int itemDepth = top.depth;
        open.pop_back();
        visit(item, itemDepth);
    }
}

void SetOpenBelow(const host::PDBookmark& from, int depth, bool open,
                  const std::function<bool(const host::PDBookmark& item, int depth)>& chosen)
{
    if (open) {
        ChildrenFirst(from, depth, [&](const host::PDBookmark& item, int itemDepth) {
            if (chosen(item, itemDepth))
                host::setBookmarkOpen(item, true);
        });
        return;
    }
    ParentsFirst(from, depth, [&](const host::PDBookmark& item, int itemDepth) {
        if (chosen(item, itemDepth))
            host::setBookmarkOpen(item, false);
        return Below::Visit;
    });
}

} // namespace bookmarkwalk
