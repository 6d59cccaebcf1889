/*
 * Builds a numbered, readable summary of a link command's parameters, storing each line in
 * description under the keys "1", "2" and so on. The command name selects the line builder: page
 * links, keyword links, deleting links, or find and replace. Any other name leaves description
 * empty. The helpers read the params cabinet with defaults and turn integer codes into texts
 * through FromTable, which falls back to a given text when a code is out of range. Any
 * std::exception empties description, so no partial list is left behind.
 */
#include "Vezavi/Commands/LinkCommandDescriptions.h"

#include <string>
#include <vector>

#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Commands/LinkCommandNames.h"
#include "host/text.h"

namespace {

std::string YesNo(bool value) { return value ? "Yes" : "No"; }

// An empty default makes a missing key read as empty; the null test also covers a null return.
std::string Text(const host::ASCab& params, const char* key)
{
    const char* text = params.getString(key, "");
    return text ? text : "";
}

// Negative or too-large codes give `other`; for example, code 3 against three texts returns
// `other`.
std::string FromTable(const std::vector<const char*>& texts, int32_t code, const char* other)
{
    return code >= 0 && static_cast<size_t>(code) < texts.size() ? texts[code] : other;
}

void AppearanceLines(const host::ASCab& params, std::vector<std::string>& lines)
{
    // Thickness and line style are described only for visible rectangles.
    if (params.getInteger(kPILStyleType, 0) == 0) {
        lines.push_back("Link Type: Invisible rectangle");
    } else {
        lines.push_back("Link Type: Visible rectangle");
        lines.push_back(FromTable({"Line Thickness: Thin", "Line Thickness: Medium", "Line Thickness: Thick"},
                                  params.getInteger(kPILStyleWidth, 0), "Line Thickness: Unknown"));
        lines.push_back(FromTable({"Line Style: Solid", "Line Style: Dashed", "Line Style: Underline"},
                                  params.getInteger(kPILStyleStyle, 0), "Line Style: Unknown"));
    }
    // Zoom type 1 shows the custom percent (default 100), so table slot 1 is never used and stays
    // empty; type 4, for example, gives "Fit page".
    const int32_t zoom = params.getInteger(kPILLinkZoomType, 0);
    if (zoom == 1)
        lines.push_back("Magnification: Custom (" + std::to_string(params.getInteger(kPILPLinkZoom, 100)) + " %)");
    else
        lines.push_back(FromTable({"Magnification: Inherit zoom", "", "Magnification: Fit width",
                                   "Magnification: Fit height", "Magnification: Fit page", "Magnification: Fit visible"},
                                  zoom, "Magnification: Unknown"));
}

void PageLinkLines(const host::ASCab& params, std::vector<std::string>& lines)
{
    AppearanceLines(params, lines);
    // An explicit page range takes precedence over the kPILPagesDefined choice.
    if (params.isKnown(kPILPagesRange))
        lines.push_back("Pages: " + Text(params, kPILPagesRange));
    else
        lines.push_back(FromTable({"Pages: All Pages", "Pages: Even Pages", "Pages: Odd Pages", "Pages: First Page",
                                   "Pages: Last Pages", "Pages: Current Page"},
                                  params.getInteger(kPILPagesDefined, 0), "Pages: Unknown"));
}

std::string KeywordAction(const host::ASCab& params)
{
    std::string action = "Not specified";
    // The page is stored 0-based and shown 1-based: a stored 4 reads "Go to Page 5".
    const int32_t page = params.getInteger(kKWActionPageNum, 0) + 1;
    // A missing or unknown action type keeps the text "Not specified".
    switch (params.getInteger(kKWActionType, -1)) {
    case 0:
        if (params.isKnown(kKWActionPageNum))
            action = "Go to Page " + std::to_string(page);
        // Checked after the page, so a named destination replaces the page text when both keys are
        // present.
        if (params.isKnown(kKWActionNamedDest))
            action = "Go to Dest: '" + Text(params, kKWActionNamedDest) + "'";
        break;
    case 1:
        if (params.isKnown(kKWActionPageNum))
            action = "Open file '" + Text(params, kKWDocPathName) + "'; Page: " + std::to_string(page);
        if (params.isKnown(kKWActionNamedDest))
            action = "Open file '" + Text(params, kKWDocPathName) + "'; Dest: '" + Text(params, kKWActionNamedDest) + "'";
        break;
    case 2:
        if (params.isKnown(kKWActionURLPath))
            action = "Open URL '" + Text(params, kKWActionURLPath) + "'";
        break;
    case 3:
        action = "Go to Next Instance";
        break;
    default:
        break;
    }
    return action;
}

void KeywordLinkLines(const host::ASCab& params, std::vector<std::string>& lines)
{
    lines.push_back(params.isKnown(kPILStrFind) ? "Keyword: " + Text(params, kPILStrFind) : "Keyword: --Not specified--");
    lines.push_back(params.isKnown(kPILMatchAll) ? "Match all: " + YesNo(params.getBoolean(kPILMatchAll, false))
                                                  : "Match all: --Not specified--");
    lines.push_back("Action: " + KeywordAction(params));
    AppearanceLines(params, lines);
}

void FindReplaceLines(const host::ASCab& params, std::vector<std::string>& lines)
{
    const int32_t kind = params.getInteger(kPILFindType, -1);
    // Kinds outside 0 to 3 add no lines at all.
    if (kind < 0 || kind > 3)
        return;
    lines.push_back(FromTable({"External File", "WWW Address", "Page Number", "Named Destination"}, kind, ""));
    if (params.getBoolean(kPILFindAll, false)) {
        lines.push_back("Find all of this type");
    } else {
        if (params.isKnown(kPILStrFind))
            lines.push_back("Find: " + Text(params, kPILStrFind));
        if (params.isKnown(kPILStrRepl))
            lines.push_back("Replace: " + Text(params, kPILStrRepl));
    }
    lines.push_back("Match case: " + YesNo(params.getBoolean(kPILMatchCase, false)));
    lines.push_back("Match all: " + YesNo(params.getBoolean(kPILMatchAll, false)));
    // The conversion text is taken from the same kind code that chose the first line.
    if (params.getBoolean(kPILConvTo, false))
        lines.push_back(FromTable({"Convert to web link", "Convert to open file", "Convert to named destination",
                                   "Convert to GoTo page"},
                                  kind, ""));
    // The chosen places are joined with commas; when none is set, the line reads "Search: " with
    // nothing after it.
    std::string places;
    for (const auto& [key, name] : {std::pair{kPILFindLinks, "Links"}, std::pair{kPILFindBmks, "Bookmarks"},
                                    std::pair{kPILFindFields, "Form Fields"}})
        if (params.getBoolean(key, false))
            places += (places.empty() ? "" : ", ") + std::string(name);
    lines.push_back("Search: " + places);
}

} // namespace

void BuildLinkParamDesc(std::string_view commandName, const host::ASCab& params, host::ASCab& description)
{
    try {
        // Emptied first, so entries from an earlier description do not remain mixed with the new
        // ones.
        description.makeEmpty();
        std::vector<std::string> lines;
        // Any other command name adds no lines and leaves description empty.
        if (commandName == kCommandCreatePageLinks)
            PageLinkLines(params, lines);
        else if (commandName == kCommandCreateKeywordLinks)
            KeywordLinkLines(params, lines);
        else if (commandName == kCommandDeleteLinks)
            lines.push_back(params.getBoolean(kPILDeleteLinkType, false) ? "Delete dead links only" : "Delete all links");
        else if (commandName == kCommandFindReplaceLinks)
            FindReplaceLines(params, lines);
        // The keys are 1-based: the first line goes under "1".
        for (size_t i = 0; i < lines.size(); ++i)
            description.putText(std::to_string(i + 1), host::ASText::fromUtf8(lines[i]));
    } catch (const std::exception&) {
        description.makeEmpty();
    }
}
