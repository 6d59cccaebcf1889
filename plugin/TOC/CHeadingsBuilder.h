// Finds the headings of a document: the words of each page, joined into
// lines, each line given the first of five heading levels whose criteria
// it meets; leading numbers removed or added as the level asks, and
// consecutive lines of a joining level made one heading. Each heading
// found goes to ProcessOneHeading, which a subclass overrides.
//
// Heading texts are UTF-8 here (the host's 8-bit encoding).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "TOC/CLevelEntry.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/words.h"

class CHeadingsBuilder {
public:
    static constexpr int kLevelCount = 5;

    // One line of page text, or one heading, in the page's default space.
    struct HeadingEntry {
        double left = 0, top = 0, right = 0, bottom = 0;
        std::string text;
        int level = -1;
        const host::Word* firstWord = nullptr; // valid while its page is read
        int page = -1;
    };

    CHeadingsBuilder();
    virtual ~CHeadingsBuilder();

    bool LoadFromASCab(const host::ASCab* cabinet);
    bool SaveToASCab(host::ASCab* cabinet) const;
    // The defined levels before the first undefined one; a level whose
    // caption repeats one above it becomes undefined.
    int GetNumberOfLevels();

    // Reads every page; the number of pages, -1 when a host error ended it.
    int BuildHeadings(const host::PDDoc& doc);

    virtual bool ProcessRepeatedHeadings(const HeadingEntry&) { return true; }
    // Takes the oldest pending heading; the base drops it.
    virtual bool ProcessOneHeading();

    // Puts hierarchical numbers ("1.2 ") in front of the heading's text.
    bool AddLeadingNumbers(HeadingEntry& heading);
    static void RemoveLeadingNumbers(HeadingEntry& heading);
    int GetHeadingLevel(const HeadingEntry& entry) const;
    bool CompareEntry(const CLevelEntry& level, const HeadingEntry& entry) const;
    static bool IsInSpecialSet(char ch);
    // Called once per page read.
    virtual void PageRead() {}

    bool mTextOnly = false;
    uint16_t mMagnification = 0;
    int32_t mMagPercent = 100;
    CLevelEntry mLevels[kLevelCount];
    int mPrevLineLevel = -1;
    int mLastLevel = -1;
    int mCurrentPage = 0;
    host::ASFixedMatrix mPageMatrix{};
    host::ASFixedMatrix mInvPageMatrix{};
    std::deque<HeadingEntry> mPendingHeadings;
    int mNumbers[20] = {};
    HeadingEntry mLine;

private:
    void BuildPage(const host::PageWords& words);
    bool AddPDWordToLine(const host::Word& word);
    bool AddLineToHeading(int level);
};
