// Form-field helpers of the merge: per-copy field names, field kinds, the
// read-only test and highlighting of field backgrounds.
#pragma once

#include <string>
#include <unordered_map>

#include "host/color.h"
#include "host/forms.h"

class CDPProSettings;

// What a field is, from its own dictionary.
enum class FieldKind : int {
    Text = 0,
    ImageButton = 1,
    CheckBox = 2,
    RadioButton = 3,
    PushButton = 4,
    ComboBox = 5,
    ListBox = 6,
    Signature = 7,
    Other = 8,
};

// The highlighting of one merge.
struct HighlightOptions {
    bool on = false;
    // True: fields left without a value; false: fields whose value holds
    // `text`, letter case of ASCII letters ignored.
    bool blankFields = true;
    std::string text;
    // 0x00BBGGRR.
    int color = 0;

    static HighlightOptions From(const CDPProSettings& settings);
    bool Qualifies(const std::string& utf8Value) const;
    host::PDColorValue ColorValue() const;
};

// Gives every root field of a document its name followed by "_" and a copy
// number, and back. Names are PDF text: the old names are kept, so a name
// of any length or encoding comes back as it was.
class FieldRenamer {
public:
    // Renames; the copy number is the number of passes made so far plus one.
    void MakeUnique(const host::PDDoc& doc);
    void Restore(const host::PDDoc& doc);
    int NextCopyNumber() const { return mCopyNumber; }

private:
    int mCopyNumber = 1;
    // Root field dictionary (object number) -> its /T bytes.
    std::unordered_map<int, std::string> mOldNames;
};

namespace UFieldUtils {

FieldKind GetFieldType(const host::PDField& field);
bool IsFieldReadOnly(const host::PDField& field);
// Paints the background of the field's widgets (a terminal field's own
// widgets, or the direct kids of a parent).
void HighlightField(const host::PDField& field, const host::PDColorValue& color);
// Paints the field when its value qualifies, else gives it the background
// the same-named field of the template has (none when that has none).
void HighlightField(const HighlightOptions& options, const host::PDDoc& templ, const host::PDDoc& target,
                    const std::string& name, const host::PDField& field, const std::string& utf8Value);

} // namespace UFieldUtils
