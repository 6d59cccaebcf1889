/*
 * Backs the media table with a four-column item model: the predefined sizes fill the first rows
 * and the user's sizes follow, so a row's index alone tells whether it is custom. Each size cell
 * keeps its exact points under a data role of its own, which saving, putting keys and size checks
 * read instead of the rounded text. mKept holds the custom sizes as last read from or written to
 * the file, and SaveCustomMedia writes only what differs from it. The Custom Media dialog and
 * TakeSheetSizeInPoints change a row by removing it and inserting its replacement at the same
 * index.
 */
#include "Imposition/Ui/ImpositionMediaTable.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/UImpositionData.h"
#include "Imposition/Ui/CCustomMediaDlg.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_alerts.h"

namespace {

// The role under which each size cell keeps its exact points; it lies past Qt::UserRole, so it
// clashes with none of Qt's own roles.
constexpr int kPointsRole = Qt::UserRole + 1;

// Predefined rows are never removed: Edit and Remove refuse them, and TakeSheetSizeInPoints only
// replaces custom rows. Their count is therefore always the index of the first custom row.
int FirstCustomRow() { return static_cast<int>(PredefinedMedia().size()); }

QString CustomFile() { return CustomMediaFile(UOrvindaleUtils::GetSettingsFolder()); }

// A missing cell reads as 0 points.
double PointsOf(const QStandardItem* item) { return item ? item->data(kPointsRole).toDouble() : 0; }

} // namespace

ImpositionMediaTable::ImpositionMediaTable(QTableView* view, uint32_t units)
    : mView(view), mModel(new QStandardItemModel(0, 4, view)), mUnits(units)
{
    const QString bracketed = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, true));
    mModel->setHeaderData(0, Qt::Horizontal, "Name", Qt::EditRole);
    mModel->setHeaderData(1, Qt::Horizontal, "Width " + bracketed, Qt::EditRole);
    mModel->setHeaderData(2, Qt::Horizontal, "Height " + bracketed, Qt::EditRole);
    mModel->setHeaderData(3, Qt::Horizontal, "Custom", Qt::EditRole);
    mView->setModel(mModel);
    mView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    int row = 0;
    for (const ImpositionMedia& media : PredefinedMedia())
        AppendRow(row++, media.name, media.points.width(), media.points.height(), false);
    // This is the base that SaveCustomMedia compares the rows against.
    mKept = LoadCustomMedia(CustomFile());
    for (const ImpositionMedia& media : mKept)
        AppendRow(mModel->rowCount(), media.name, media.points.width(), media.points.height(), true);
}

double ImpositionMediaTable::FromPoints(double points) const
{
    return UUnitConverter::ConvertFromPoints(UUnitConverter::EUnitType(mUnits), points);
}

double ImpositionMediaTable::ToPoints(double value) const
{
    return UUnitConverter::ConvertToPoints(UUnitConverter::EUnitType(mUnits), value);
}

void ImpositionMediaTable::AppendRow(int row, const QString& name, double widthPoints, double heightPoints,
                                     bool custom)
{
    QList<QStandardItem*> items;
    items << new QStandardItem(name);
    for (double points : {widthPoints, heightPoints}) {
        // The text is rounded to two decimals in the preference unit (10 pt shows as 0.14 in
        // inches), while the role keeps the exact points.
        auto* item = new QStandardItem(QString::number(FromPoints(points), 'f', 2));
        item->setData(points, kPointsRole);
        items << item;
    }
    // Only custom rows get the fourth cell; predefined rows leave column 3 empty.
    if (custom)
        items << new QStandardItem("*");
    // Inserting at a given index lets an edited row return to its old place.
    mModel->insertRow(row, items);
}

