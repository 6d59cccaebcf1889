/*
 * Checks a line against one heading level's criteria in a fixed order: first the left edge, then
 * the style of the first character of its first word, then its text. The check rejects the line at
 * the first criterion that fails. HeadingLevelOf tries the levels in order, so when a line meets
 * two levels the earlier one wins.
 */
#include "Libraries/Pdf/Headings/HeadingMatcher.h"

#include <algorithm>

namespace {

// Space codes 0, 1 and 2 pair with gray, RGB and CMYK. Gray compares one component, RGB the first
// three and CMYK every component, all exactly.
bool ColoursMatch(const LevelColor& want, const host::TextStyle& style)
{
    const auto& have = style.color;
    switch (style.colorSpace) {
    case host::ColorSpaceKind::Gray:
        return want.space == 0 && have[0] == want.components[0];
    case host::ColorSpaceKind::RGB:
        return want.space == 1 && std::equal(have.begin(), have.begin() + 3, want.components.begin());
    case host::ColorSpaceKind::CMYK:
        return want.space == 2 && have == want.components;
    default:
        // A colour in another space passes.
        return true;
    }
}

} // namespace

bool MatchesLevel(const HeadingCriteria& level, const HeadingLine& line, const HeadingRules& rules)
{
    if (!level.inUse)
        return false;
    if (level.isRectLeft && !InInterval(line.rect.left, level.rectLeft, level.rectLeftTol))
        return false;
    // A line without a first word, or whose first word is empty, has no style to read, so it fails
    // every level.
    if (!line.word || line.word->charCount() == 0)
        return false;
    const host::TextStyle& style = line.word->charStyle(0);
    if (level.isFontSize) {
        const bool sizeOk = rules.sizesInHundredths ? SizesMatch(style.fontSize, level.fontSize, level.fontSizeTol)
                                                    : InInterval(style.fontSize, level.fontSize, level.fontSizeTol);
        if (!sizeOk)
            return false;
    }
    if (level.isFontName && !FontNamesMatch(style.fontName, level.fontName))
        return false;
    if (level.isFontColor && !ColoursMatch(level.fontColor, style))
        return false;
    // The line text is lowered once and serves both checks, so a mask of "Chapter" finds "CHAPTER
    // 3".
    if (level.isMask || level.isKeywordList) {
        const std::string lower = LowerAscii(line.text);
        if (level.isMask && lower.find(LowerAscii(level.mask)) == std::string::npos)
            return false;
        // With include set, the line must hold a keyword; without it, the line must hold none.
        if (level.isKeywordList &&
            ContainsKeyword(lower, level.keywords, rules.everyKeywordOccurrence) != level.include)
            return false;
    }
    return true;
}

int HeadingLevelOf(const std::vector<HeadingCriteria>& levels, const HeadingLine& line, const HeadingRules& rules)
{
    // Example: when a line meets both level 0 and level 2, the result is 0.
    for (size_t index = 0; index < levels.size(); ++index)
        if (MatchesLevel(levels[index], line, rules))
            return static_cast<int>(index);
    return -1;
}
