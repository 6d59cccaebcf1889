/*
 * Turns the builder's settings cabinet into BuildSettings: the global options, then one set of
 * criteria per level, read from keys with the level number appended. Each criterion's values are
 * read only when its switch is on, so unset values keep the record's defaults. Keyword lists are
 * loaded from files by path, and only the first refusal is kept, for the caller to refuse the
 * build. PutBuildKeys lists the same keys with placeholder values of the matching kinds.
 */
#include "Radidezive/Engine/BuildLevels.h"

#include <optional>
#include <string_view>

#include "host/files.h"
#include "host/user_text.h"

namespace {

// Something other than a regular file that exists: a folder, a pipe, a
// device or a socket.
bool IsUnreadableKind(const std::string& path)
{
    const std::string why = host::whyNotARegularFile(host::ASPathName(path));
    // The reason is empty for a regular file; a missing path is not refused here and falls through
    // to the read in SetKeywordList.
    return !why.empty() && why != "does not exist";
}

host::ASFixed FixedKey(const host::ASCab& cab, const std::string& key, double defaultValue)
{
    return host::fixedFromDouble(cab.getDouble(key, defaultValue));
}

std::string TextKey(const host::ASCab& cab, const std::string& key)
{
    // A text value is preferred and converted to host encoding; a plain string is the fallback,
    // and when neither key is present the result is an empty string.
    const host::ASText* text = cab.getText(key);
    if (text)
        return text->hostEncoded();
    const char* string = cab.getString(key);
    return string ? std::string(string) : std::string();
}

_t_LevelEntryRec ReadLevel(const host::ASCab& cab, int level, std::string& refusal)
{
    namespace k = levelkeys;
    _t_LevelEntryRec record;
    // For example, key("mfontSize") at level 2 gives "mfontSize2".
    auto key = [level](const char* name) { return LevelKey(name, level); };
    if ((record.isFontName = cab.getBoolean(key(k::IsFontName), false)))
        record.fontName = TextKey(cab, key(k::FontName));
    if ((record.isFontSize = cab.getBoolean(key(k::IsFontSize), false))) {
        record.fontSize = FixedKey(cab, key(k::FontSize), 0.0);
        record.fontSizeTol = FixedKey(cab, key(k::FontSizeTol), 0.0);
    }
    if ((record.isFontColor = cab.getBoolean(key(k::IsFontColor), false))) {
        record.fontColor.space = static_cast<int8_t>(cab.getInteger(key(k::FontColorSpace), 0));
        // Component i of level 2 is read from "mfontColorValue", then i, then 2, for example
        // "mfontColorValue02".
        for (int i = 0; i < 4; ++i)
            record.fontColor.components[i] =
                FixedKey(cab, LevelKey(std::string(k::FontColorValue) + std::to_string(i), level), 0.0);
    }
    if ((record.isRectLeft = cab.getBoolean(key(k::IsRectLeft), false))) {
        record.rectLeft = FixedKey(cab, key(k::RectLeft), -1.0);
        record.rectLeftTol = FixedKey(cab, key(k::RectLeftTol), 4.0);
    }
    if ((record.isMask = cab.getBoolean(key(k::IsMask), false)))
        record.mask = TextKey(cab, key(k::Mask));
    // SetKeywordList sets isKeywordList itself; only the first failing level writes the refusal,
    // because later levels get a null pointer once it is non-empty.
    if (cab.getBoolean(key(k::IsKeywordList), false))
        SetKeywordList(record, TextKey(cab, key(k::KeywordList)), cab.getBoolean(key(k::Include), true),
                       refusal.empty() ? &refusal : nullptr);
    record.multiline = cab.getBoolean(key(k::Multiline), false);
    record.ignoreHeadings = cab.getBoolean(key(k::IgnoreHeadings), false);
    record.leadingNumbers = cab.getInteger(key(k::LeadingNumbers), 0);
    return record;
}

} // namespace

