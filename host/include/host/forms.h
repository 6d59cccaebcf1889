// Form fields: the document's interactive form.
//
// Fields are listed in a stable order: depth first through /Fields and
// each field's /Kids, parents before their children, in array order. A
// field's full name joins the partial names (/T, PDF text) of it and its
// ancestors with "."; names are UTF-8. Walks of the field tree are guarded
// against cycles and depth. Every change sets the document's needs-save
// flag; a value or colour change regenerates the widgets' appearances, so
// what a viewer shows (and what flattening keeps) is the new value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/annotations.h"
#include "host/color.h"
#include "host/cos.h"
#include "host/pd.h"

namespace host {

class PDField {
public:
    PDField() = default;
    explicit PDField(CosObj dict) : m_dict(std::move(dict)) {}
    const CosObj& cosObj() const { return m_dict; }
    bool isNull() const { return m_dict.isNull(); }
    bool operator==(const PDField& other) const { return m_dict == other.m_dict; }

private:
    CosObj m_dict;
};

namespace fieldflags {
constexpr uint32_t ReadOnly = 1u << 0;
constexpr uint32_t Required = 1u << 1;
constexpr uint32_t NoExport = 1u << 2;
constexpr uint32_t Multiline = 1u << 12;
constexpr uint32_t Password = 1u << 13;
constexpr uint32_t NoToggleToOff = 1u << 14;
constexpr uint32_t Radio = 1u << 15;
constexpr uint32_t Pushbutton = 1u << 16;
constexpr uint32_t Combo = 1u << 17;
constexpr uint32_t Comb = 1u << 24;
} // namespace fieldflags

// Every field with no child field (a field whose kids are only widgets),
// in the stable order above, each once; with `includeParents`, the fields
// that hold other fields too, each before its children.
std::vector<PDField> formFields(const PDDoc& doc, bool includeParents = false);
// The field of that full name (terminal or not), or the null field. The
// index behind it is built once and kept while the names it answers still
// match, so a lookup costs the same in a form of any size; a name it lacks
// is looked for again in a rebuilt index when the document changed since,
// so fields renamed through Cos are found under their new names.
PDField fieldByName(const PDDoc& doc, std::string_view fullName);
std::string fieldFullName(const PDField& field);
bool fieldIsTerminal(const PDField& field);
// /FT, inherited ("Tx", "Btn", "Ch", "Sig"); NullAtom when none.
ASAtom fieldType(const PDField& field);
// /Ff, inherited.
uint32_t fieldFlags(const PDField& field);
// Sets the bits of `mask` to those of `value` on the field itself.
void setFieldFlags(const PDField& field, uint32_t mask, uint32_t value);
// The widget annotations of a terminal field (the field itself when field
// and widget are one dictionary).
std::vector<PDAnnot> fieldWidgets(const PDField& field);

// /MaxLen, inherited: the most characters a text field takes; 0 when it
// sets none.
size_t fieldMaxLength(const PDField& field);

// /V, inherited; the null object when there is none.
CosObj fieldValue(const PDField& field);
// /V as UTF-8: a text string decoded, a name's text, a list's first item.
std::string fieldValueText(const PDField& field);
// How much of a text or choice field's value its widgets show.
struct FieldValueFit {
    // Every widget shows the whole value.
    bool whole = true;
    // The value's whole characters that show something (a letter with its
    // marks, a conjunct, with the joiners and marks beside it that show
    // nothing: host/text_breaks.h), counted when the field sets /MaxLen,
    // and /MaxLen (0 when the field sets none). A value longer than /MaxLen is kept
    // whole in the field; a comb field shows as many of its characters as
    // it has cells.
    size_t characters = 0;
    size_t maxLength = 0;
    bool longerThanMaxLength() const { return maxLength > 0 && characters > maxLength; }
};

// Writes /V as PDF text (text and choice fields) or as a name (buttons:
// each widget's /AS becomes that state where it has one, else /Off), then
// regenerates the appearances and answers how the value fits them (a
// button's always does). A check box widget with no appearance states (or
// the single widget of a radio button) gets them drawn first: the state
// set, showing its /MK /CA mark, and /Off. Raises BadParameter for a field
// that is not terminal.
FieldValueFit setFieldValueText(const PDField& field, std::string_view utf8);

// /MK /BG of a widget; false when it has none.
bool widgetBackgroundColor(const PDAnnot& widget, PDColorValue& color);
// /MK /BC and /BG (null: no colour), then the widget's appearance again.
void setWidgetColors(const PDAnnot& widget, const PDColorValue* border, const PDColorValue* background);
// Draws the normal appearance of each widget of a text or choice field
// from its value, /DA, /Q and /MK: background, border, then the text in the
// /DA font (and system fonts for what it lacks), left, centred or right:
// - one line, line breaks drawn as blanks;
// - a multiline field's value broken where it breaks and wrapped at the
//   widget's width where the Unicode line breaking rules allow, by the
//   widths of the fonts that draw it (a word wider than the widget between
//   characters), from the top; lines below the widget's bottom are not
//   drawn;
// - a comb field (not multiline nor password, with /MaxLen) one whole
//   character that shows something a cell, the widget's width cut into
//   /MaxLen cells, from the left.
// A /DA size of 0 takes the largest size up to 12 pt, and not below 4, at
// which the value fits: one line or every character in its cell across the
// width, every wrapped line within the height. Answers how the value fits.
FieldValueFit regenerateAppearance(const PDField& field);

// Makes the widgets of pages first..last (0-based, inclusive) part of the
// page content, then takes them off the pages and out of the form; fields
// left without widgets go too, and the form when no field is left. Text
// and choice widgets without an appearance (or all of them, when the form
// asks viewers to draw appearances) are drawn from their values first.
void flattenPages(const PDDoc& doc, int first, int last);

} // namespace host
