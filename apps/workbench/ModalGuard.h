// Keeps the user's input away from a window while the viewer is in a modal
// state (a plug-in dialog, an alert, a progress window): the dialog's own
// windows still get theirs.
#pragma once

#include <QObject>

class QWidget;

namespace workbench {

class ModalGuard : public QObject {
    Q_OBJECT
public:
    // Watches the application's events for `window` and its children.
    explicit ModalGuard(QWidget* window);
    ~ModalGuard() override;

    // Whether the event would be kept from its receiver now.
    bool blocks(QObject* receiver, const QEvent* event) const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace workbench
