/*
 * An application object whose event handler opens documents the system asks it to open. A FileOpen
 * event's path goes to the host viewer and the event counts as handled; any other event answers
 * false.
 */
#include "QOrvindaleApp.h"

#include <QFileOpenEvent>

#include "host/files.h"
#include "host/viewer_open.h"

QOrvindaleApp::QOrvindaleApp(int& argc, char** argv, bool gui) : QApplication(argc, argv, gui) {}

bool QOrvindaleApp::event(QEvent* event) { return HandleApplicationEvent(event); }

bool HandleApplicationEvent(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        host::viewerOpenDocument(host::pathFromText(path.toStdString(), host::PathSpecType::CString));
        return true;
    }
    return false;
}
