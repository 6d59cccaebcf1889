// The application log: time-stamped lines of command activity. The sink
// keeps nothing; a listener (tests, a future log file) may read the lines.
#pragma once

#include <QString>
#include <functional>

#include "LogDocumentFacts.h"

class CReportsSystem {
public:
    // "dd/MM/yyyy - hh:mm:ss : ", kept in front of every line.
    static constexpr const char* kTimeFormat = "dd/MM/yyyy - hh:mm:ss : ";

    CReportsSystem() = default;
    ~CReportsSystem() = default;

    QString GetTime() const;
    // One quoted, semicolon-separated activity line: time, category, page
    // count, PDF version, Creator, Producer, text. A null string when
    // "Log::Status" is off.
    QString ConstructLogInfo(const QString& category, const QString& text);
    // The sink: accepts every line, its control characters written out
    // (host::quoteControls), so that each stays one line.
    bool UpdateLog(const QString& line);

    // Not owned; null (the default) means the viewer's front document.
    void SetDocumentFactsSource(LogDocumentFactsSource* source) { mFactsSource = source; }
    // Called with every line handed to the sink.
    void SetLineListener(std::function<void(const QString&)> listener) { mListener = std::move(listener); }

private:
    LogDocumentFactsSource* mFactsSource = nullptr;
    std::function<void(const QString&)> mListener;
};

namespace UOrvindaleUtils {
// The application log every module writes to.
extern CReportsSystem gReportsSystem;
} // namespace UOrvindaleUtils
