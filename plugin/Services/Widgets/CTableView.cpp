/*
 * A drop to the right of the first column is rebuilt as a drop at that column's middle, with the
 * same height, so the base view resolves it to that row.
 */
#include "CTableView.h"

#include <QDropEvent>

CTableView::CTableView(QWidget* parent) : QTableView(parent) {}

CTableView::~CTableView() = default;

void CTableView::dropEvent(QDropEvent* event)
{
    const QPointF at = event->position();
    if (at.x() <= columnWidth(0)) {
        QTableView::dropEvent(event);
        return;
    }
    QDropEvent onFirstColumn(QPointF(columnWidth(0) / 2.0, at.y()), event->dropAction(), event->mimeData(),
                             event->buttons(), event->modifiers(), QEvent::Drop);
    QTableView::dropEvent(&onFirstColumn);
    // The drag learns from the incoming event what became of the drop.
    event->setDropAction(onFirstColumn.dropAction());
    event->setAccepted(onFirstColumn.isAccepted());
}
