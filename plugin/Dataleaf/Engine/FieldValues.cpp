/*
 * Turns a record's text into the value a check box, radio button or choice field stores, or into
 * the list of values it would take. MatchFieldValue reads the field's inherited type and flags,
 * sends buttons other than push buttons to MatchButton and choice fields to MatchChoice, and
 * returns any other field's text unchanged. Both matchers try an exact match first, then one that
 * ignores letter case, then their own fallbacks. Along the way they fill `accepted`, so that
 * DescribeRefusedValue can list the choices when `value` stays empty.
 */
#include "FieldValues.h"

#include <QString>
#include <algorithm>

#include "host/core.h"
#include "host/cos.h"
#include "host/text.h"

namespace {

constexpr const char* kOff = "Off";
// Bit 19 of /Ff. MatchFieldValue tests it together with the combo flag, and only a combo box with
// both bits may take any text.
constexpr uint32_t kEditable = 1u << 18;
// The words spreadsheets and forms use for a ticked and an empty box.
constexpr const char* kOnWords[] = {"yes", "y", "true", "1", "on", "x", "checked"};
// The empty word counts as off. OneOf trims before comparing, so a blank cell, or a cell of
// spaces, unticks a check box.
constexpr const char* kOffWords[] = {"no", "n", "false", "0", "off", "", "unchecked"};

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The comparison goes through QString, so letter case is ignored for non-ASCII letters as well
    // as A to Z.
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

bool OneOf(const std::string& value, const auto& words)
{
    // Trimming first lets " Yes " match "yes".
    const QString trimmed = QString::fromUtf8(value).trimmed();
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* word) { return trimmed.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; });
}

// Strings are decoded as PDF text and names come from their atom. Any other type, such as a
// number, gives empty text, so such an /Opt entry never matches a non-empty value.
std::string Text(const host::CosObj& obj)
{
    if (host::cosType(obj) == host::CosType::String)
        return host::pdfTextToUtf8(host::cosStringValue(obj));
    if (host::cosType(obj) == host::CosType::Name)
        return host::atomToString(host::cosNameValue(obj));
    return {};
}

// The on state of each widget, in widget order (empty for a widget without
// one).
std::vector<std::string> WidgetOnStates(const host::PDField& field)
{
    std::vector<std::string> states;
    for (const host::PDAnnot& widget : host::fieldWidgets(field)) {
        std::string on;
        const host::CosObj ap = host::cosDictGet(widget.cosObj(), "AP");
        const host::CosObj normal =
            host::cosType(ap) == host::CosType::Dictionary ? host::cosDictGet(ap, "N") : host::CosObj();
        if (host::cosType(normal) == host::CosType::Dictionary)
            host::cosEnumerate(normal, [&](const host::CosObj& key, const host::CosObj&) {
                const std::string name = host::atomToString(host::cosNameValue(key));
                // The callback returns false once it meets a name other than Off, so the first
                // such key of /AP /N becomes the widget's on state.
                if (name != kOff)
                    on = name;
                return on.empty();
            });
        // An empty state is still pushed, so an index into this vector stays a widget index, which
        // MatchButton pairs with the n-th /Opt entry.
        states.push_back(on);
    }
    return states;
}

std::vector<std::string> Unique(const std::vector<std::string>& values)
{
    std::vector<std::string> unique;
    // Drops empty states and repeats while keeping the order first seen. For example, widget
    // states {"A", "", "A", "B"} give {"A", "B"}.
    for (const std::string& value : values)
        if (!value.empty() && std::find(unique.begin(), unique.end(), value) == unique.end())
            unique.push_back(value);
    return unique;
}

// The /Opt entries: export value and shown text.
std::vector<std::pair<std::string, std::string>> Options(const host::PDField& field)
{
    std::vector<std::pair<std::string, std::string>> options;
    const host::CosObj opt = host::cosDictGet(field.cosObj(), "Opt");
    if (host::cosType(opt) != host::CosType::Array)
        return options;
    for (int i = 0; i < host::cosArrayLength(opt); ++i) {
        const host::CosObj entry = host::cosArrayGet(opt, i);
        // An entry [export shown] gives both texts. A lone entry serves as both, so its export
        // value and shown text are equal.
        if (host::cosType(entry) == host::CosType::Array && host::cosArrayLength(entry) >= 2)
            options.emplace_back(Text(host::cosArrayGet(entry, 0)), Text(host::cosArrayGet(entry, 1)));
        else
            options.emplace_back(Text(entry), Text(entry));
    }
    return options;
}

