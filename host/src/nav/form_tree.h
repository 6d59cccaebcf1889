// What the form's field walks, values, appearances and flattening share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/forms.h"
#include "nav/nav_util.h"

namespace host::detail {

// Fields nest no deeper than this in any real form.
constexpr int MaxFieldDepth = 64;

// A kid that is only a widget: no partial name, no kids of its own.
bool isWidgetKid(QPDFObjectHandle kid);
// The kids of `field` that are fields.
std::vector<QPDFObjectHandle> childFields(QPDFObjectHandle field);
// The widgets of a field (the field itself when it is its own widget).
std::vector<QPDFObjectHandle> widgetsOf(QPDFObjectHandle field);
// An inheritable entry of a field: on it or its nearest ancestor.
QPDFObjectHandle inheritedEntry(QPDFObjectHandle field, const char* key);
// The form dictionary; null when the document has none.
QPDFObjectHandle acroForm(QPDF& qpdf);

// Visits every field in the stable order with its full name.
using FieldVisitor = std::function<void(QPDFObjectHandle field, const std::string& fullName, bool terminal)>;
void walkFields(QPDF& qpdf, const FieldVisitor& visit);

// /MaxLen, inherited; 0 when the field sets none.
size_t maxLengthOf(QPDFObjectHandle field);
// Draws the normal appearance of one widget of a text or choice field;
// answers whether it shows the whole value.
bool drawWidgetAppearance(QPDF& qpdf, QPDFObjectHandle field, QPDFObjectHandle widget);
// Normal appearances for a check box or radio widget that has none: the
// on-state `state` (a name, slash included) showing its /MK /CA mark in
// ZapfDingbats (a check, or a dot for a radio) and /Off, both over the
// widget's /MK background and border.
void drawButtonStates(QPDF& qpdf, QPDFObjectHandle widget, const std::string& state, bool radio);

} // namespace host::detail
