// "Map Fields": for every form field, the data column that fills it (or
// "N/A") and whether it holds a date. OK writes the choices into the
// catalogue; Cancel changes nothing.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class CFieldDoubleList;
class CFieldsArray;
class Ui_MapFieldsDlg;
class QComboBox;
class QCheckBox;

class CMapFieldsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CMapFieldsDlg(QWidget* parent, CFieldsArray* fields, const CFieldDoubleList* records,
                  Qt::WindowFlags flags = {});
    ~CMapFieldsDlg() override;

    QComboBox* ColumnChoice(int row) const;
    QCheckBox* DateChoice(int row) const;

public slots:
    void accept() override;

private:
    void mapFields();

    const std::unique_ptr<Ui_MapFieldsDlg> ui;
    CFieldsArray* mFields;
};
