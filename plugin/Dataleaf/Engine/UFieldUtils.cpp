/*
 * Renames a document's root fields for each copy and restores them, classifies a field from its
 * own dictionary, and paints widget backgrounds for highlighting. HighlightOptions turns the
 * settings into a test on a merged value and an RGB colour. The options overload of HighlightField
 * either paints that colour or copies the template field's background. Both paths end in
 * PaintBackground, which writes /MK /BG and regenerates the appearance of text and choice fields.
 * Restore knows only the names saved by the most recent MakeUnique, so calls come in pairs.
 */
#include "UFieldUtils.h"

#include <QByteArray>
#include <set>
#include <vector>

#include "CDPProSettings.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/text.h"

namespace {

// These /Ff bits are read from the field's own dictionary, not inherited, unlike the flags
// FieldValues uses.
constexpr uint32_t kRadio = 0x8000;
constexpr uint32_t kPushButton = 0x10000;
constexpr uint32_t kCombo = 0x20000;

bool IsType(const host::CosObj& dict, const char* name)
{
    const host::CosObj type = host::cosDictGet(dict, "FT");
    return host::cosType(type) == host::CosType::Name && host::cosNameValue(type) == host::atomFromString(name);
}

// /Ff of the field's own dictionary; -1 when absent.
int64_t OwnFlags(const host::CosObj& dict)
{
    const host::CosObj flags = host::cosDictGet(dict, "Ff");
    if (host::cosType(flags) != host::CosType::Integer)
        return -1;
    // The cast through uint32_t makes a negative stored value non-negative, so -1 only ever means
    // absent.
    return static_cast<uint32_t>(host::cosIntegerValue(flags));
}

bool IsImage(const host::CosObj& dict)
{
    const host::CosObj mk = host::cosDictGet(dict, "MK");
    if (host::cosType(mk) != host::CosType::Dictionary)
        return false;
    const host::CosObj tp = host::cosDictGet(mk, "TP");
    // A /MK /TP greater than 0 makes GetFieldType report an image button.
    return host::cosType(tp) == host::CosType::Integer && host::cosIntegerValue(tp) > 0;
}

// Sets or removes /MK /BG and redraws a text or choice field's widgets;
// the border colour stays as it is.
void PaintBackground(const host::PDAnnot& widget, const host::PDColorValue* background)
{
    const host::CosObj& dict = widget.cosObj();
    const host::CosDoc cos = host::cosDocOf(dict);
    host::CosObj mk = host::cosDictGet(dict, "MK");
    if (host::cosType(mk) != host::CosType::Dictionary) {
        // With no /MK and nothing to remove, the widget is left unchanged rather than given an
        // empty dictionary.
        if (!background)
            return;
        mk = host::cosNewDict(cos, false);
        host::cosDictPut(dict, "MK", mk);
    }
    if (background) {
        const int components = host::colorComponents(background->space);
        host::CosObj array = host::cosNewArray(cos, false, components);
        for (int i = 0; i < components; ++i)
            host::cosArrayInsert(array, i, host::cosNewReal(cos, false, background->value[static_cast<size_t>(i)] / 65536.0));
        host::cosDictPut(mk, "BG", array);
    } else {
        host::cosDictRemove(mk, "BG");
    }
    // A widget dictionary that has its own /T is the field itself; otherwise its /Parent is the
    // field.
    const host::PDField field(host::cosDictKnown(dict, "T") ? dict : host::cosDictGet(dict, "Parent"));
    const host::ASAtom type = host::fieldType(field);
    // Only text and choice fields are redrawn here, so other fields keep their current appearance.
    if (type == host::atomFromString("Tx") || type == host::atomFromString("Ch"))
        host::regenerateAppearance(field);
}

bool HasFlag(int64_t flags, uint32_t bit)
{
    return flags >= 0 && (flags & bit) != 0;
}

} // namespace

HighlightOptions HighlightOptions::From(const CDPProSettings& settings)
{
    HighlightOptions options;
    // "(none)" paints nothing (rather than black backgrounds under black
    // text), also when highlighting is on but no colour was ever chosen.
    options.on = settings.GetHighlightOn() && settings.GetHighlightColorIndex() != 0;
    options.blankFields = settings.GetHighlightBlankFields();
    options.text = settings.GetHighlightString();
    options.color = settings.GetHighlightColor();
    return options;
}

bool HighlightOptions::Qualifies(const std::string& utf8Value) const
{
    if (blankFields)
        return utf8Value.empty();
    // An empty `text` qualifies every value, because every byte array contains the empty one.
    return QByteArray::fromStdString(utf8Value).toLower().contains(QByteArray::fromStdString(text).toLower());
}

host::PDColorValue HighlightOptions::ColorValue() const
{
    host::PDColorValue value;
    value.space = host::PDColorSpace::RGB;
    // Each byte b is b/256 as 16.16 fixed point.
    value.value[0] = static_cast<host::ASFixed>((color & 0xFF) << 8);
    value.value[1] = static_cast<host::ASFixed>(((color >> 8) & 0xFF) << 8);
    value.value[2] = static_cast<host::ASFixed>(((color >> 16) & 0xFF) << 8);
    return value;
}

