// Which heading level a line of page text belongs to: the first level,
// in order, whose criteria the line meets.
#pragma once

#include <string>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingCriteria.h"
#include "host/fixed.h"
#include "host/words.h"

// One line of a page, and a heading found in it.
struct HeadingLine {
    host::ASFixedRect rect{}; // displayed-page space: top above bottom
    std::string text;         // UTF-8
    int level = -1;
    const host::Word* word = nullptr; // the line's first word; valid while its page is read
    int page = -1;
};

// Where the bookmark builder and the contents compare differently.
struct HeadingRules {
    // Font sizes in hundredths of a point (SizesMatch) rather than exactly.
    bool sizesInHundredths = true;
    // Every place a keyword stands in a line counts, not only its first.
    bool everyKeywordOccurrence = true;
};

// Whether `line` meets every criterion `level` switches on; the font,
// size and colour are those of the first character of the line's first
// word. A line without a first word matches no level.
bool MatchesLevel(const HeadingCriteria& level, const HeadingLine& line, const HeadingRules& rules);
// The index of the first level that `line` matches; -1 when none does.
int HeadingLevelOf(const std::vector<HeadingCriteria>& levels, const HeadingLine& line, const HeadingRules& rules);
