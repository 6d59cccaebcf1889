// The media table of the imposition dialog: the predefined sheet sizes,
// then the user's own, which Add, Edit and Remove change and which are kept
// in the custom media file. Each size cell shows the unit of the
// preferences with two decimals and keeps the exact points beside it, so
// that a size is stored as it was defined, not as it was rounded for show.
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <cmath>

#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/UImpositionData.h"
#include "Imposition/Ui/CCustomMediaDlg.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_alerts.h"
#include "ui_CImpositionMainDlg.h"

namespace {

constexpr int kFirstCustomRow = 8;
constexpr int kPointsRole = Qt::UserRole + 1;
// The largest sheet side the engine makes (200 inches).
constexpr double kLargestCustomSide = 14400;

QString CustomFile() { return CustomMediaFile(UOrvindaleUtils::GetSettingsFolder()); }

double PointsOf(const QStandardItem* item) { return item ? item->data(kPointsRole).toDouble() : 0; }

} // namespace

void CImpositionMainDlg::AppendMediaRow(int row, const QString& name, double widthPoints, double heightPoints,
                                        bool custom)
{
    QList<QStandardItem*> items;
    items << new QStandardItem(name);
    for (double points : {widthPoints, heightPoints}) {
        auto* item = new QStandardItem(QString::number(FromPoints(points), 'f', 2));
        item->setData(points, kPointsRole);
        items << item;
    }
    if (custom)
        items << new QStandardItem("*");
    mModel->insertRow(row, items);
}

void CImpositionMainDlg::AddPredefinedMedia()
{
    int row = 0;
    for (const ImpositionMedia& media : PredefinedMedia())
        AppendMediaRow(row++, media.name, media.points.width(), media.points.height(), false);
}

void CImpositionMainDlg::LoadCustomMedia()
{
    for (const ImpositionMedia& media : ::LoadCustomMedia(CustomFile()))
        AppendMediaRow(mModel->rowCount(), media.name, media.points.width(), media.points.height(), true);
}

void CImpositionMainDlg::SaveCustomMedia() const
{
    std::vector<ImpositionMedia> media;
    for (int row = kFirstCustomRow; row < mModel->rowCount(); ++row)
        media.push_back({mModel->item(row, 0)->text(),
                         QSizeF(PointsOf(mModel->item(row, 1)), PointsOf(mModel->item(row, 2)))});
    ::SaveCustomMedia(CustomFile(), media);
}

QStringList CImpositionMainDlg::CustomMediaNames() const
{
    // In the table's order, so that row r is entry r - 8.
    QStringList names;
    for (int row = kFirstCustomRow; row < mModel->rowCount(); ++row)
        names << mModel->item(row, 0)->text();
    return names;
}

void CImpositionMainDlg::SelectMediaRow(const QString& name, double widthPoints, double heightPoints)
{
    if (name.isEmpty())
        return;
    for (int row = 0; row < mModel->rowCount(); ++row) {
        if (mModel->item(row, 0)->text() != name)
            continue;
        ui->mediaTableView->setCurrentIndex(mModel->index(row, 0));
        // The exact size, or the size as the cell shows it (files written
        // from the shown values).
        auto matches = [this](const QStandardItem* cell, double points) {
            const double shown = qRound(FromPoints(points) * 100000) / 100000.0;
            return std::abs(PointsOf(cell) - points) < 0.01 || cell->text().toDouble() == shown;
        };
        if (matches(mModel->item(row, 1), widthPoints) && matches(mModel->item(row, 2), heightPoints))
            return;
        break;
    }
    host::alertNote("The custom media size used in the imposition settings file does not exist. You must recreate "
                    "it or select another size from the Media list.");
}

