// The form fields of one document, each with the data column that fills it.
#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "host/pd.h"

struct tagFormField {
    // The field's full name, UTF-8, as the forms layer gives it.
    std::string name;
    // The column of a record that fills the field; -1: not mapped.
    int column = -1;
    // Shown and kept with the settings only.
    bool isDate = false;
};

// Every field of the form, parents before their children, in the forms
// layer's stable order. A field's position is its identity in the saved
// settings ("key%d", "dateKey%d").
class CFieldsArray {
public:
    explicit CFieldsArray(host::PDDoc doc) : mDoc(std::move(doc)) {}

    // Lists the form again; every mapping and date flag is reset.
    void FillArray();
    void Reset() { mFields.clear(); }
    int GetCount() const { return static_cast<int>(mFields.size()); }
    // Null outside 0 to count - 1.
    tagFormField* FetchItemAt(int index) const;
    // Appends the names to the list.
    void GetAsQStringList(QStringList* names) const;

private:
    host::PDDoc mDoc;
    std::vector<std::unique_ptr<tagFormField>> mFields;
};

// Pairs fields with columns of the same name (letter case ignored): each
// field, in catalogue order, takes the first column of its name no earlier
// field took; then each field still unpaired the same way with the blanks
// around names left out. Every other field is left unmapped (-1), so no
// mapping made for other data survives.
void AutoMapFields(CFieldsArray& fields, const QStringList& columns);
