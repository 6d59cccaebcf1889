/*
 * Builds and destroys a tree view that adds nothing to QTreeView.
 */
#include "CTreeView.h"

CTreeView::CTreeView(QWidget* parent) : QTreeView(parent) {}

CTreeView::~CTreeView() = default;