// Rows that are missing from mKept or differ from it are written, and names that are in mKept but
// gone from the rows are removed. For example, with kept {A 100x200, B} and rows {A 100x210, C}, B
// is removed and A and C are written.
void ImpositionMediaTable::SaveCustomMedia()
{
    std::vector<ImpositionMedia> rows;
    for (int row = FirstCustomRow(); row < mModel->rowCount(); ++row)
        rows.push_back({mModel->item(row, 0)->text(),
                        QSizeF(PointsOf(mModel->item(row, 1)), PointsOf(mModel->item(row, 2)))});
    // Only what changed here is written: the file may hold sizes that runs
    // beside this one kept since it was read.
    const auto named = [](const std::vector<ImpositionMedia>& list, const QString& name) {
        return std::find_if(list.begin(), list.end(),
                            [&](const ImpositionMedia& media) { return media.name == name; });
    };
    QStringList removed;
    for (const ImpositionMedia& kept : mKept)
        if (named(rows, kept.name) == rows.end())
            removed << kept.name;
    std::vector<ImpositionMedia> changed;
    for (const ImpositionMedia& row : rows)
        if (const auto kept = named(mKept, row.name); kept == mKept.end() || kept->points != row.points)
            changed.push_back(row);
    // mKept moves on only when the write succeeds, so a failed write yields the same differences
    // at the next call.
    if (::SaveCustomMedia(CustomFile(), changed, removed))
        mKept = std::move(rows);
}

QStringList ImpositionMediaTable::CustomNames() const
{
    // In the table's order, so that row r is entry r - 8.
    QStringList names;
    for (int row = FirstCustomRow(); row < mModel->rowCount(); ++row)
        names << mModel->item(row, 0)->text();
    return names;
}

bool ImpositionMediaTable::HasCurrentRow() const { return mView->currentIndex().isValid(); }

bool ImpositionMediaTable::IsCustomRow(int row) const { return row >= FirstCustomRow(); }