FieldValueMatch MatchButton(const host::PDField& field, const std::string& value, bool checkBox)
{
    const std::vector<std::string> widgetStates = WidgetOnStates(field);
    std::vector<std::string> states = Unique(widgetStates);
    // A box drawn by the merge itself gets the usual on state.
    if (states.empty())
        states.push_back("Yes");
    // Off is always last, so states.front() is the first on state, or "Yes" when no widget has
    // one.
    states.push_back(kOff);
    FieldValueMatch match;
    // The states are listed as accepted even when a match succeeds, since only a refusal message
    // reads the list.
    for (const std::string& state : states)
        match.accepted.emplace_back(state, std::string());
    for (const std::string& state : states)
        if (state == value) {
            match.value = state;
            return match;
        }
    for (const std::string& state : states)
        if (SameIgnoringCase(state, value)) {
            match.value = state;
            return match;
        }
    if (checkBox) {
        // For example, with states {"Ja", "Off"}, the value "TRUE" matches no state, but OneOf
        // finds it among the on words and stores "Ja". A word in neither table leaves the value
        // empty.
        if (OneOf(value, kOnWords))
            match.value = states.front();
        else if (OneOf(value, kOffWords))
            match.value = kOff;
        return match;
    }
    // Export values: the n-th entry of /Opt names the n-th widget's state.
    const auto options = Options(field);
    // Pairs /Opt entries with widgets by position. With /Opt [(Small) (Large)] and widget states
    // {"0", "1"}, the value "large" matches the second entry and stores "1". Widgets without an on
    // state are skipped.
    for (size_t i = 0; i < options.size() && i < widgetStates.size(); ++i)
        if (!widgetStates[i].empty() && SameIgnoringCase(options[i].first, value)) {
            match.value = widgetStates[i];
            return match;
        }
    // Export values that are not already states are added to the list, so a refusal names them
    // too.
    for (const auto& option : options)
        if (std::find(states.begin(), states.end(), option.first) == states.end())
            match.accepted.emplace_back(option.first, std::string());
    // A blank value means no button is chosen. Any other unmatched text leaves the value empty,
    // which is a refusal.
    if (QString::fromUtf8(value).trimmed().isEmpty())
        match.value = kOff;
    return match;
}

FieldValueMatch MatchChoice(const host::PDField& field, const std::string& value, bool editable)
{
    FieldValueMatch match;
    const auto options = Options(field);
    for (const auto& [exported, shown] : options)
        if (exported == value) {
            match.value = exported;
            return match;
        }
    // The second pass accepts the shown text as well, but it always stores the export value.
    for (const auto& [exported, shown] : options)
        if (SameIgnoringCase(exported, value) || SameIgnoringCase(shown, value)) {
            match.value = exported;
            return match;
        }
    if (editable || QString::fromUtf8(value).trimmed().isEmpty()) {
        // An editable combo box keeps the text exactly as written, spaces included. Any other
        // choice field given a blank value stores the empty string, which clears it.
        match.value = editable ? value : std::string();
        return match;
    }
    for (const auto& [exported, shown] : options)
        match.accepted.emplace_back(exported, shown == exported ? std::string() : shown);
    return match;
}

} // namespace

FieldValueMatch MatchFieldValue(const host::PDField& field, const std::string& utf8)
{
    // Type and flags as the field inherits them.
    const host::ASAtom type = host::fieldType(field);
    const uint32_t flags = host::fieldFlags(field);
    if (type == host::atomFromString("Btn") && !(flags & host::fieldflags::Pushbutton))
        return MatchButton(field, utf8, !(flags & host::fieldflags::Radio));
    if (type == host::atomFromString("Ch"))
        return MatchChoice(field, utf8, (flags & host::fieldflags::Combo) && (flags & kEditable));
    // Text fields, push buttons and all other types take the text as it is, with no accepted list.
    return FieldValueMatch{utf8, {}};
}

std::string DescribeRefusedValue(const std::string& fieldName, const std::string& utf8, const FieldValueMatch& match)
{
    std::string takes;
    for (size_t i = 0; i < match.accepted.size(); ++i) {
        // Joins the entries, putting " or " before the last one. For example, three entries give
        // "\"A\", \"B\" or \"C\"".
        if (i > 0)
            takes += i + 1 == match.accepted.size() ? " or " : ", ";
        const auto& [value, shown] = match.accepted[i];
        takes += "\"" + value + "\"" + (shown.empty() ? std::string() : " (\"" + shown + "\")");
    }
    // An empty list prints "no value", for example for a choice field without /Opt.
    if (takes.empty())
        takes = "no value";
    return "the field \"" + fieldName + "\" takes " + takes + ", not \"" + utf8 + "\"";
}
