/*
 * Parses comma-separated range texts into CRange runs and expands runs into 0-based page indexes.
 * ParseRangeText collects the runs in a local list and appends them to the caller's list only when
 * the whole text is valid, so a failure leaves `runs` untouched.
 */
#include "RangeTexts.h"

#include <cctype>

#include "host/quoted_value.h"

namespace {

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// A positive decimal number of at most nine digits, the whole text.
bool ReadNumber(const std::string& text, int& out)
{
    const std::string digits = Trim(text);
    // At most nine digits keeps the number below 1,000,000,000, so std::stoi cannot overflow an
    // int.
    if (digits.empty() || digits.size() > 9)
        return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    out = std::stoi(digits);
    return true;
}

} // namespace

bool ParseRangeText(const std::string& text, int count, std::vector<CRange>& runs, std::string& error)
{
    std::vector<CRange> parsed;
    bool valid = true;
    size_t position = 0;
    // Uses `<=` so that the token after the last comma is read. An empty text yields one empty
    // token and then stops, with nothing parsed, which is an error.
    while (valid && position <= text.size()) {
        size_t comma = text.find(',', position);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string token = Trim(text.substr(position, comma - position));
        position = comma + 1;
        // Empty tokens are skipped, so "1,,3" and a trailing comma are accepted.
        if (token.empty())
            continue;
        CRange run;
        const size_t dash = token.find('-');
        // With count 12, "9-" gives {9, 12}. "5-3" fails because it runs backwards, "0" fails the
        // lower bound, and a lone "-" fails because its start is empty.
        if (dash == std::string::npos) {
            valid = ReadNumber(token, run.start);
            run.end = run.start;
        } else {
            valid = ReadNumber(token.substr(0, dash), run.start);
            const std::string rest = Trim(token.substr(dash + 1));
            if (rest.empty())
                run.end = count;
            else
                valid = valid && ReadNumber(rest, run.end);
        }
        valid = valid && run.start >= 1 && run.end <= count && run.start <= run.end;
        // An invalid run is pushed too, but the loop then stops and the whole text is refused.
        parsed.push_back(run);
    }
    if (!valid || parsed.empty()) {
        // The message speaks of a page range for records as well; callers put the setting's name
        // before it.
        error = "The page range " + host::quotedExcerpt(text) + " must be well defined.";
        return false;
    }
    runs.insert(runs.end(), parsed.begin(), parsed.end());
    return true;
}

std::vector<int> PagesOfRuns(const std::vector<CRange>& runs, PageParity parity)
{
    std::vector<int> pages;
    for (const CRange& run : runs)
        for (int page = run.start; page <= run.end; ++page)
            if (parity == PageParity::All || (parity == PageParity::Even) == (page % 2 == 0))
                pages.push_back(page - 1);
    return pages;
}
