// The media table of the imposition dialog: the predefined sheet sizes,
// then the user's own, which Add, Edit and Remove change and which are kept
// in the custom media file. It works on the dialog's table view and knows
// nothing else of the dialog. Each size cell shows the unit of the
// preferences with two decimals and keeps the exact points beside it, so
// that a size is stored as it was defined, not as it was rounded for show.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "Imposition/Engine/ImpositionMedia.h"
#include "host/cabinet.h"

class QStandardItemModel;
class QTableView;

class ImpositionMediaTable {
public:
    // Fills `view` with the predefined sizes and the user's, with sizes
    // shown in `units` (a unit code of UUnitConverter).
    ImpositionMediaTable(QTableView* view, uint32_t units);

    // Writes into the custom media file what the table's own rows changed
    // since it was read or last written (sizes added, given a new size,
    // removed), leaving the sizes others kept meanwhile. What could not be
    // written is tried again at the next write.
    void SaveCustomMedia();
    // Makes the row of that name current; with the alert of a settings file
    // whose custom size no longer exists (no such row, or another size).
    // An empty name changes nothing.
    void SelectRow(const QString& name, double widthPoints, double heightPoints);
    // The current row's size and name, or 0, 0 and "" without one.
    void PutKeys(host::ASCab& cabinet) const;
    bool HasCurrentRow() const;
    // Whether `row` is one of the user's sizes (Edit and Remove act on it).
    bool IsCustomRow(int row) const;
    // The sheet given to an unattended run (`given`), over `settings`:
    // - a name alone is its row, with the row's size;
    // - a size in points with a name no row has, or with no name and a
    //   size no row has, becomes a custom row, as the Custom Media dialog
    //   makes one (named "W x H pt" without a name);
    // - a size with the name of one of the user's rows gives that row the
    //   size, as Edit does; with the name of a predefined row it must be
    //   that row's size.
    // The row's name and size are put into `settings`; the custom media
    // file is left to SaveCustomMedia, once the run has used the sheet.
    // Answers why the sheet cannot be taken, or nothing.
    QString TakeSheetSizeInPoints(const host::ASCab& given, host::ASCab& settings);

    // Add, Edit and Remove: the custom media dialog on a new size or the
    // current custom row; Remove asks first. Each rewrites the file.
    void Add();
    void EditCurrent();
    void RemoveCurrent();

private:
    // The first row of that name, -1 when none has it.
    int RowNamed(const QString& name) const;
    bool RowHasSize(int row, double widthPoints, double heightPoints) const;
    void PutRowSize(int row, host::ASCab& settings) const;
    void AppendRow(int row, const QString& name, double widthPoints, double heightPoints, bool custom);
    QStringList CustomNames() const;
    void RunCustomMediaDialog(int editRow);
    double FromPoints(double points) const;
    double ToPoints(double value) const;

    QTableView* mView;
    QStandardItemModel* mModel;
    uint32_t mUnits;
    // The user's sizes as the file held them when read, or as last written.
    std::vector<ImpositionMedia> mKept;
};
