// The tree view that dialog forms place (the stamp profile manager's tree
// of profiles and stamps); it adds nothing to its base.
#pragma once

#include <QTreeView>

class CTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit CTreeView(QWidget* parent = nullptr);
    ~CTreeView() override;
};
