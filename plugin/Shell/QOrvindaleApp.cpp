#include "QOrvindaleApp.h"

#include <QFileOpenEvent>

#include "TolvekOrvindaleInit.h"

QOrvindaleApp::QOrvindaleApp(int& argc, char** argv, bool gui) : QApplication(argc, argv, gui) {}

bool QOrvindaleApp::event(QEvent* event) { return HandleApplicationEvent(event); }

bool HandleApplicationEvent(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        OpenFileInHost(path.toStdString());
        return true;
    }
    return false;
}
