// Contents from the outline: one entry per bookmark, nested as the
// bookmarks are, with the bookmark's title as text and its action as the
// entry's link.
#pragma once

#include "TOC/Engine/CTocBuilder.h"
#include "host/outlines.h"

class CTocData;

class CBookmarksTocBuilder : public CTocBuilder {
public:
    explicit CBookmarksTocBuilder(const host::ASCab* cabinet, run::Job& job);

    // The bookmarks of the document, its outline root included (1 without
    // bookmarks); 0 on a host error.
    long GetFileDuration(CPDFDoc* doc) override;
    // Refuses an outline deeper than the levels a walk reads.
    bool BuildTreeFromFile() override;

    static constexpr const char* kOutlineTooDeep =
        "The outline is more than 513 levels deep and only 513 levels can be read: no contents were written.";

    // The entry text of a bookmark title: typographic quotation marks
    // become straight ones.
    static QString EntryText(const std::string& titleUtf8);
    // Fills the payload from the bookmark's action; `path` is the input
    // file's.
    static void ReadAction(const host::PDBookmark& bookmark, const host::PDDoc& doc, const CString& path,
                           CTocData& data);
};
