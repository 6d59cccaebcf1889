/*
 * Gives a test its own data and temporary folders and the plug-in's application names. The
 * constructor records whether XDG_DATA_HOME and TMPDIR were set and their values, then points them
 * into a fresh scratch folder and sets the Qt names. The destructor puts each back as it was,
 * unsetting a variable that had not existed.
 */
#include "AppDataScope.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {

// Returns whether the variable exists, so a variable set to an empty value is told apart from an
// absent one.
bool remember(const char* name, std::string& value)
{
    const char* current = std::getenv(name);
    if (current)
        value = current;
    return current != nullptr;
}

void restore(const char* name, bool had, const std::string& value)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

// Members are built in declaration order, so the saved strings exist before the flags whose
// initializers fill them.
AppDataScope::AppDataScope()
    : m_hadDataHome(remember("XDG_DATA_HOME", m_oldDataHome)), m_hadTemp(remember("TMPDIR", m_oldTemp)),
      m_oldApplication(QCoreApplication::applicationName()), m_oldOrganisation(QCoreApplication::organizationName())
{
    // The folders are made before the variables name them.
    std::filesystem::create_directory(m_scratch.path() / "data");
    std::filesystem::create_directory(m_scratch.path() / "tmp");
    setenv("XDG_DATA_HOME", m_scratch.file("data").c_str(), 1);
    setenv("TMPDIR", m_scratch.file("tmp").c_str(), 1);
    QCoreApplication::setApplicationName("PDF Orvindale");
    QCoreApplication::setOrganizationName("Tolvek");
}

AppDataScope::~AppDataScope()
{
    restore("XDG_DATA_HOME", m_hadDataHome, m_oldDataHome);
    restore("TMPDIR", m_hadTemp, m_oldTemp);
    QCoreApplication::setApplicationName(m_oldApplication);
    QCoreApplication::setOrganizationName(m_oldOrganisation);
}

QString AppDataScope::dataHome() const { return QString::fromStdString(m_scratch.file("data")); }
QString AppDataScope::tempFolder() const { return QString::fromStdString(m_scratch.file("tmp")); }

} // namespace testsupport
