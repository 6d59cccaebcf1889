#pragma once

#include <QApplication>

// The plug-in's Qt application object, created at start-up only when the
// process has none. It turns the desktop's file-open events into documents
// opened in the host.
class QOrvindaleApp : public QApplication {
public:
    QOrvindaleApp(int& argc, char** argv, bool gui);
    bool event(QEvent* event) override;
};

// What the application object does with an event: a file-open event opens
// the file in the host and is handled; every other event is not.
bool HandleApplicationEvent(QEvent* event);
