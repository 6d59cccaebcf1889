// Alerts: a message with a title, an icon and up to three buttons; the
// answer is the number of the button chosen (1 = the first).
//
// Who answers is pluggable: the workbench shows a message box; headless, the
// answers come from a script (the next queued answer, otherwise the first
// button). Every alert is recorded, whoever answered it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core.h"
#include "host/view_types.h"

namespace host {

enum AlertIcon : int {
    AlertIconError = 0,
    AlertIconWarning = 1,
    AlertIconQuestion = 2,
    AlertIconNote = 3,
    AlertIconNone = 4,
};

constexpr size_t MaxAlertButtons = 3;

struct AlertRequest {
    AVDoc* parent = nullptr;
    std::string title;   // empty: the viewer's name
    std::string message;
    int icon = AlertIconNote;
    bool beep = false;
    // One to three titles; none means a single "OK"; more than three are
    // cut to three.
    std::vector<std::string> buttons;
};

struct AlertRecord {
    AlertRequest request;
    int answer = 1;
};

// The title shown when an alert has none.
constexpr const char* DefaultAlertTitle = "Orvindale";

// Shows the alert modally and answers the button chosen, 1 to the number of
// buttons (an answer outside that range counts as the first button).
int alert(AlertRequest request);
void alertNote(std::string_view message);
void alertNoteWithTitle(std::string_view title, std::string_view message);
// Buttons "Yes" and "No"; true for "Yes".
bool alertConfirm(std::string_view message);
bool alertConfirmWithTitle(std::string_view title, std::string_view message);

// Answers an alert, given with its buttons filled in and its title set.
using AlertPresenter = std::function<int(const AlertRequest&)>;
// A null presenter restores the headless one (scriptedAlertAnswer).
void setAlertPresenter(AlertPresenter presenter);
// The headless answer: the next queued answer, otherwise 1.
int scriptedAlertAnswer(const AlertRequest& request);
void queueAlertAnswer(int answer);
void clearQueuedAlertAnswers();

const std::vector<AlertRecord>& recordedAlerts();
void clearRecordedAlerts();

// Errors that escape from plug-in procedures: an error alert with the
// message and one "OK" button.
void reportProcedureError(const std::string& message);

// Runs a plug-in procedure at a host boundary: anything it throws becomes
// an error alert. Answers false when it threw.
template <typename Body>
bool callPlugin(Body&& body) noexcept
{
    return guardBoundary(std::forward<Body>(body), reportProcedureError);
}

// Asks a plug-in's yes/no procedure (enabled? checked?): no procedure
// answers `whenAbsent`; one that throws answers false after its alert.
template <typename Proc>
bool askPlugin(Proc proc, void* clientData, bool whenAbsent) noexcept
{
    if (!proc)
        return whenAbsent;
    bool answer = false;
    callPlugin([&] { answer = proc(clientData); });
    return answer;
}

} // namespace host
