#include "PseudoTerminal.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

PseudoTerminal::PseudoTerminal()
{
    m_main = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_main < 0 || grantpt(m_main) != 0 || unlockpt(m_main) != 0)
        return;
    const char* name = ptsname(m_main);
    // Held open here too: a terminal whose side nobody holds reads as hung
    // up, before the run opens it as after it closes it.
    if (name && (m_held = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) >= 0)
        m_side = name;
}

PseudoTerminal::~PseudoTerminal()
{
    for (const int descriptor : {m_held, m_main})
        if (descriptor >= 0)
            close(descriptor);
}

bool PseudoTerminal::waitFor(const std::string& text, int waitMs)
{
    std::string written;
    pollfd waiting{m_main, POLLIN, 0};
    char bytes[512];
    while (written.find(text) == std::string::npos) {
        if (poll(&waiting, 1, waitMs) != 1)
            return false;
        const ssize_t count = read(m_main, bytes, sizeof bytes);
        if (count <= 0)
            return false;
        written.append(bytes, static_cast<size_t>(count));
    }
    return true;
}

} // namespace testsupport
