/*
 * Implements the shared link checks. The enable test masks the active document's permissions
 * against three required bits. The relative-address test lowercases the text, then looks for a
 * leading scheme, a leading "//" or any absolute marker anywhere in it. The rectangle tests
 * convert fixed-point coordinates to float before comparing them.
 */
#include "Vezavi/LinkUtilities.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/pd.h"
#include "host/view_documents.h"

// Both dialog flags start at zero when the plugin loads.
unsigned short ULUtils::PageLinksDlgVisible = 0;
unsigned short ULUtils::KeywordLinksDlgVisible = 0;

namespace {

constexpr const char* kAbsoluteMarkers[] = {"http://", "https://", "ftp://",    "www.",     "www2.",
                                            "mailto:", "news://",  "gopher://", "callto://"};

// "letters:" at the start: letter, then letters, digits, "+", "-", ".".
bool StartsWithScheme(const std::string& text)
{
    // The cast to unsigned char keeps isalpha defined for bytes above 127.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // "file:x" returns true at the colon, while "a b:" returns false at the space before any
        // colon is reached.
        if (c == ':')
            return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // Text without a colon, such as "docs/page.html", has no scheme.
    return false;
}

// Fixed-point values are compared after conversion to float, so the equality tests work at single
// precision.
float Single(host::ASFixed value) { return static_cast<float>(host::fixedToDouble(value)); }

bool Within(float value, float low, float high) { return value >= low && value <= high; }

} // namespace

bool ULUtils::CheckEnabled()
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc)
        return false;
    // All three bits must be present; if any one is missing the result is false.
    constexpr uint32_t needed = host::permissions::Print | host::permissions::Edit | host::permissions::EditNotes;
    return (host::documentPermissions(doc->pdDoc()) & needed) == needed;
}

bool ULUtils::URLPathIsRelative(CString url)
{
    std::string text(static_cast<const char*>(url));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (StartsWithScheme(text) || text.starts_with("//"))
        return false;
    for (const char* marker : kAbsoluteMarkers)
        if (text.find(marker) != std::string::npos)
            return false;
    return true;
}

bool ULUtils::IsContinuousRect(const host::ASFixedRect* a, const host::ASFixedRect* b)
{
    if (Single(a->top) == Single(b->top) && Single(a->bottom) == Single(b->bottom))
        return true;
    return Single(a->left) == Single(b->left) && Single(a->right) == Single(b->right);
}

// For each of a and b, tests whether one of its vertical edges lies within the other's horizontal
// span and one of its horizontal edges within the other's vertical span. It assumes left ≤ right
// and bottom ≤ top.
bool ULUtils::IsOverlappedRect(const host::ASFixedRect* a, const host::ASFixedRect* b)
{
    auto meets = [](const host::ASFixedRect& p, const host::ASFixedRect& q) {
        const bool across = Within(Single(p.left), Single(q.left), Single(q.right))
                            || Within(Single(p.right), Single(q.left), Single(q.right));
        const bool upDown = Within(Single(p.bottom), Single(q.bottom), Single(q.top))
                            || Within(Single(p.top), Single(q.bottom), Single(q.top));
        return across && upDown;
    };
    // Both orders are tested because a rectangle enclosing the other has no edge inside it: with a
    // spanning 0..10 and b spanning 2..4 on both axes, meets(a,b) is false but meets(b,a) is true.
    return meets(*a, *b) || meets(*b, *a);
}
