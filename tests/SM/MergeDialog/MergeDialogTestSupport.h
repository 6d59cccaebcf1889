// Driving the merge dialogs as a person would under the offscreen
// platform: answering the message boxes they open; the rest comes from the
// shared dialog driving.
#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Services/COrvindalePrefs.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "TestPaths.h"
#include "host/view_alerts.h"

namespace dialogtest {

using testsupport::AlertMessages;
using testsupport::Child;
using testsupport::WhenModal;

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
