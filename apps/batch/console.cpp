#include "console.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "host/view_progress.h"

namespace batchcli {
namespace {

using Clock = std::chrono::steady_clock;

// Operations shorter than this show no line; updates come at most this
// often.
constexpr auto kQuietStart = std::chrono::milliseconds(700);
constexpr auto kUpdateEvery = std::chrono::milliseconds(100);

class TerminalProgress : public host::ProgressPresenter {
public:
    void began(const host::ProgressState&) override
    {
        m_began = Clock::now();
        m_lastShown = {};
        m_shown = false;
    }
    void changed(const host::ProgressState& state) override
    {
        const auto now = Clock::now();
        if (now - m_began < kQuietStart || now - m_lastShown < kUpdateEvery)
            return;
        m_lastShown = now;
        m_shown = true;
        std::fprintf(stderr, "\r\033[Kprogress: %d/%d %s", state.value, state.duration, state.text.c_str());
        std::fflush(stderr);
    }
    void ended(const host::ProgressState&) override
    {
        if (m_shown)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
    }

private:
    Clock::time_point m_began, m_lastShown;
    bool m_shown = false;
};

void onInterrupt(int) { host::requestCancel(); }

} // namespace

std::string describeAlert(const host::AlertRequest& request, int answer)
{
    // A message of several lines goes on several lines, each after the
    // first indented, so that it reads as one alert.
    std::string message;
    for (char c : request.message) {
        if (c == '\n')
            message += "\n  ";
        else if (c != '\r')
            message += c;
    }
    std::string buttons;
    for (const std::string& button : request.buttons)
        buttons += (buttons.empty() ? "" : " | ") + button;
    return "alert: " + request.title + ": " + message + " [" + buttons + "] -> " + std::to_string(answer);
}

void answerAlertsOnStderr(const std::vector<int>& answers)
{
    host::clearQueuedAlertAnswers();
    for (int answer : answers)
        host::queueAlertAnswer(answer);
    host::setAlertPresenter([](const host::AlertRequest& request) {
        int answer = host::scriptedAlertAnswer(request);
        if (answer < 1 || answer > static_cast<int>(request.buttons.size()))
            answer = 1;
        printLine(stderr, describeAlert(request, answer));
        return answer;
    });
}

void showProgressOnTerminal()
{
    if (!isatty(STDERR_FILENO))
        return;
    static TerminalProgress progress;
    host::setProgressPresenter(&progress);
}

void cancelOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    // The handler stays for every Ctrl+C: a quick second one must not kill
    // the run before it ends in order and prints its results.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void printLine(std::FILE* stream, const std::string& line)
{
    std::fflush(stream);
    const std::string whole = line + '\n';
    const int descriptor = fileno(stream);
    for (size_t written = 0; written < whole.size();) {
        const ssize_t done = ::write(descriptor, whole.data() + written, whole.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        written += static_cast<size_t>(done);
    }
}

} // namespace batchcli
