// The text and destination half of CLinkStuff; the link clipboard and the
// alignment of selected links are the link tool's (Ui/Tool/CLinkStuffOnScreen.cpp).
#include "Vezavi/Engine/Shared/CLinkStuff.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Vezavi/Engine/Shared/LinkUtilities.h"

namespace {

// Lowers byte by byte, so the text keeps its length and a position found in the lowered copy also
// indexes the untouched source.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool CLinkStuff::ReplaceStringInString(CString source, CString find, CString replace, unsigned short matchCase,
                                       unsigned short complete, CString& result)
{
    std::string src(static_cast<const char*>(source));
    std::string pattern(static_cast<const char*>(find));
    // An empty find text or source returns false before `result` is assigned, so the caller's
    // value stands.
    if (pattern.empty() || src.empty())
        return false;
    // Matches are searched in `work`, but pieces are copied from `src`, so text outside the
    // matches keeps its case: "Page PAGE", find "page", replace "p." without matchCase gives "p.
    // p.".
    std::string work = src;
    if (!matchCase) {
        work = Lower(work);
        pattern = Lower(pattern);
    }
    // With `complete` the whole text, lowered or not, must equal the pattern; nothing is matched
    // in part.
    if (complete) {
        if (work != pattern)
            return false;
        result = replace;
        return true;
    }
    std::string out;
    bool replaced = false;
    size_t from = 0;
    // Each search resumes just past the previous match, so matches never overlap: "aaa", find
    // "aa", replace "X" gives "Xa".
    for (size_t at = work.find(pattern); at != std::string::npos; at = work.find(pattern, from)) {
        out += src.substr(from, at - from);
        out += static_cast<const char*>(replace);
        from = at + pattern.size();
        replaced = true;
    }
    // The tail after the last match is appended; with no match at all `result` still receives a
    // copy of the source while false is returned.
    out += src.substr(from);
    result = out.c_str();
    return replaced;
}

bool CLinkStuff::WebLinkIsRelative(CString url) { return ULUtils::URLPathIsRelative(url); }

// Only URI and SubmitForm actions are changed, and only when the destination loaded from the
// action is relative; an empty `base` changes nothing.
bool CLinkStuff::AppendURLToURLAction(const host::PDDoc&, CPDFAction* action, const char* base)
{
    if (!action || !base || !*base)
        return false;
    const host::ASAtom subtype = action->GetSubtype();
    if (subtype != host::atomFromString("URI") && subtype != host::atomFromString("SubmitForm"))
        return false;
    action->LoadFromAction();
    const CString destination = action->GetDestination();
    if (!WebLinkIsRelative(destination))
        return false;
    std::string address(base);
    const std::string relative(static_cast<const char*>(destination));
    // A slash is added only when the base does not end with one and the relative part does not
    // start with one: base "docs" and "page.html" give "docs/page.html".
    if (!(relative.starts_with("/") || address.ends_with("/")))
        address += "/";
    address += relative;
    return action->SetDestination(CString(address.c_str()));
}

// Any other object type leaves `*out` as it was and returns false.
bool CLinkStuff::GetFixedOrIntegerValueIntoFixed(const host::CosObj& value, long* out)
{
    if (!out)
        return false;
    switch (host::cosType(value)) {
    case host::CosType::Fixed: *out = host::cosFixedValue(value); return true;
    // An integer n becomes n × 65536 in 16.16: 3 gives 196608.
    case host::CosType::Integer: *out = host::fixedFromInt(host::cosIntegerValue(value)); return true;
    default: return false;
    }
}

