/*
 * Builds the runner's terminal output. A progress presenter redraws one line on stderr. An alert
 * presenter answers each alert from a queue and prints it. Line writers send each line in a single
 * write. answerAlertsOnStderr and showProgressOnTerminal install the presenters in the host, and
 * printLine flushes the stdio buffer first so the raw write comes after what the stream already
 * holds.
 */
#include "console.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "host/text_controls.h"
#include "host/view_progress.h"

namespace batchcli {
namespace {

using host::quoteControls;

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
        // Nothing shows for the first 700 ms, then at most one redraw every 100 ms. Because began
        // resets m_lastShown to the clock's epoch, the first update after the quiet start always
        // draws.
        if (now - m_began < kQuietStart || now - m_lastShown < kUpdateEvery)
            return;
        m_lastShown = now;
        m_shown = true;
        // "\r\033[K" goes back to the line start and erases it, so each update overwrites the
        // previous one in place.
        std::fprintf(stderr, "\r\033[Kprogress: %d/%d %s", state.value, state.duration,
                     quoteControls(state.text).c_str());
        std::fflush(stderr);
    }
    void ended(const host::ProgressState&) override
    {
        // The line is erased only if changed drew it, so short operations leave stderr untouched.
        if (m_shown)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
    }

private:
    Clock::time_point m_began, m_lastShown;
    bool m_shown = false;
};

} // namespace

std::string describeAlert(const host::AlertRequest& request, int answer)
{
    // A message of several lines goes on several lines, each after the
    // first indented, so that it reads as one alert.
    // Any other control character is written out (quoteControls).
    std::string message;
    std::string_view rest = request.message;
    // The loop runs at least once, so an empty message gives one empty line. For example, "a\nb\n"
    // gives "a", then "\n  b", and the trailing break adds "\n  ".
    for (bool first = true; first || !rest.empty(); first = false) {
        const size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        std::erase(line, '\r');
        message += (first ? "" : "\n  ") + quoteControls(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (end != std::string_view::npos && rest.empty())
            message += "\n  ";
    }
    std::string buttons;
    for (const std::string& button : request.buttons)
        buttons += (buttons.empty() ? "" : " | ") + quoteControls(button);
    return "alert: " + quoteControls(request.title) + ": " + message + " [" + buttons + "] -> " + std::to_string(answer);
}

void answerAlertsOnStderr(const std::vector<int>& answers)
{
    // Clearing first leaves only these answers queued, in their given order.
    host::clearQueuedAlertAnswers();
    for (int answer : answers)
        host::queueAlertAnswer(answer);
    host::setAlertPresenter([](const host::AlertRequest& request) {
        int answer = host::scriptedAlertAnswer(request);
        // An answer outside 1 to the button count falls back to the first button.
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
    // The presenter is static so it outlives its registration.
    static TerminalProgress progress;
    host::setProgressPresenter(&progress);
}

void printLine(std::FILE* stream, const std::string& line)
{
    std::fflush(stream);
    writeWhole(fileno(stream), line + '\n');
}

void writeWhole(int descriptor, std::string_view text) noexcept
{
    for (size_t written = 0; written < text.size();) {
        // Each write continues where the previous partial write stopped. EINTR retries, and any
        // other error or a zero return ends silently.
        const ssize_t done = ::write(descriptor, text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        written += static_cast<size_t>(done);
    }
}

} // namespace batchcli
