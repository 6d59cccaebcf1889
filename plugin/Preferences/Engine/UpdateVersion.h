// The update check's rules, apart from its windows: which addresses it may
// ask, how the served text is read and when it names a newer version.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace updatecheck {

// The version this build is, shown by the About box and compared with the
// served one.
inline constexpr const char* kBuiltInVersion = "11.2.1.35";
// The maker's page a newer version is offered on.
inline constexpr const char* kUpdatesPage = "https://www.tolvek.example/pdf-orvindale/updates";
inline constexpr const char* kSupportAddress = "support@tolvek.example";

inline constexpr const char* kAlertTitle = "Tolvek PDF Orvindale Updater";
extern const QString kNoConnectionMessage;
extern const QString kServerTroubleMessage;

// How long the request may go without receiving anything (milliseconds).
extern int smTimeoutMs;
// More than this is no version file; the transfer stalls and times out.
inline constexpr int kLargestAnswer = 4096;

// Only secure addresses are asked; plain http only on this machine (a local
// mirror, or a test).
bool MayAsk(const QUrl& address);

// The served bytes as text, up to a zero byte, one byte to one character.
QString ServedText(const QByteArray& body);

// One to four decimal numbers joined by ".", with nothing after them but
// white space, and short: anything else (a web page, an empty answer) names
// no version.
bool IsWellFormed(const QString& served);

// Whether the served text names a version later than the built-in one,
// position by position; a position the text does not have counts 0.
bool IsNewer(const QString& served);

} // namespace updatecheck
