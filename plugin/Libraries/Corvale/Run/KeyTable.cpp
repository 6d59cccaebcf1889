/*
 * Carries out the key table. Each lookup walks the table in order and takes the first entry whose
 * name matches, either plainly or by its '#' pattern. A reader asks the cabinet only when the
 * stored kind fits the key's kind, and otherwise answers the table's default. The checks go the
 * other way: they walk the given cabinet's keys in its own order and join one misfit or range
 * refusal per key the table names.
 */
#include "Libraries/Corvale/Run/KeyTable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/text.h"

namespace run {

namespace {

// String, and any value outside the four kinds, answers the cabinet's String kind.
host::CabinetValueKind CabinetKind(KeyKind kind)
{
    switch (kind) {
    case KeyKind::Integer:
        return host::CabinetValueKind::Integer;
    case KeyKind::Boolean:
        return host::CabinetValueKind::Boolean;
    case KeyKind::Double:
        return host::CabinetValueKind::Double;
    case KeyKind::String:
        break;
    }
    return host::CabinetValueKind::String;
}

// Whether `key` is `name`, or `name` ends in '#' and `key` is its text
// followed by one or more digits.
bool Matches(const char* name, const std::string& key)
{
    // Example: name "key#" and key "key12" give a stem of 3; "key" matches and "12" is all digits,
    // so true. "key" alone is refused, since at least one digit must follow the stem. A name
    // without '#' must equal the key exactly.
    const size_t length = std::strlen(name);
    if (length == 0 || name[length - 1] != '#')
        return key == name;
    const size_t stem = length - 1;
    if (key.size() <= stem || key.compare(0, stem, name, stem) != 0)
        return false;
    for (size_t at = stem; at < key.size(); ++at)
        if (!std::isdigit(static_cast<unsigned char>(key[at])))
            return false;
    return true;
}

// The table's entry of a key read as `kind`; null when it has none.
const Key* Readable(const KeyTable& table, const std::string& key, KeyKind kind)
{
    // An entry of another kind counts as none, so a reader of the wrong kind answers 0, false or
    // the empty string.
    const Key* entry = table.Find(key);
    if (!entry || entry->kind != kind)
        return nullptr;
    return entry;
}

bool Fits(const host::ASCab& settings, const std::string& key, KeyKind kind)
{
    // Judged on the kind the cabinet holds under `key`; the readers ask the cabinet only when this
    // holds.
    return host::kindFits(CabinetKind(kind), settings.kindOf(key));
}

// A number as the refusals write it: whole numbers without a point, others
// with up to 12 significant digits, "nan" and "inf" as such.
std::string NumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

} // namespace

bool Key::Admits(double value) const
{
    // A ranged key refuses NaN and the infinities even when its ends are infinite.
    if (!ranged)
        return true;
    return std::isfinite(value) && value >= low && value <= high;
}

std::string Key::Refusal(double value, const std::string& given) const
{
    return "The setting " + (given.empty() ? std::string(name) : given) + " is " + NumberText(value) + "; it must be "
           + (kind == KeyKind::Double ? "a number " : "") + "between " + NumberText(low) + " and "
           + NumberText(high) + ".";
}

void PutDefault(host::ASCab& cabinet, const Key& key)
{
    switch (key.kind) {
    case KeyKind::Integer:
        cabinet.putInteger(key.name, static_cast<int32_t>(key.number));
        break;
    case KeyKind::Boolean:
        cabinet.putBoolean(key.name, key.number != 0);
        break;
    case KeyKind::Double:
        cabinet.putDouble(key.name, key.number);
        break;
    case KeyKind::String:
        cabinet.putString(key.name, key.text);
        break;
    }
}

const Key* KeyTable::Find(const std::string& key) const
{
    // First match wins, in table order: With appends, so an entry of the base table shadows a
    // later one matching the same key.
    for (const Key& entry : mKeys)
        if (Matches(entry.name, key))
            return &entry;
    return nullptr;
}

void KeyTable::Put(host::ASCab& keys) const
{
    for (const Key& entry : mKeys)
        PutDefault(keys, entry);
}

void KeyTable::PutDefaults(host::ASCab& settings) const
{
    for (const Key& entry : mKeys)
        if (std::strchr(entry.name, '#') == nullptr)
            PutDefault(settings, entry);
}

int32_t KeyTable::Integer(const host::ASCab& settings, const std::string& key) const
{
    const Key* entry = Readable(*this, key, KeyKind::Integer);
    const int32_t fallback = entry ? static_cast<int32_t>(entry->number) : 0;
    return Fits(settings, key, KeyKind::Integer) ? settings.getInteger(key, fallback) : fallback;
}

bool KeyTable::Boolean(const host::ASCab& settings, const std::string& key) const
{
    const Key* entry = Readable(*this, key, KeyKind::Boolean);
    const bool fallback = entry && entry->number != 0;
    return Fits(settings, key, KeyKind::Boolean) ? settings.getBoolean(key, fallback) : fallback;
}

double KeyTable::Double(const host::ASCab& settings, const std::string& key) const
{
    const Key* entry = Readable(*this, key, KeyKind::Double);
    const double fallback = entry ? entry->number : 0;
    return Fits(settings, key, KeyKind::Double) ? settings.getDouble(key, fallback) : fallback;
}

std::string KeyTable::String(const host::ASCab& settings, const std::string& key) const
{
    const Key* entry = Readable(*this, key, KeyKind::String);
    const char* fallback = entry ? entry->text : "";
    if (!Fits(settings, key, KeyKind::String))
        return fallback;
    // A value stored as host text is read as UTF-8; a null text, like a null string below, gives
    // the default.
    if (settings.kindOf(key) == host::CabinetValueKind::Text) {
        const host::ASText* text = settings.getText(key);
        return text ? text->utf8() : fallback;
    }
    const char* value = settings.getString(key, fallback);
    return value ? value : fallback;
}

std::vector<host::KindMisfit> KeyTable::Misfits(const host::ASCab& given) const
{
    std::vector<host::KindMisfit> misfits;
    for (const std::string& key : given.keys()) {
        const Key* entry = Find(key);
        if (!entry)
            continue;
        const host::CabinetValueKind wanted = CabinetKind(entry->kind);
        if (!host::kindFits(wanted, given.kindOf(key)))
            misfits.push_back({key, wanted, given.kindOf(key)});
    }
    return misfits;
}

std::string KeyTable::WrongKinds(const host::ASCab& given) const { return DescribeMisfits(Misfits(given)); }

std::string KeyTable::OutOfRange(const host::ASCab& given) const
{
    std::string said;
    for (const std::string& key : given.keys()) {
        const Key* entry = Find(key);
        // Unranged keys and values of the wrong kind are skipped, so a misfit is refused once, by
        // Misfits, not twice.
        if (!entry || !entry->ranged || !Fits(given, key, entry->kind))
            continue;
        // An Integer key is widened to a double, so Admits judges every kind on one scale.
        const double value = entry->kind == KeyKind::Integer ? double(given.getInteger(key, 0))
                                                             : given.getDouble(key, 0);
        if (!entry->Admits(value))
            said += (said.empty() ? "" : " ") + entry->Refusal(value, key);
    }
    return said;
}

std::string DescribeMisfits(const std::vector<host::KindMisfit>& misfits)
{
    std::string said;
    for (const host::KindMisfit& misfit : misfits)
        said += (said.empty() ? "\"" : "; \"") + misfit.key + "\" is read as " + host::settingTypeName(misfit.wanted)
                + ", not " + host::settingTypeName(misfit.given);
    return said;
}

} // namespace run
