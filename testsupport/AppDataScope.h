// Gives a test the plug-in's application names and a data folder of its
// own (XDG_DATA_HOME and TMPDIR point into a fresh scratch folder), and puts
// the previous values back afterwards.
#pragma once

#include <QString>
#include <string>

#include "TestPaths.h"

namespace testsupport {

class AppDataScope {
public:
    AppDataScope();
    ~AppDataScope();
    AppDataScope(const AppDataScope&) = delete;
    AppDataScope& operator=(const AppDataScope&) = delete;

    // The folder that stands for the user's data folder.
    QString dataHome() const;
    // The folder that stands for the temporary folder.
    QString tempFolder() const;
    const ScratchFolder& scratch() const { return m_scratch; }

private:
    ScratchFolder m_scratch;
    std::string m_oldDataHome, m_oldTemp;
    bool m_hadDataHome, m_hadTemp;
    QString m_oldApplication, m_oldOrganisation;
};

} // namespace testsupport
