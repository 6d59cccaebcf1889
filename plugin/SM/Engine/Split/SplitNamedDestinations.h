// The named destinations of the document being split, read once and filed
// by the page they lead to, so that each output takes only its own: the
// catalog's /Dests dictionary and the /Names /Dests tree alike.
//
// A value may be a destination array or a dictionary holding one under
// /D. An entry that is neither, that leads to no page, or whose key is of
// the wrong type is left out; the entries after it are still read.
#pragma once

#include <string>
#include <vector>

#include "host/cos.h"
#include "host/pd.h"

class SplitNamedDestinations {
public:
    struct Entry {
        // The key's bytes: a name's text in /Dests, a string in the tree.
        std::string name;
        // The explicit destination array of the source.
        host::CosObj destination;
    };

    // Reads `doc`, whose page count files the entries.
    explicit SplitNamedDestinations(const host::PDDoc& doc);

    // The entries leading to source page `page` (0-based); none outside the
    // document.
    const std::vector<Entry>& DictEntriesOnPage(int page) const;
    const std::vector<Entry>& TreeEntriesOnPage(int page) const;
    bool HasDict() const { return mHasDict; }
    bool HasTree() const { return mHasTree; }

private:
    void ReadDict(const host::PDDoc& doc);
    void ReadTree(const host::PDDoc& doc);
    // Files the entry under its page; false when it leads to no page.
    bool File(std::vector<std::vector<Entry>>& byPage, std::string name, const host::CosObj& value,
              const host::PDDoc& doc);

    std::vector<std::vector<Entry>> mDictByPage;
    std::vector<std::vector<Entry>> mTreeByPage;
    bool mHasDict = false;
    bool mHasTree = false;
};