bool CImpositionMainDlg::TakeSheetSizeInPoints(const host::ASCab& given, host::ASCab& settings)
{
    if (!given.isKnown(kImpStr_HorSheetSize) && !given.isKnown(kImpStr_VertSheetSize))
        return true;
    const double width = settings.getDouble(kImpStr_HorSheetSize, 0);
    const double height = settings.getDouble(kImpStr_VertSheetSize, 0);
    if (!(width > 0) || !(height > 0) || width > kLargestCustomSide || height > kLargestCustomSide) {
        SayValuesRefused("Imposition", QString("A sheet size of %1 x %2 pt cannot be used: each side must be more "
                                               "than 0 and at most %3 pt.")
                                           .arg(width)
                                           .arg(height)
                                           .arg(kLargestCustomSide));
        return false;
    }
    const char* given_name = given.getString(kImpStrDlg_SheetName, nullptr);
    QString name = given_name ? QString::fromUtf8(given_name) : QString();
    for (int row = 0; row < mModel->rowCount(); ++row) {
        const bool sameSize = std::abs(PointsOf(mModel->item(row, 1)) - width) < 0.01
                              && std::abs(PointsOf(mModel->item(row, 2)) - height) < 0.01;
        // A row of that name decides (SelectMediaRow says when its size
        // differs); without a name, a row of that size is taken.
        if (mModel->item(row, 0)->text() == name || (name.isEmpty() && sameSize)) {
            settings.putString(kImpStrDlg_SheetName, mModel->item(row, 0)->text().toStdString());
            return true;
        }
    }
    if (name.isEmpty())
        name = QString("%1 x %2 pt").arg(width).arg(height);
    AppendMediaRow(mModel->rowCount(), name, width, height, true);
    SaveCustomMedia();
    settings.putString(kImpStrDlg_SheetName, name.toStdString());
    return true;
}

void CImpositionMainDlg::PutMediaKeys(host::ASCab& cabinet) const
{
    const QModelIndex current = ui->mediaTableView->currentIndex();
    if (current.isValid()) {
        const int row = current.row();
        cabinet.putDouble(kImpStr_HorSheetSize, PointsOf(mModel->item(row, 1)));
        cabinet.putDouble(kImpStr_VertSheetSize, PointsOf(mModel->item(row, 2)));
        cabinet.putString(kImpStrDlg_SheetName, mModel->item(row, 0)->text().toStdString());
    } else {
        cabinet.putDouble(kImpStr_HorSheetSize, 0);
        cabinet.putDouble(kImpStr_VertSheetSize, 0);
        cabinet.putString(kImpStrDlg_SheetName, "");
    }
}

void CImpositionMainDlg::RunCustomMediaDialog(int editRow)
{
    const QString unit = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, false));
    auto dialog = std::make_unique<CCustomMediaDlg>(unit, CustomMediaNames(), editRow);
    if (editRow >= 0) {
        dialog->NameEdit()->setText(mModel->item(editRow, 0)->text());
        dialog->WidthBox()->setValue(FromPoints(PointsOf(mModel->item(editRow, 1))));
        dialog->HeightBox()->setValue(FromPoints(PointsOf(mModel->item(editRow, 2))));
    }
    if (dialog->ExecModal() == QDialog::Accepted) {
        const int row = editRow >= 0 ? editRow : mModel->rowCount();
        if (editRow >= 0)
            mModel->removeRow(editRow);
        AppendMediaRow(row, dialog->NameEdit()->text(), ToPoints(dialog->WidthBox()->value()),
                       ToPoints(dialog->HeightBox()->value()), true);
        ui->mediaTableView->setCurrentIndex(mModel->index(row, 0));
        ui->mediaTableView->scrollTo(mModel->index(row, 0));
    }
    dialog.reset();
    SaveCustomMedia();
}

void CImpositionMainDlg::doAddMedia() { RunCustomMediaDialog(-1); }

void CImpositionMainDlg::doEditMedia()
{
    const QModelIndex current = ui->mediaTableView->currentIndex();
    if (!current.isValid() || current.row() < kFirstCustomRow)
        return;
    RunCustomMediaDialog(current.row());
}

void CImpositionMainDlg::doRemoveMedia()
{
    const QModelIndex current = ui->mediaTableView->currentIndex();
    if (!current.isValid() || current.row() < kFirstCustomRow)
        return;
    if (UOrvindaleUtils::AlertConfirmWithTitle("Remove custom media",
                                               "Are you sure that you want to remove this custom media size?"))
        mModel->removeRow(current.row());
    SaveCustomMedia();
}

void CImpositionMainDlg::doUpdateButtons(QModelIndex inModelIndex)
{
    const bool custom = inModelIndex.row() >= kFirstCustomRow;
    ui->mediaEditBtn->setEnabled(custom);
    ui->mediaRemoveBtn->setEnabled(custom);
}

void CImpositionMainDlg::doAutoSizeMedia(bool inChecked)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->mediaAddBtn, ui->mediaEditBtn, ui->mediaRemoveBtn,
                                                           ui->mediaTableView, ui->mediaFitToMediaSizeRadioBtn})
        widget->setEnabled(!inChecked);
    if (inChecked)
        ui->mediaScalingRadioBtn->setChecked(true);
}
