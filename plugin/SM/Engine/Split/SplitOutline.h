// The outline of the working copy, read once for a whole split: every
// bookmark in walk order (parents before children), its parent, and the
// source page its go-to leads to. Each output builds its own outline from
// it, holding only the bookmarks that concern the output, so the whole
// outline is never copied into every file.
#pragma once

#include <functional>
#include <vector>

#include "host/outlines.h"
#include "host/pd.h"

class SplitOutline {
public:
    struct Node {
        host::PDBookmark bookmark;
        // Index of the parent node; -1 for a top-level bookmark.
        int parent = -1;
        bool hasChildren = false;
        // The action as stored: /A, or /Dest; null without either.
        host::CosObj action;
        // The source page a go-to (an action "GoTo" or a bare destination)
        // leads to; -1 for any other bookmark and a go-to that leads
        // nowhere.
        int targetPage = -1;
    };

    // Reads the outline of `doc` (the host ends every walk, also through
    // damaged outlines).
    explicit SplitOutline(const host::PDDoc& doc);

    const std::vector<Node>& Nodes() const { return mNodes; }
    bool Empty() const { return mNodes.empty(); }

    // Which bookmarks an output keeps, given which source pages it holds:
    // a bookmark that leads into the output, or has such a bookmark below
    // it; and a bookmark without children that leads to no page at all (a
    // web address, another file, a script) when its parent is kept or it
    // is at the top. `reaches` receives, per node, whether it or a node
    // below it leads into the output.
    std::vector<bool> Kept(const std::function<bool(int sourcePage)>& inOutput, std::vector<bool>& reaches) const;

private:
    std::vector<Node> mNodes;
};
