/*
 * Builds a from-to page pair, either from numbers or from text read as numbers. It keeps the
 * message of the last failure in mError for callers to show.
 */
#include "CInterval.h"

#include "PageRangeMessages.h"
#include "host/quoted_value.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"

CInterval::CInterval(int from, int to)
{
    SetInterval(from, to);
    mError.Empty();
}

bool CInterval::SetInterval(int from, int to)
{
    if (from < 1) {
        mError = kStartPageBelowOne;
        return false;
    }
    // The start is stored before the end is checked, so a call that fails on the end still leaves
    // the new start with the old end.
    mFrom = from;
    if (to < 1) {
        mError = kEndPageBelowOne;
        return false;
    }
    mTo = to;
    return true;
}

bool CInterval::SetInterval(const char* fromText, const char* toText)
{
    CString from(fromText);
    CString to(toText);
    from.TrimLeft();
    from.TrimRight();
    to.TrimLeft();
    to.TrimRight();
    const int fromPage = ReadLeadingInt(from);
    const int toPage = ReadLeadingInt(to);
    // A text such as "-3" reads as -3, not 0, so it passes here and then fails below as a start
    // below one.
    if (fromPage == 0) {
        mError.Format(kStartPageNotNumber, host::quotedExcerpt(static_cast<const char*>(from)).c_str());
        return false;
    }
    if (toPage == 0) {
        mError.Format(kEndPageNotNumber, host::quotedExcerpt(static_cast<const char*>(to)).c_str());
        return false;
    }
    return SetInterval(fromPage, toPage);
}
