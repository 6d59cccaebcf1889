// Drops on the merge dialog's file list land on the first cell of a row.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <memory>

#include "Services/Widgets/CTableView.h"

namespace {

// Remembers where the view asked it to drop.
class RecordingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    bool dropMimeData(const QMimeData*, Qt::DropAction, int row, int column, const QModelIndex& parent) override
    {
        drops.push_back({row, column, parent.row(), parent.column()});
        return true;
    }
    struct Drop {
        int row, column, parentRow, parentColumn;
        bool operator==(const Drop&) const = default;
    };
    std::vector<Drop> drops;
};

// Synthetic drop events do not pass Qt's delivery, which needs a running
// drag; they go to the handler directly.
class DroppableTable : public CTableView {
public:
    using CTableView::dropEvent;
};

struct Fixture {
    Fixture() : model(3, 3)
    {
        view.setModel(&model);
        view.setDragDropMode(QAbstractItemView::DragDrop);
        view.setDefaultDropAction(Qt::MoveAction);
        view.setDragDropOverwriteMode(false);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(400, 200);
        for (int column = 0; column < 3; ++column)
            view.setColumnWidth(column, 100);
        view.show();
    }
    // Drops at the middle of a cell's height, `x` pixels into the view.
    RecordingModel::Drop DropAt(int row, int x)
    {
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
        const QRect cell = view.visualRect(model.index(row, 0));
        QDropEvent drop(QPointF(x, cell.center().y()), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        const size_t before = model.drops.size();
        view.dropEvent(&drop);
        EXPECT_TRUE(drop.isAccepted());
        return model.drops.size() > before ? model.drops.back() : RecordingModel::Drop{-9, -9, -9, -9};
    }
    RecordingModel model;
    DroppableTable view;
};

} // namespace

TEST(CTableView, ADropOnALaterColumnLandsOnTheRowsFirstCell)
{
    Fixture f;
    const RecordingModel::Drop onFirstCell = f.DropAt(1, 50);
    ASSERT_NE(onFirstCell.row, -9) << "the drop did not reach the model";
    EXPECT_EQ(onFirstCell.parentRow, 1);
    EXPECT_EQ(onFirstCell.parentColumn, 0);
    EXPECT_EQ(f.DropAt(1, 150), onFirstCell);
    EXPECT_EQ(f.DropAt(1, 250), onFirstCell);
    EXPECT_EQ(f.DropAt(2, 250).parentRow, 2);
}

TEST(CTableView, ADropWithinTheFirstColumnIsPassedOnUnchanged)
{
    Fixture f;
    EXPECT_EQ(f.DropAt(2, 10), f.DropAt(2, 90));
    EXPECT_EQ(f.DropAt(2, 10).parentColumn, 0);
}
