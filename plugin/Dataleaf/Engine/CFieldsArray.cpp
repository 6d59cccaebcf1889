#include "CFieldsArray.h"

#include "host/core.h"
#include "host/forms.h"

#include <new>

void CFieldsArray::FillArray()
{
    Reset();
    try {
        for (const host::PDField& field : host::formFields(mDoc, true)) {
            auto record = std::make_unique<tagFormField>();
            record->name = host::fieldFullName(field);
            mFields.push_back(std::move(record));
        }
    } catch (const host::HostError& error) {
        // A damaged form lists what could be read; memory that ran out is
        // not a form without fields.
        if (host::isOutOfMemory(error))
            throw std::bad_alloc();
    }
}

tagFormField* CFieldsArray::FetchItemAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mFields[static_cast<size_t>(index)].get();
}

void CFieldsArray::GetAsQStringList(QStringList* names) const
{
    for (const auto& field : mFields)
        names->append(QString::fromStdString(field->name));
}

void AutoMapFields(CFieldsArray& fields, const QStringList& columns)
{
    std::vector<bool> taken(static_cast<size_t>(columns.size()), false);
    for (int i = 0; i < fields.GetCount(); ++i)
        fields.FetchItemAt(i)->column = -1;
    // Names as they are first, then with the blanks around them left out
    // (a header "Name, City" names " City"), so that an exact name is never
    // taken by a field that only matches without blanks.
    for (const bool trimmed : {false, true}) {
        for (int i = 0; i < fields.GetCount(); ++i) {
            tagFormField* field = fields.FetchItemAt(i);
            if (field->column >= 0)
                continue;
            QString name = QString::fromStdString(field->name);
            if (trimmed)
                name = name.trimmed();
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QString column = trimmed ? columns[c].trimmed() : columns[c];
                if (!taken[static_cast<size_t>(c)] && name.compare(column, Qt::CaseInsensitive) == 0) {
                    field->column = static_cast<int>(c);
                    taken[static_cast<size_t>(c)] = true;
                    break;
                }
            }
        }
    }
}
