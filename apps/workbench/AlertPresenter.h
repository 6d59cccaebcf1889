// The host's alerts as message boxes.
#pragma once

#include <QMessageBox>
#include <functional>
#include <memory>

#include "host/view_alerts.h"

namespace workbench {

// A message box for an alert: its title, message and icon, its buttons in
// the order given (the first is the default, the last answers Escape).
std::unique_ptr<QMessageBox> makeAlertBox(const host::AlertRequest& request, QWidget* parent);
// The alert's answer once the box has closed: the number of the button
// clicked (1 = the first); closed without a click, the Escape button's.
int alertAnswer(const QMessageBox& box);

// Shows an alert modally and answers the button chosen.
int showAlert(const host::AlertRequest& request, QWidget* parent);

// Makes message boxes the host's way of answering alerts; `parent` gives
// the window they belong to when one is shown.
void installAlertPresenter(std::function<QWidget*()> parent);

} // namespace workbench
