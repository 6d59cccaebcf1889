// What a record's value means for a field that takes one of a few values:
// check boxes, radio buttons and choice fields. Spreadsheets write "yes",
// "TRUE", "1" or "X" for a ticked box and the shown text of a choice; the
// merge stores the state or option the field itself knows.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/forms.h"

struct FieldValueMatch {
    // The value to store (a state name or an option's export value); empty
    // when the field takes none for the record's value.
    std::optional<std::string> value;
    // The values the field takes, for the message of a refusal, each with
    // the text a choice field shows for it (empty when the same).
    std::vector<std::pair<std::string, std::string>> accepted;
};

// The value of a text field, a push button or an editable combo box is
// taken as it is. A check box takes its state name, the same ignoring
// letter case, and for its on state Yes, Y, True, 1, On, X, checked (Off,
// No, N, False, 0, empty, unchecked for off), all ignoring case. A radio
// button takes a state name or an export value (/Opt) ignoring case, empty
// for none chosen. A choice field takes an option's export value or shown
// text ignoring case (empty for none); an editable combo box also any
// other text.
FieldValueMatch MatchFieldValue(const host::PDField& field, const std::string& utf8);

// "the field "Size" takes "S", "M" or "L", not "XL"".
std::string DescribeRefusedValue(const std::string& fieldName, const std::string& utf8, const FieldValueMatch& match);
