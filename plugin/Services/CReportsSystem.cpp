#include "CReportsSystem.h"

#include <QDateTime>

#include "COrvindalePrefs.h"
#include "DocumentLogFacts.h"
#include "host/text_controls.h"

CReportsSystem UOrvindaleUtils::gReportsSystem;

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kSeparator = QStringLiteral("\";\"");

bool LoggingIsOn() { return smOrvindalePreferences && smOrvindalePreferences->LogGetStatus(); }

// A host error while reading the facts must not fail the command that logs.
std::optional<LogDocumentFacts> ReadFacts(LogDocumentFactsSource* source)
{
    static CFrontDocumentLogFacts frontDocument;
    if (!source)
        source = &frontDocument;
    try {
        return source->FrontDocumentFacts();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString CReportsSystem::GetTime() const { return QDateTime::currentDateTime().toString(QString::fromLatin1(kTimeFormat)); }

QString CReportsSystem::ConstructLogInfo(const QString& category, const QString& text)
{
    if (!LoggingIsOn())
        return QString();
    // Without a readable front document the document fields stay empty; the
    // line is built all the same.
    const std::optional<LogDocumentFacts> facts = ReadFacts(mFactsSource);
    QString pages, version, creator, producer;
    if (facts) {
        pages = QString::number(facts->pageCount);
        version = QString::number(facts->majorVersion) + QLatin1Char('.') + QString::number(facts->minorVersion);
        creator = facts->creator;
        producer = facts->producer;
    }
    return kQuote + GetTime() + kSeparator + category + kSeparator + pages + kSeparator + version + kSeparator + creator
           + kSeparator + producer + kSeparator + text + kQuote;
}

bool CReportsSystem::UpdateLog(const QString& line)
{
    // One line each: a line break in a document's Creator or a file name
    // cannot forge a line of its own.
    if (mListener)
        mListener(QString::fromStdString(host::quoteControls(line.toStdString())));
    return true;
}
