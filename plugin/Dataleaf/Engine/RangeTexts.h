// Record and page range texts of the merge: "2-5", "7", "9-" joined by
// commas, in the order given (a record or page may come more than once).
#pragma once

#include <string>
#include <vector>

struct CRange {
    // First and last number, inclusive, counted from 1.
    int start = 0;
    int end = 0;
    int GetRange() const { return end - start + 1; }
};

// Parses the text over the numbers 1 to `count` ("a-" ends at count).
// False, with the message "The page range <text> must be well defined.",
// for an empty text, a token that is not "a", "a-b" or "a-", a number
// outside 1 to count, or a run that goes backwards.
bool ParseRangeText(const std::string& text, int count, std::vector<CRange>& runs, std::string& error);

// Which setting a range message is about, put before it: the message
// speaks of a page range for both.
inline const std::string kRecordRangeSetting = "Record range: ";
inline const std::string kPageRangeSetting = "Page range: ";

enum class PageParity { All, Even, Odd };
// The 0-based page indexes of the runs, keeping only the even or odd page
// numbers when asked.
std::vector<int> PagesOfRuns(const std::vector<CRange>& runs, PageParity parity);