void FieldRenamer::MakeUnique(const host::PDDoc& doc)
{
    const uint32_t flags = host::documentFlags(doc);
    const host::CosDoc cos = host::cosDocOf(doc);
    mOldNames.clear();
    for (const host::PDField& field : host::formFields(doc, true)) {
        const host::CosObj& dict = field.cosObj();
        // Only root fields, those without /Parent but with /T, are renamed. For example, "Name"
        // becomes "Name_2" on the second pass.
        if (host::cosDictKnown(dict, "Parent") || !host::cosDictKnown(dict, "T"))
            continue;
        const std::string old = host::cosStringValue(host::cosDictGet(dict, "T"));
        const std::string name = host::pdfTextToUtf8(old) + "_" + std::to_string(mCopyNumber);
        mOldNames[host::cosObjectNumber(dict)] = old;
        host::cosDictPut(dict, "T", host::cosNewString(cos, false, host::utf8ToPdfText(name)));
    }
    ++mCopyNumber;
    // The needs-save mark is cleared only when it was clear before, so renaming never makes the
    // document look changed.
    if ((flags & host::docflags::NeedsSave) == 0)
        host::clearDocumentFlags(doc, host::docflags::NeedsSave);
}

void FieldRenamer::Restore(const host::PDDoc& doc)
{
    const uint32_t flags = host::documentFlags(doc);
    const host::CosDoc cos = host::cosDocOf(doc);
    for (const host::PDField& field : host::formFields(doc, true)) {
        const host::CosObj& dict = field.cosObj();
        const auto old = mOldNames.find(host::cosObjectNumber(dict));
        if (old != mOldNames.end() && !host::cosDictKnown(dict, "Parent"))
            host::cosDictPut(dict, "T", host::cosNewString(cos, false, old->second));
    }
    mOldNames.clear();
    if ((flags & host::docflags::NeedsSave) == 0)
        host::clearDocumentFlags(doc, host::docflags::NeedsSave);
}

namespace UFieldUtils {

FieldKind GetFieldType(const host::PDField& field)
{
    const host::CosObj& dict = field.cosObj();
    const int64_t flags = OwnFlags(dict);
    if (IsType(dict, "Tx"))
        return FieldKind::Text;
    if (IsType(dict, "Btn")) {
        // The image test comes before the flags, so a check box with an icon counts as an image
        // button.
        if (IsImage(dict))
            return FieldKind::ImageButton;
        // A button with neither flag, or with no /Ff at all, is a check box.
        if (!HasFlag(flags, kRadio) && !HasFlag(flags, kPushButton))
            return FieldKind::CheckBox;
        if (HasFlag(flags, kRadio))
            return FieldKind::RadioButton;
        return FieldKind::PushButton;
    }
    if (IsType(dict, "Ch"))
        return HasFlag(flags, kCombo) ? FieldKind::ComboBox : FieldKind::ListBox;
    if (IsType(dict, "Sig"))
        return FieldKind::Signature;
    return FieldKind::Other;
}

bool IsFieldReadOnly(const host::PDField& field)
{
    return (host::fieldFlags(field) & host::fieldflags::ReadOnly) != 0;
}

void HighlightField(const host::PDField& field, const host::PDColorValue& color)
{
    // The fields below are walked from a list of their own, however deep a
    // form nests them; a field met again is not walked twice.
    std::vector<host::PDField> waiting{field};
    std::set<int> seen;
    while (!waiting.empty()) {
        const host::PDField current = waiting.back();
        waiting.pop_back();
        const host::CosObj dict = current.cosObj();
        // A direct object has no object number, so it is never skipped.
        if (host::cosIsIndirect(dict) && !seen.insert(host::cosObjectNumber(dict)).second)
            continue;
        if (host::fieldIsTerminal(current)) {
            for (const host::PDAnnot& widget : host::fieldWidgets(current))
                PaintBackground(widget, &color);
            continue;
        }
        const host::CosObj kids = host::cosDictGet(dict, "Kids");
        if (host::cosType(kids) != host::CosType::Array)
            throw host::PluginError(-1, "a parent field without kids");
        // The kids are pushed in reverse, so they are popped and painted in /Kids order.
        for (int i = host::cosArrayLength(kids) - 1; i >= 0; --i)
            waiting.emplace_back(host::cosArrayGet(kids, i));
    }
}

void HighlightField(const HighlightOptions& options, const host::PDDoc& templ, const host::PDDoc& target,
                    const std::string& name, const host::PDField& field, const std::string& utf8Value)
{
    if (options.Qualifies(utf8Value)) {
        HighlightField(field, options.ColorValue());
        return;
    }
    const host::PDField original = host::fieldByName(templ, name);
    const host::PDField painted = host::fieldByName(target, name);
    if (original.isNull() || painted.isNull())
        return;
    host::PDColorValue background;
    const std::vector<host::PDAnnot> widgets = host::fieldWidgets(original);
    // Only the first widget of the template field is asked for its background colour.
    if (!widgets.empty() && host::widgetBackgroundColor(widgets.front(), background)) {
        HighlightField(painted, background);
        return;
    }
    // The template draws no background: none here either.
    if (host::fieldIsTerminal(painted))
        for (const host::PDAnnot& widget : host::fieldWidgets(painted))
            PaintBackground(widget, nullptr);
}

} // namespace UFieldUtils
