// Finding and closing the dialogs the link commands leave on screen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <functional>
#include <vector>

namespace linktest {

// Deletes every top-level dialog of the given classes (deleting one may
// delete others: the pointers are guarded).
template <typename... Dialogs>
void DeleteTopLevelDialogs()
{
    std::vector<QPointer<QWidget>> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if ((qobject_cast<Dialogs*>(widget) || ...))
            dialogs.emplace_back(widget);
    for (const QPointer<QWidget>& dialog : dialogs)
        delete dialog.data();
}

// The dialog of that class that `openIt` puts on screen; a test failure
// when none appears.
template <typename Dialog>
Dialog* NewTopLevelDialog(const std::function<void()>& openIt)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    openIt();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && !before.contains(widget))
            return dialog;
    ADD_FAILURE() << "no dialog opened";
    return nullptr;
}

} // namespace linktest
