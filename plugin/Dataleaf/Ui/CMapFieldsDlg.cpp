/*
 * Shows one table row per form field in the catalogue: the field's name, a combo box of the data's
 * column names followed by a final "N/A" entry, and a date check box. The constructor fills each
 * row from the field's stored column and date flag. accept copies every row back into the same
 * field through mapFields before closing, so a cancelled dialog leaves the catalogue as it was.
 * Row i of the table is field i of the catalogue in both directions.
 */
#include "CMapFieldsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>

#include "Dataleaf/Engine/CFieldDoubleList.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "ui_CMapFieldsDlg.h"

CMapFieldsDlg::CMapFieldsDlg(QWidget* parent, CFieldsArray* fields, const CFieldDoubleList* records,
                             Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_MapFieldsDlg>()), mFields(fields)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okButton, &QPushButton::clicked, this, &CMapFieldsDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CMapFieldsDlg::reject);
    QTableWidget* table = ui->mapTableWidget;
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalHeaderLabels({tr("PDF Fields"), tr("CSV Fields"), tr("Field is Date")});

    // Column names come from the data's first row; with a null list or no rows every combo box
    // holds only "N/A".
    QStringList columns;
    if (records && records->GetNumRows() > 0)
        for (const CFieldItem& item : records->getRow(0))
            columns.append(item.getString());
    QStringList names;
    mFields->GetAsQStringList(&names);
    for (int i = 0; i < names.size(); ++i) {
        table->insertRow(i);
        table->setItem(i, 0, new QTableWidgetItem(names[i]));
        auto* date = new QCheckBox(table);
        table->setCellWidget(i, 2, date);
        auto* choice = new QComboBox(table);
        table->setCellWidget(i, 1, choice);
        choice->addItems(columns);
        choice->addItem(tr("N/A"));
        const tagFormField* field = mFields->FetchItemAt(i);
        // A stored column of -1 selects the trailing "N/A" entry, whose index equals the column
        // count: with 3 columns, "N/A" sits at index 3.
        choice->setCurrentIndex(field->column == -1 ? static_cast<int>(columns.size()) : field->column);
        date->setChecked(field->isDate);
    }
}

CMapFieldsDlg::~CMapFieldsDlg() = default;

QComboBox* CMapFieldsDlg::ColumnChoice(int row) const
{
    return qobject_cast<QComboBox*>(ui->mapTableWidget->cellWidget(row, 1));
}

QCheckBox* CMapFieldsDlg::DateChoice(int row) const
{
    return qobject_cast<QCheckBox*>(ui->mapTableWidget->cellWidget(row, 2));
}

// Reads the widgets back by row, so it relies on the rows having been built in catalogue order.
void CMapFieldsDlg::mapFields()
{
    for (int i = 0; i < mFields->GetCount(); ++i) {
        QComboBox* choice = ColumnChoice(i);
        tagFormField* field = mFields->FetchItemAt(i);
        // The last entry is "N/A" and maps back to -1; any other index is stored as the column
        // itself.
        field->column = choice->currentIndex() == choice->count() - 1 ? -1 : choice->currentIndex();
        field->isDate = DateChoice(i)->isChecked();
    }
}

void CMapFieldsDlg::accept()
{
    mapFields();
    CHostModalDlg::accept();
}
