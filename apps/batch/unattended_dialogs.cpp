#include "unattended_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <cstdio>

namespace batchcli {

DialogCloser::DialogCloser() { qApp->installEventFilter(this); }

DialogCloser::~DialogCloser() { qApp->removeEventFilter(this); }

bool DialogCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            m_closed = "the dialog \"" + dialog->windowTitle().toStdString() + "\" needs a display";
            std::fprintf(stderr, "orvindale-batch: %s; it is closed as if cancelled\n", m_closed.c_str());
            // Once its event loop runs: closed while it is being shown, it
            // would wait for ever.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace batchcli
