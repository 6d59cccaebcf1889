// The contents' heading settings and its reading of headings: the five
// heading levels and three options of the contents settings cabinet, and
// a pass over a document that finds its headings (HeadingFinder) and hands
// each to ProcessOneHeading, which a subclass overrides.
//
// Heading texts are UTF-8 here (the host's 8-bit encoding).
#pragma once

#include <string>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingFinder.h"
#include "TOC/Engine/CLevelEntry.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"

class CHeadingsBuilder {
public:
    static constexpr int kLevelCount = 5;
    // Font sizes compared exactly; only a keyword's first place in a line
    // counts.
    static constexpr HeadingRules kRules{false, false};

    CHeadingsBuilder();
    virtual ~CHeadingsBuilder();

    bool LoadFromASCab(const host::ASCab* cabinet);
    bool SaveToASCab(host::ASCab* cabinet) const;
    // The defined levels before the first undefined one; a level whose
    // caption repeats one above it becomes undefined.
    int GetNumberOfLevels();
    // The five levels in the heading finder's form (undefined ones not in
    // use).
    std::vector<HeadingCriteria> Criteria() const;
    // Why a keyword list of the levels in use was not read (the first
    // one's); empty when every one was.
    std::string KeywordListRefusal() const;

    // Reads every page; the number of pages, -1 when a host error ended it.
    // A page whose words cannot be read (one that draws more than the word
    // finder reads) gives no headings and is named in UnreadPages.
    int BuildHeadings(const host::PDDoc& doc);
    // "Page N: why", a line a page, of the last BuildHeadings.
    const std::vector<std::string>& UnreadPages() const { return mUnreadPages; }
    // The pages (1-based) of the last BuildHeadings whose words were all
    // turned: no heading could be found on them.
    const std::vector<int>& TurnedPages() const { return mTurnedPages; }

    virtual bool ProcessRepeatedHeadings(const HeadingLine&) { return true; }
    // Takes the oldest pending heading; the base drops it. False hands out
    // no more headings of the page.
    virtual bool ProcessOneHeading(HeadingLine&& heading);

    // Puts hierarchical numbers ("1.2 ") in front of the heading's text.
    bool AddLeadingNumbers(HeadingLine& heading);
    // Called once per page read.
    virtual void PageRead() {}

    bool mTextOnly = false;
    uint16_t mMagnification = 0;
    int32_t mMagPercent = 100;
    CLevelEntry mLevels[kLevelCount];
    int mLastLevel = -1;
    host::ASFixedMatrix mInvPageMatrix{};

private:
    HeadingNumbers mNumbers;
    std::vector<std::string> mUnreadPages;
    std::vector<int> mTurnedPages;
};