// Only the first row of that name is looked at. It becomes current even when its size does not
// match, and the alert still follows.
void ImpositionMediaTable::SelectRow(const QString& name, double widthPoints, double heightPoints)
{
    if (name.isEmpty())
        return;
    for (int row = 0; row < mModel->rowCount(); ++row) {
        if (mModel->item(row, 0)->text() != name)
            continue;
        mView->setCurrentIndex(mModel->index(row, 0));
        // The exact size, or the size as the cell shows it (files written
        // from the shown values).
        auto matches = [this](const QStandardItem* cell, double points) {
            // A cell also matches when its two-decimal text equals the size converted and rounded
            // to five decimals. This holds for a size a file took from the shown text.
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

int ImpositionMediaTable::RowNamed(const QString& name) const
{
    for (int row = 0; row < mModel->rowCount(); ++row)
        if (mModel->item(row, 0)->text() == name)
            return row;
    return -1;
}

// Each side may differ by less than 0.01 pt.
bool ImpositionMediaTable::RowHasSize(int row, double widthPoints, double heightPoints) const
{
    return std::abs(PointsOf(mModel->item(row, 1)) - widthPoints) < 0.01
           && std::abs(PointsOf(mModel->item(row, 2)) - heightPoints) < 0.01;
}

void ImpositionMediaTable::PutRowSize(int row, host::ASCab& settings) const
{
    settings.putDouble(kImpStr_HorSheetSize, PointsOf(mModel->item(row, 1)));
    settings.putDouble(kImpStr_VertSheetSize, PointsOf(mModel->item(row, 2)));
}

QString ImpositionMediaTable::TakeSheetSizeInPoints(const host::ASCab& given, host::ASCab& settings)
{
    const char* givenName = given.getString(kImpStrDlg_SheetName, nullptr);
    QString name = givenName ? QString::fromUtf8(givenName) : QString();
    const int named = name.isEmpty() ? -1 : RowNamed(name);
    // Neither size key was given: the sheet comes from its name alone.
    if (!given.isKnown(kImpStr_HorSheetSize) && !given.isKnown(kImpStr_VertSheetSize)) {
        // A sheet named alone is the table's row of that name, whatever
        // size the settings held before.
        if (name.isEmpty())
            return {};
        if (named < 0)
            return QString("There is no sheet named \"%1\" in the media table: give its size with kHorSheetSize and "
                           "kVertSheetSize (in points).")
                .arg(name);
        PutRowSize(named, settings);
        return {};
    }
    // The size is read from `settings`, and a missing key reads as 0, which the range check
    // refuses.
    const double width = settings.getDouble(kImpStr_HorSheetSize, 0);
    const double height = settings.getDouble(kImpStr_VertSheetSize, 0);
    // The negated comparisons also refuse NaN.
    if (!(width > 0) || !(height > 0) || width > kLargestSheetSide || height > kLargestSheetSide)
        return QString("A sheet size of %1 x %2 pt cannot be used: each side must be more than 0 and at most %3 pt.")
            .arg(width)
            .arg(height)
            .arg(kLargestSheetSide);
    if (named >= 0) {
        if (RowHasSize(named, width, height))
            return {};
        // A predefined size cannot change, so a different size under its name is refused.
        if (!IsCustomRow(named))
            return QString("The sheet \"%1\" is %2 x %3 pt, not the %4 x %5 pt given: give a size of your own "
                           "another name, or leave out the size to use \"%1\".")
                .arg(name)
                .arg(PointsOf(mModel->item(named, 1)))
                .arg(PointsOf(mModel->item(named, 2)))
                .arg(width)
                .arg(height);
        // The user's own size given anew: its row takes the new size, as
        // the Custom Media dialog's Edit does.
        mModel->removeRow(named);
        // Reinserting at the same index keeps the row order and the order of CustomNames.
        AppendRow(named, name, width, height, true);
        return {};
    }
    // The first row of that size is taken, predefined or custom, and its name is written into the
    // settings.
    if (name.isEmpty()) {
        // Without a name, a row of that size is taken.
        for (int row = 0; row < mModel->rowCount(); ++row)
            if (RowHasSize(row, width, height)) {
                settings.putString(kImpStrDlg_SheetName, mModel->item(row, 0)->text().toStdString());
                return {};
            }
        // For example, 612 by 792 is named "612 x 792 pt".
        name = QString("%1 x %2 pt").arg(width).arg(height);
    }
    // Any size given with a name no row has gets a new custom row, even if another row has that
    // size. It is not written to the file here.
    AppendRow(mModel->rowCount(), name, width, height, true);
    settings.putString(kImpStrDlg_SheetName, name.toStdString());
    return {};
}

void ImpositionMediaTable::PutKeys(host::ASCab& cabinet) const
{
    // With no current row, zero sizes and an empty name go in, which Validate on the dialog side
    // treats as no media unless Autosize is checked.
    const QModelIndex current = mView->currentIndex();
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

void ImpositionMediaTable::RunCustomMediaDialog(int editRow)
{
    const QString unit = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, false));
    auto dialog = std::make_unique<CCustomMediaDlg>(unit, CustomNames(), editRow);
    if (editRow >= 0) {
        dialog->NameEdit()->setText(mModel->item(editRow, 0)->text());
        dialog->WidthBox()->setValue(FromPoints(PointsOf(mModel->item(editRow, 1))));
        dialog->HeightBox()->setValue(FromPoints(PointsOf(mModel->item(editRow, 2))));
    }
    if (dialog->ExecModal() == QDialog::Accepted) {
        // Add appends at the end, and Edit reinserts at the edited index after removing the old
        // row.
        const int row = editRow >= 0 ? editRow : mModel->rowCount();
        if (editRow >= 0)
            mModel->removeRow(editRow);
        AppendRow(row, dialog->NameEdit()->text(), ToPoints(dialog->WidthBox()->value()),
                  ToPoints(dialog->HeightBox()->value()), true);
        mView->setCurrentIndex(mModel->index(row, 0));
        mView->scrollTo(mModel->index(row, 0));
    }
    // The dialog is destroyed before the file is written.
    dialog.reset();
    // This runs even when the dialog was cancelled; only differences from mKept are written, so a
    // cancelled dialog adds nothing of its own.
    SaveCustomMedia();
}

void ImpositionMediaTable::Add() { RunCustomMediaDialog(-1); }

void ImpositionMediaTable::EditCurrent()
{
    const QModelIndex current = mView->currentIndex();
    // Predefined rows and a missing current row are ignored.
    if (current.isValid() && IsCustomRow(current.row()))
        RunCustomMediaDialog(current.row());
}

void ImpositionMediaTable::RemoveCurrent()
{
    const QModelIndex current = mView->currentIndex();
    if (!current.isValid() || !IsCustomRow(current.row()))
        return;
    if (UOrvindaleUtils::AlertConfirmWithTitle("Remove custom media",
                                               "Are you sure that you want to remove this custom media size?"))
        mModel->removeRow(current.row());
    // This runs even when the user declines, and then only earlier unwritten changes are stored.
    SaveCustomMedia();
}
