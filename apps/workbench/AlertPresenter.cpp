#include "AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include "host/message_box_fit.h"

namespace workbench {
namespace {

QMessageBox::Icon boxIcon(int alertIcon)
{
    switch (alertIcon) {
    case host::AlertIconError:
        return QMessageBox::Critical;
    case host::AlertIconWarning:
        return QMessageBox::Warning;
    case host::AlertIconQuestion:
        return QMessageBox::Question;
    case host::AlertIconNote:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

std::unique_ptr<QMessageBox> makeAlertBox(const host::AlertRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(boxIcon(request.icon), QString::fromStdString(request.title),
                                             QString::fromStdString(request.message), QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    // One role for all keeps the buttons in the order the alert gives them.
    for (const std::string& title : request.buttons) {
        last = box->addButton(QString::fromStdString(title), QMessageBox::ActionRole);
        if (!first)
            first = last;
    }
    if (!first)
        first = last = box->addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
    box->setDefaultButton(first);
    box->setEscapeButton(last);
    return box;
}

int alertAnswer(const QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    QAbstractButton* chosen = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    const int index = static_cast<int>(buttons.indexOf(chosen));
    return index < 0 ? 1 : index + 1;
}

int showAlert(const host::AlertRequest& request, QWidget* parent)
{
    if (request.beep)
        QApplication::beep();
    auto box = makeAlertBox(request, parent);
    box->exec();
    return alertAnswer(*box);
}

void installAlertPresenter(std::function<QWidget*()> parent)
{
    // An alert that lists a line per file of a long run still fits the
    // screen, its buttons within reach; so does every other message box.
    host::fitEveryMessageBoxToScreen();
    host::setAlertPresenter([parent](const host::AlertRequest& request) {
        return showAlert(request, parent ? parent() : nullptr);
    });
}

} // namespace workbench
