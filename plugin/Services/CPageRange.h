// The pages a user chose over a document of a known page count: an ordered
// list of intervals that may run backwards. Modules ask whether a page lies
// in the range, walk the intervals in order, or count their pages. An
// invalid choice answers false and keeps one message for the alert.
#pragma once

#include "CInterval.h"
#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"
#include "Platform/CString.h"

class CPageRange {
public:
    // The page choices dialogs store in their settings (modes 0 to 5) and the
    // two kinds of setting that carry their own data.
    enum Mode {
        kAllPages = 0,
        kEvenPages = 1,
        kOddPages = 2,
        kFirstPage = 3,
        kLastPage = 4,
        kCurrentPage = 5,
        kPageRangeText = 6,
        kFromTo = 7,
    };

    explicit CPageRange(int pageCount);
    ~CPageRange();
    CPageRange(const CPageRange&) = delete;
    CPageRange& operator=(const CPageRange&) = delete;

    // False for a mode outside 0 to 6 (the intervals then stay).
    bool SetPageRange(int mode);
    bool SetPageRange(int from, int to);
    // Single pages start, start + step, ... up to the page count.
    bool SetPageRangeEveryPage(int start, int step);
    // Parses a page-range text such as "1-3,5,8-12odd".
    bool SetPageRange(const char* text);
    // Whether SetPageRange(text) accepts the text on a document long
    // enough for every page it names: the check of a dialog that does not
    // know the document yet. False with the message in `error`.
    static bool CheckText(const char* text, CString* error = nullptr);

    // A new interval checked against the document, or null with the error
    // text set. The caller owns it.
    CInterval* CreateInterval(int from, int to);
    CInterval* CreateInterval(const char* fromText, const char* toText);
    // Parses one token of a page-range text and appends its intervals.
    bool AddInterval(const char* token);
    bool CreateIntervalList(const char* text);
    void ClearIntervalList();

    int GetTotalIntervals() const;
    // Interval i, or null outside 0 to count - 1. The second argument is
    // not used.
    CInterval* GetInterval(int i, CInterval* unused = nullptr) const;
    // Whether the 0-based page index lies in some interval, either way.
    bool IsInPageRange(int pageIndex) const;
    // Backwards intervals lower the sum.
    int GetTotalPagesInIntervals() const;
    // 1 when the range set most recently, by any CPageRange, was set to the
    // current page; every other setting clears it.
    static int GetCurrentPageOn();
    const char* GetError() const { return mError; }

private:
    void StartSetting(int mode);
    // Appends, taking ownership.
    void AppendInterval(CInterval* interval);
    // Single pages from `start` in steps of `step` (+2 or -2) while not
    // past `end`, each checked against the document.
    void AppendEverySecondPage(int start, int end, int step);

    static int sm_Curr;

    // Parses without keeping intervals and without a page count (CheckText).
    bool mCheckOnly = false;

    CString mError;
    int mMode = kAllPages;
    int mPageCount;
    CBridgeArray mIntervals;
};
