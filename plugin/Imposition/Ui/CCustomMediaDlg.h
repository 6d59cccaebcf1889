// "Custom Media": the name and size of one of the user's sheet sizes, in
// the unit the caller shows. The dialog checks only the name: an empty one
// is ignored, one that another of the user's sizes has is refused with an
// alert. The caller fills and reads the name and size controls.
#pragma once

#include <QStringList>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class QDoubleSpinBox;
class QLineEdit;
class Ui_CustomMediaDlg;

class CCustomMediaDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // `names` are the user's sizes in table order (row 8 first); `editRow`
    // is the table row edited, -1 for a new size.
    CCustomMediaDlg(const QString& unit, const QStringList& names, int editRow, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = {});
    ~CCustomMediaDlg() override;

    // The controls the caller fills and reads.
    QLineEdit* NameEdit() const;
    QDoubleSpinBox* WidthBox() const;
    QDoubleSpinBox* HeightBox() const;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui_CustomMediaDlg> ui;
    QStringList mMediaNames;
    int mEditRow = -1;
};