void PutBuildKeys(host::ASCab& keys)
{
    namespace k = levelkeys;
    // The values are placeholders of each key's kind only; the defaults used when reading are the
    // ones in FromCabinet and ReadLevel.
    keys.putInteger(kBuilderInsertionKey, 0);
    keys.putBoolean(kBuilderColapse, true);
    keys.putBoolean(kBuilderTextOnly, false);
    keys.putInteger(kBuilderMagnification, 0);
    keys.putInteger(kBuilderMagPercent, 100);
    const auto level = [](const char* name) { return std::string(name) + "#"; };
    for (const char* name : {k::Type, k::FontColorSpace, k::LeadingNumbers})
        keys.putInteger(level(name), 0);
    for (const char* name : {k::IsFontName, k::IsFontSize, k::IsFontColor, k::IsRectLeft, k::IsMask,
                             k::IsKeywordList, k::Include, k::Multiline, k::IgnoreHeadings})
        keys.putBoolean(level(name), false);
    // A colour's value keys hold the component and the level as one number.
    for (const char* name : {k::FontSize, k::FontSizeTol, k::FontColorValue, k::RectLeft, k::RectLeftTol})
        keys.putDouble(level(name), 0.0);
    // Read as a text or a string alike.
    for (const char* name : {k::FontName, k::Mask, k::KeywordList})
        keys.putString(level(name), "");
}

std::string LevelKey(std::string_view name, int level)
{
    std::string key(name);
    key += std::to_string(level);
    return key;
}

BuildSettings BuildSettings::FromCabinet(const host::ASCab& cab)
{
    BuildSettings settings;
    const int placement = cab.getInteger(kBuilderInsertionKey, 0);
    // 0 is Overwrite, 2 is Before, and every other value, negatives included, is After.
    settings.placement = placement == 0 ? Placement::Overwrite
                         : placement == 2 ? Placement::Before
                                          : Placement::After;
    settings.collapse = cab.getBoolean(kBuilderColapse, true);
    settings.exactTextOnly = cab.getBoolean(kBuilderTextOnly, false);
    const int fit = cab.getInteger(kBuilderMagnification, 0);
    // An index outside 0 to 8 falls back to 0, and the zoom is set only for a nonzero index; an
    // mmagPercent of 150 gives a zoom of 1.5.
    settings.fitIndex = fit < 0 || fit > 8 ? 0 : fit;
    if (settings.fitIndex != 0)
        settings.zoom = host::fixedFromDouble(static_cast<float>(cab.getInteger(kBuilderMagPercent, 100)) / 100.0f);
    for (int level = 1; level <= kMaxBuildLevels; ++level) {
        // A missing type reads as -1, so the levels end at the first gap: types 0, 0, absent give
        // two levels even when level 4's type is 0.
        if (cab.getInteger(LevelKey(levelkeys::Type, level), -1) != 0)
            break;
        settings.levels.push_back(ReadLevel(cab, level, settings.keywordListRefusal));
    }
    return settings;
}

bool SetKeywordList(_t_LevelEntryRec& record, const std::string& path, bool include, std::string* refusal)
{
    // Cleared and switched on before any check, so even an empty path or a refused file returns a
    // switched-on list with no keywords.
    record.keywords.clear();
    record.isKeywordList = true;
    record.include = include;
    if (path.empty())
        return true;
    // A pipe or a device is not opened: reading it could wait for ever.
    if (IsUnreadableKind(path))
        return false;
    const std::optional<host::UserText> text = host::readUserTextFile(path);
    if (!text)
        return true;
    if (!text->read()) {
        if (refusal)
            *refusal = host::userTextRefusal("The keyword list " + path, *text);
        return false;
    }
    for (std::string_view line : host::userTextLines(text->text)) {
        // "Chapter \r" becomes "Chapter"; spaces inside the line stay.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        // A blank line would match every line beginning with a separator.
        if (!line.empty())
            record.keywords.emplace_back(line);
    }
    return true;
}
