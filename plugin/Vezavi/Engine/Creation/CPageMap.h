// The word map of one page for the batch keyword engine: a flat text of the
// page's words, every word followed by one blank (touching words too, unlike
// the dialog's search), and where each word lies in it.
#pragma once

#include <string>
#include <vector>

#include "host/pd.h"
#include "host/words.h"

class PageWordSource;

struct PageWordRec {
    size_t wordIndex; // in the page's word list
    long offset;      // of the word's first byte in the text
    long length;      // bytes
};

class CPageMap {
public:
    explicit CPageMap(const host::PDDoc& doc, const PageWordSource* words = nullptr);

    // Builds the text and records of `page`; 0 for a page outside the
    // document or when the host fails while the words are read.
    unsigned short MapPage(long page);
    // The words covering `length` bytes from `offset`: every word that starts
    // before the range's end and does not end before its start.
    std::vector<size_t> GetPDWords(long offset, long length) const;

    const std::string& Text() const { return mText; }
    long Page() const { return mPage; }
    const host::PageWords& Words() const { return mWords; }

private:
    host::PDDoc mDoc;
    const PageWordSource* mSource;
    long mPage = -1;
    std::string mText;
    std::vector<PageWordRec> mRecords;
    host::PageWords mWords;
};

// Where the counting occurrences of `keyword` lie in `text` (occurrences do
// not overlap; with `matchAll` only those between blanks or the text's
// start count). Without `matchAll` both are compared lower-cased.
std::vector<size_t> KeywordOccurrences(const std::string& text, const std::string& keyword, bool matchAll);