bool CLinkStuff::ChangeZoomInThisActionCos(CPDFAction* action, host::ASFixedRect rect, long zoom,
                                           const host::ASCab* settings)
{
    if (!action || !settings || !action->IsPDActionValid())
        return false;
    const int32_t from = settings->getInteger("kPILMagnifFrom", 0);
    const int32_t to = settings->getInteger("kPILMagnifTo", 0);
    // A target code outside 1..5, the default 0 included, returns before the action is read.
    if (to < 1 || to > 5)
        return false;
    // These are the values written when the old destination has none; `read` overwrites one only
    // when its array entry is a number.
    long left = rect.left, top = rect.top, z = zoom;
    try {
        const host::CosObj object = *action;
        const bool isDict = host::cosType(object) == host::CosType::Dictionary;
        const host::CosObj dest = isDict ? host::cosDictGet(object, "D") : object;
        // A bare destination array as the action cannot be handed back to
        // the link that holds it: it is left alone.
        if (!isDict || host::cosType(dest) != host::CosType::Array)
            return false;
        // In an explicit destination index 0 is the page and index 1 the view name; the numbers
        // follow from index 2.
        const host::CosObj fit = host::cosArrayGet(dest, 1);
        if (host::cosType(fit) != host::CosType::Name)
            return false;
        const std::string view = host::atomToString(host::cosNameValue(fit));
        auto read = [&](int index, long& into) { GetFixedOrIntegerValueIntoFixed(host::cosArrayGet(dest, index), &into); };
        bool matches = false;
        // Codes 2 and 5 both require "XYZ", but 2 takes the old position only when the zoom entry
        // is a nonzero fixed number; an unknown code matches nothing.
        switch (from) {
        case 0: matches = true; break;
        case 1: matches = view == "Fit"; break;
        case 3:
        case 4:
            matches = view == (from == 3 ? "FitH" : "FitBH");
            if (matches)
                read(2, top);
            break;
        case 5:
            matches = view == "XYZ";
            if (matches) {
                read(4, z);
                read(2, left);
                read(3, top);
            }
            break;
        case 2: {
            matches = view == "XYZ";
            const host::CosObj zoomObj = host::cosArrayGet(dest, 4);
            if (matches && host::cosType(zoomObj) == host::CosType::Fixed && host::cosFixedValue(zoomObj) != 0) {
                read(4, z);
                read(2, left);
                read(3, top);
            }
            break;
        }
        default: break;
        }
        if (!matches)
            return false;

        const host::CosDoc doc = host::cosDocOf(dest);
        // The new array is indirect exactly when the old one was, and keeps the old page entry at
        // index 0.
        const host::CosObj replacement = host::cosNewArray(doc, host::cosIsIndirect(dest), 5);
        auto name = [&](const char* text) { return host::cosNewName(doc, false, host::atomFromString(text)); };
        auto number = [&](long value) { return host::cosNewFixed(doc, false, static_cast<host::ASFixed>(value)); };
        host::cosArrayPut(replacement, 0, host::cosArrayGet(dest, 0));
        switch (to) {
        case 1: host::cosArrayPut(replacement, 1, name("Fit")); break;
        case 2:
            host::cosArrayPut(replacement, 1, name("XYZ"));
            host::cosArrayPut(replacement, 2, number(left));
            host::cosArrayPut(replacement, 3, number(top));
            // Actual Size is written as an XYZ view with zoom 1.0, that is 100%.
            host::cosArrayPut(replacement, 4, number(host::FixedOne));
            break;
        case 3:
        case 4:
            host::cosArrayPut(replacement, 1, name(to == 3 ? "FitH" : "FitBH"));
            host::cosArrayPut(replacement, 2, number(top));
            break;
        case 5:
            host::cosArrayPut(replacement, 1, name("XYZ"));
            host::cosArrayPut(replacement, 2, number(left));
            host::cosArrayPut(replacement, 3, number(top));
            // A null zoom in an XYZ destination leaves the viewer's current zoom as it is.
            host::cosArrayPut(replacement, 4, host::cosNewNull());
            break;
        }
        // D is replaced only in this last step, so a host error caught below leaves the action's
        // destination as it was.
        host::cosDictPut(object, "D", replacement);
        (void)z;
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}
