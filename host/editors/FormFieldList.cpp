/*
 * Fills and saves the checkable list of form fields that an action's /Fields entry names.
 * fillFieldList first collects the names /Fields holds. It then lists the document's fields,
 * followed by any of those names the document lacks. storeFieldList writes the checked items back
 * as text strings.
 */
#include "FormFieldList.h"

#include <QListWidget>
#include <QSet>

#include "host/forms.h"
#include "host/text.h"

void fillFieldList(QListWidget* list, const host::PDDoc& doc, const host::CosObj& actionDict)
{
    // Full names taken from /Fields; array entries that are neither strings nor dictionaries add
    // nothing.
    QSet<QString> named;
    const host::CosObj fields = host::cosDictGet(actionDict, "Fields");
    for (int i = 0, n = host::cosType(fields) == host::CosType::Array ? host::cosArrayLength(fields) : 0; i < n; ++i) {
        const host::CosObj entry = host::cosArrayGet(fields, i);
        if (host::cosType(entry) == host::CosType::String)
            named.insert(QString::fromStdString(host::pdfTextToUtf8(host::cosStringValue(entry))));
        else if (host::cosType(entry) == host::CosType::Dictionary)
            named.insert(QString::fromStdString(host::fieldFullName(host::PDField(entry))));
    }
    // Keeps each name to one row; for example, a field that is in the document and also named in
    // /Fields appears once, at its document position.
    QSet<QString> listed;
    auto add = [&](const QString& name) {
        if (name.isEmpty() || listed.contains(name))
            return;
        listed.insert(name);
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(named.contains(name) ? Qt::Checked : Qt::Unchecked);
    };
    if (!doc.isNull())
        for (const host::PDField& field : host::formFields(doc))
            add(QString::fromStdString(host::fieldFullName(field)));
    // Only names that the document's fields did not already add get new rows here; these rows are
    // checked.
    for (const QString& name : named)
        add(name);
}

void storeFieldList(const QListWidget* list, const host::CosObj& actionDict)
{
    const host::CosDoc doc = host::cosDocOf(actionDict);
    // Every checked row is written as a text string, even where /Fields held a field dictionary
    // before.
    host::CosObj fields = host::cosNewArray(doc, false);
    int count = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            host::cosArrayPut(fields, count++,
                              host::cosNewString(doc, false, host::utf8ToPdfText(list->item(i)->text().toStdString())));
    // Zero checked rows removes the entry instead of writing an empty array.
    if (count)
        host::cosDictPut(actionDict, "Fields", fields);
    else
        host::cosDictRemove(actionDict, "Fields");
}
