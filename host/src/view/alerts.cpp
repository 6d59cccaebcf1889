/*
 * Shows alerts through a replaceable presenter, or answers them from a queue of scripted answers
 * when none is set, and records every alert with its answer. Each request is filled in with
 * defaults first, and the answer is a 1-based button number.
 */
#include "host/view_alerts.h"

#include <deque>

#include "host/view_modal.h"

namespace host {
namespace {

struct AlertState {
    AlertPresenter presenter;
    std::deque<int> queuedAnswers;
    std::vector<AlertRecord> records;
};

AlertState& state()
{
    static AlertState* instance = new AlertState;
    return *instance;
}

void normalise(AlertRequest& request)
{
    // Ensures at least one button and at most MaxAlertButtons, so the answer range below is never
    // empty.
    if (request.title.empty())
        request.title = DefaultAlertTitle;
    if (request.buttons.empty())
        request.buttons.push_back("OK");
    if (request.buttons.size() > MaxAlertButtons)
        request.buttons.resize(MaxAlertButtons);
}

} // namespace

int alert(AlertRequest request)
{
    normalise(request);
    int answer = 1;
    {
        // The presenter is called inside a modal scope, which ends before the alert is recorded.
        ModalScope modal;
        const AlertPresenter& presenter = state().presenter;
        answer = presenter ? presenter(request) : scriptedAlertAnswer(request);
    }
    // Any answer outside 1 to the button count becomes 1; for example, 0 or 3 for a two-button
    // alert.
    if (answer < 1 || answer > static_cast<int>(request.buttons.size()))
        answer = 1;
    state().records.push_back({std::move(request), answer});
    return answer;
}

void alertNote(std::string_view message) { alertNoteWithTitle({}, message); }

void alertNoteWithTitle(std::string_view title, std::string_view message)
{
    alert({nullptr, std::string(title), std::string(message), AlertIconNote, false, {"OK"}});
}

bool alertConfirm(std::string_view message) { return alertConfirmWithTitle({}, message); }

bool alertConfirmWithTitle(std::string_view title, std::string_view message)
{
    // Yes is button 1, so only Yes confirms.
    return alert({nullptr, std::string(title), std::string(message), AlertIconQuestion, false, {"Yes", "No"}}) == 1;
}

void setAlertPresenter(AlertPresenter presenter) { state().presenter = std::move(presenter); }

int scriptedAlertAnswer(const AlertRequest&)
{
    auto& queue = state().queuedAnswers;
    // With nothing queued, the first button is chosen.
    if (queue.empty())
        return 1;
    const int answer = queue.front();
    queue.pop_front();
    return answer;
}

void queueAlertAnswer(int answer) { state().queuedAnswers.push_back(answer); }
void clearQueuedAlertAnswers() { state().queuedAnswers.clear(); }

const std::vector<AlertRecord>& recordedAlerts() { return state().records; }
void clearRecordedAlerts() { state().records.clear(); }

void reportProcedureError(const std::string& message)
{
    alert({nullptr, "Error", message, AlertIconError, false, {"OK"}});
}

} // namespace host
