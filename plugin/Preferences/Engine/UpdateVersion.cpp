/*
 * The update check's rules, apart from its windows. MayAsk gates the first address and each
 * redirection, ServedText turns the raw body into text, IsWellFormed screens that text, and
 * IsNewer compares it with the built-in version position by position. The two alert texts and the
 * timeout are shared with the About box, which reads smTimeoutMs each time it builds a request.
 */
#include "Preferences/Engine/UpdateVersion.h"

#include <QRegularExpression>
#include <QStringList>

#include "Libraries/WebRequests/WebRequests.h"

namespace updatecheck {

const QString kNoConnectionMessage = QStringLiteral(
    "There was an issue connecting to the updates server. Tolvek PDF Orvindale could not find an Internet "
    "connection. Check to make sure you are connected to the Internet and try again.");
const QString kServerTroubleMessage =
    QStringLiteral("There was an issue communicating with the updates server. Try again in a few minutes and if "
                   "issue persists contact ")
    + QLatin1String(kSupportAddress) + QStringLiteral(" for assitance.");

// Not const: each request takes whatever value it holds when the request is built.
int smTimeoutMs = 15000;

namespace {

// Tested before the pattern, so an overlong answer never reaches the regular expression.
constexpr int kLongestVersionText = 64;
// Four positions, the most the pattern allows.
constexpr int kPositions = 4;

bool IsThisMachine(const QString& host)
{
    // The name is matched first; any other host goes to the web requests library's loopback test.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return webrequests::IsLoopback(host);
}

} // namespace

bool MayAsk(const QUrl& address)
{
    // A relative address, or one with no host such as a file address, is never asked.
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsThisMachine(address.host()));
}

QString ServedText(const QByteArray& body)
{
    // Bytes after the first zero are dropped. Each remaining byte becomes one character, so no
    // byte fails to decode.
    const qsizetype zero = body.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? body : body.left(zero));
}

bool IsWellFormed(const QString& served)
{
    // Static, so it is compiled once. "11.3\n" matches; "11.3a", "v11" and "1.2.3.4.5" do not.
    static const QRegularExpression version(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}\\s*$"));
    return served.size() <= kLongestVersionText && version.match(served).hasMatch();
}

bool IsNewer(const QString& served)
{
    if (!IsWellFormed(served))
        return false;
    const QStringList ours = QString::fromLatin1(kBuiltInVersion).split(QLatin1Char('.'));
    const QStringList theirs = served.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < kPositions; ++i) {
        const int mine = ours.value(i).toInt();
        const int other = theirs.value(i).toInt();
        if (other != mine)
            return other > mine;
    }
    // All four positions are equal: the same version is not newer.
    return false;
}

} // namespace updatecheck
