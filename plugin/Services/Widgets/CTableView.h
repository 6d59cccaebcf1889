// A table view whose drops always land on the first column, so that a row
// dragged onto any cell of a row lands on that row (the merge dialog's file
// list).
#pragma once

#include <QTableView>

class CTableView : public QTableView {
    Q_OBJECT
public:
    explicit CTableView(QWidget* parent = nullptr);
    ~CTableView() override;

protected:
    void dropEvent(QDropEvent* event) override;
};
