// Driving the merge dialogs as a person would under the offscreen
// platform: answering the modal windows they open (file choosers, the
// options dialog, message boxes) and finding their widgets by name.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "COrvindalePrefs.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/view_alerts.h"

namespace dialogtest {

// Runs `action` on the next modal window of type T once it shows.
template <typename T>
void WhenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
}

// Answers the next file chooser with these names inside `folder` (none:
// the chooser is cancelled).
inline void ChooseInFileDialog(const QString& folder, const QStringList& names)
{
    WhenModal<QFileDialog>([folder, names](QFileDialog* chooser) {
        if (names.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->setDirectory(folder);
        QString typed;
        for (const QString& name : names)
            typed += (names.size() > 1 ? "\"" + name + "\" " : name);
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(typed.trimmed());
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

// Presses the button of that text on the next message box, after handing
// its text to `seen`.
inline void AnswerMessageBox(const QString& button, std::function<void(QMessageBox*)> seen = {})
{
    WhenModal<QMessageBox>([button, seen](QMessageBox* box) {
        if (seen)
            seen(box);
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
}

template <typename T = QWidget>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline std::vector<std::string> AlertMessages()
{
    std::vector<std::string> messages;
    for (const auto& record : host::recordedAlerts())
        messages.push_back(record.request.message);
    return messages;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    QString path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }
    QString folderPath() const { return QString::fromStdString(folder.path().string()); }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
};

} // namespace dialogtest
