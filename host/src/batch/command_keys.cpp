/*
 * Matches parameter keys against a table of known keys, where a known key ending in '#' stands for
 * its stem followed by digits, and reconciles value kinds with that table. kindMisfits reports
 * keys whose kind differs from the table's, treating string and text as interchangeable.
 * takeAsRead then converts between those two textual kinds in place. Keys with no table entry are
 * skipped by both.
 */
#include "host/command_keys.h"

#include "host/text.h"

#include <algorithm>
#include <cctype>

namespace host {

std::string tableKeyOf(const ASCab& keys, const std::string& key)
{
    if (keys.isKnown(key))
        return key;
    // With the known key "page#", "page12" matches, while "page" and "page1a" do not: at least one
    // character must follow the stem, and all of them must be digits.
    for (const std::string& known : keys.keys()) {
        if (known.empty() || known.back() != '#')
            continue;
        const std::string_view stem(known.data(), known.size() - 1);
        if (key.size() > stem.size() && key.compare(0, stem.size(), stem) == 0
            && std::all_of(key.begin() + static_cast<std::ptrdiff_t>(stem.size()), key.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            return known;
    }
    // An empty result means the key has no table entry, and both callers skip such keys.
    return {};
}

std::string settingTypeName(CabinetValueKind kind)
{
    switch (kind) {
    case CabinetValueKind::Integer: return "int";
    case CabinetValueKind::Boolean: return "bool";
    case CabinetValueKind::Double: return "double";
    case CabinetValueKind::String: return "string";
    case CabinetValueKind::Text: return "text";
    case CabinetValueKind::Atom: return "atom";
    // Kinds --set cannot give, which a parameters file may hold.
    case CabinetValueKind::Binary: return "binary";
    case CabinetValueKind::Cabinet: return "cabinet";
    default: return "another type";
    }
}

bool kindFits(CabinetValueKind wanted, CabinetValueKind given)
{
    const auto textual = [](CabinetValueKind kind) {
        return kind == CabinetValueKind::String || kind == CabinetValueKind::Text;
    };
    return wanted == given || (textual(wanted) && textual(given));
}

std::vector<KindMisfit> kindMisfits(const ASCab& keys, const ASCab& given)
{
    std::vector<KindMisfit> misfits;
    for (const std::string& key : given.keys()) {
        const std::string tableKey = tableKeyOf(keys, key);
        if (tableKey.empty())
            continue;
        const CabinetValueKind wanted = keys.kindOf(tableKey);
        if (!kindFits(wanted, given.kindOf(key)))
            misfits.push_back({key, wanted, given.kindOf(key)});
    }
    return misfits;
}

void takeAsRead(const ASCab& keys, ASCab& given)
{
    for (const std::string& key : given.keys()) {
        const std::string tableKey = tableKeyOf(keys, key);
        if (tableKey.empty())
            continue;
        const CabinetValueKind wanted = keys.kindOf(tableKey);
        const CabinetValueKind kind = given.kindOf(key);
        if (wanted == CabinetValueKind::String && kind == CabinetValueKind::Text) {
            const ASText* text = given.getText(key);
            // A missing text value becomes an empty string, so the key still ends up holding the
            // wanted kind.
            given.putString(key, text ? text->utf8() : std::string());
        } else if (wanted == CabinetValueKind::Text && kind == CabinetValueKind::String) {
            const char* string = given.getString(key);
            given.putText(key, ASText::fromUtf8(string ? string : ""));
        }
    }
}

} // namespace host
