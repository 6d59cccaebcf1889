// A terminal (a pseudo-terminal) that a spawned run writes its standard
// error to, as to the terminal a person watches, for as long as the object
// lives: a run shows its progress line there, and a test waits for it.
#pragma once

#include <string>

namespace testsupport {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The path of the side a run writes to; empty when there is none.
    const std::string& side() const { return m_side; }

    // Waits until the run has written `text` to the terminal; false when
    // it did not within `waitMs` of the last thing it wrote.
    bool waitFor(const std::string& text, int waitMs = 120000);

private:
    int m_main = -1;
    int m_held = -1;
    std::string m_side;
};

} // namespace testsupport
