#include "CFieldsArray.h"

#include "host/core.h"
#include "host/forms.h"

void CFieldsArray::FillArray()
{
    Reset();
    try {
        for (const host::PDField& field : host::formFields(mDoc, true)) {
            auto record = std::make_unique<tagFormField>();
            record->name = host::fieldFullName(field);
            mFields.push_back(std::move(record));
        }
    } catch (const host::HostError&) {
        // A damaged form lists what could be read.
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
    for (int i = 0; i < fields.GetCount(); ++i) {
        tagFormField* field = fields.FetchItemAt(i);
        field->column = -1;
        const QString name = QString::fromStdString(field->name);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (!taken[static_cast<size_t>(c)] && name.compare(columns[c], Qt::CaseInsensitive) == 0) {
                field->column = static_cast<int>(c);
                taken[static_cast<size_t>(c)] = true;
                break;
            }
        }
    }
}
