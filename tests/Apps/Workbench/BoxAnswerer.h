// Answers every message box while it lives, as the user would: Yes to a
// question, OK to a note; notes the texts.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

namespace workbenchtest {

class BoxAnswerer {
public:
    BoxAnswerer()
    {
        mPoll.setInterval(0);
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == mAnswered)
                return;
            mAnswered = box;
            texts.push_back(box->text().toStdString());
            QAbstractButton* press = box->button(QMessageBox::Yes);
            (press ? press : box->buttons().front())->click();
        });
        mPoll.start();
    }
    std::vector<std::string> texts;

private:
    QTimer mPoll;
    QPointer<QMessageBox> mAnswered;
};

} // namespace workbenchtest
