// Composing a letter with the marks its font lacks, and placing a mark from
// another font on its letter.
#include "fonts/cluster_marks.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace host::detail {

namespace {

// The canonical decomposition of `text`; the text itself where ICU has none.
std::u32string decomposed(const std::u32string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !nfd)
        return text;
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    const icu::UnicodeString result = nfd->normalize(source, status);
    if (U_FAILURE(status))
        return text;
    std::u32string out(static_cast<size_t>(result.countChar32()), U'\0');
    UErrorCode extract = U_ZERO_ERROR;
    result.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), extract);
    return U_FAILURE(extract) ? text : out;
}

// The classes of marks set above and below their letter (not those set
// beside it, such as a horn).
bool isAbove(uint8_t combiningClass)
{
    return combiningClass == 214 || combiningClass == 228 || combiningClass == 230 || combiningClass == 232 ||
           combiningClass == 234;
}
bool isBelow(uint8_t combiningClass)
{
    return combiningClass == 202 || combiningClass == 218 || combiningClass == 220 || combiningClass == 222 ||
           combiningClass == 233 || combiningClass == 240;
}
// Marks attached to their letter (a cedilla, an ogonek) touch it.
bool isAttached(uint8_t combiningClass) { return combiningClass >= 200 && combiningClass <= 216; }

} // namespace

std::optional<ComposedCluster> composedWhereDrawn(const std::u32string& cluster,
                                                  const std::function<bool(char32_t)>& draws)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc || cluster.empty())
        return std::nullopt;
    const std::u32string parts = decomposed(cluster);
    if (parts.empty() || u_getCombiningClass(static_cast<UChar32>(parts[0])) != 0 || !draws(parts[0]))
        return std::nullopt;
    // Each mark in turn composes with the letter where the result is a
    // character the font draws and no mark left over before it blocks it
    // (one of the same class or a spacing one), as canonical composition
    // has it.
    char32_t letter = parts[0];
    std::u32string left;
    uint8_t lastLeftClass = 0;
    for (size_t k = 1; k < parts.size(); ++k) {
        const char32_t mark = parts[k];
        const uint8_t markClass = u_getCombiningClass(static_cast<UChar32>(mark));
        const bool blocked = !left.empty() && (lastLeftClass == 0 || lastLeftClass >= markClass);
        if (!blocked) {
            const UChar32 composed = nfc->composePair(static_cast<UChar32>(letter), static_cast<UChar32>(mark));
            if (composed >= 0 && draws(static_cast<char32_t>(composed))) {
                letter = static_cast<char32_t>(composed);
                continue;
            }
        }
        left.push_back(mark);
        lastLeftClass = markClass;
    }
    if (letter == parts[0])
        return std::nullopt; // nothing composed: the marks stay as given
    ComposedCluster result;
    result.drawn = std::u32string(1, letter) + left;
    if (result.drawn == cluster)
        return std::nullopt;
    // The letter stands for the characters given but the marks left over;
    // where one of those came out of a given composed character, for the
    // decomposed ones.
    result.given = cluster;
    for (const char32_t mark : left) {
        const size_t at = result.given.find(mark);
        if (at == std::u32string::npos) {
            result.given = parts;
            for (const char32_t each : left)
                result.given.erase(result.given.find(each), 1);
            break;
        }
        result.given.erase(at, 1);
    }
    return result;
}

double markRise(char32_t mark, double baseTop, double baseBottom, double markTop, double markBottom,
                double clearance)
{
    if (markTop <= markBottom)
        return 0;
    const uint8_t combiningClass = u_getCombiningClass(static_cast<UChar32>(mark));
    const double apart = isAttached(combiningClass) ? 0 : clearance;
    if (isAbove(combiningClass))
        return std::max(0.0, baseTop + apart - markBottom);
    if (isBelow(combiningClass))
        return std::min(0.0, baseBottom - apart - markTop);
    return 0;
}

} // namespace host::detail
