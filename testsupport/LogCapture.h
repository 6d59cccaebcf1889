// The application log switched on for one test, its lines collected.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"

class LogCapture {
public:
    LogCapture()
    {
        // This object owns the global preferences while it lives; the destructor deletes them and
        // sets the global back to null.
        smOrvindalePreferences = new COrvindalePrefs;
        smOrvindalePreferences->LogSetStatus(true);
        // The listener captures `this`, so copying is deleted and the destructor clears the
        // listener before `mLines` is destroyed.
        UOrvindaleUtils::gReportsSystem.SetLineListener([this](const QString& line) { mLines.push_back(line); });
    }
    ~LogCapture()
    {
        UOrvindaleUtils::gReportsSystem.SetLineListener({});
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line of this category that ends in this text.
    bool Logged(const char* category, const std::string& text) const
    {
        // Both the category and the text are matched in quotes: Logged("Net", "done") needs a line
        // containing "\"Net\"" and ending in "\"done\"".
        const QString ending = QStringLiteral("\"%1\"").arg(QString::fromStdString(text));
        for (const QString& line : mLines)
            if (line.contains(QStringLiteral("\"%1\"").arg(category)) && line.endsWith(ending))
                return true;
        return false;
    }

private:
    std::vector<QString> mLines;
};
