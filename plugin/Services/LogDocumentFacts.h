// What the application log tells about a document, and where it learns it.
#pragma once

#include <QString>
#include <optional>

// What an activity line tells about the front document.
struct LogDocumentFacts {
    int pageCount = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    QString creator;
    QString producer;
};

// Where the log learns the front document's facts; none when no document
// is active or its facts cannot be read.
class LogDocumentFactsSource {
public:
    virtual ~LogDocumentFactsSource() = default;
    virtual std::optional<LogDocumentFacts> FrontDocumentFacts() = 0;
};
