// The plug-in's web requests (the web-address check of links and
// bookmarks, the update check of the About box) run in a library of their
// own over Qt Network, opened the first time a request is made: a run that
// asks nothing maps neither Qt Network nor the libraries under it
// (Kerberos, the proxy library, the resolver). This header is all the
// plug-in sees of it; the library is found beside the plug-in's host
// library.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;
class QObject;

namespace webrequests {

// How a GET ended.
enum class Outcome {
    Answered,
    // The host was not found or closed the connection.
    NoConnection,
    // Any other failure: an error status, the timeout, a redirection not
    // followed, a library that could not be opened.
    Failed,
};

struct Answer {
    Outcome outcome = Outcome::Failed;
    // The first bytes of the answer (Answered only).
    QByteArray body;
};

struct GetRequest {
    QUrl address;
    int timeoutMs = 0;
    // How much of the answer is kept.
    qint64 largestAnswer = 0;
    // Whether a redirection may be followed to that address; one that may
    // not ends the request as failed.
    std::function<bool(const QUrl&)> mayFollow;
};

// The library's functions.
struct Table {
    int version;
    // Asks the address for its headers: HEAD, then a GET cut after the
    // headers when HEAD is refused (405, 501). True when it answers with a
    // status below 400; false on a network error, an error status or the
    // timeout. Blocks, running an event loop, until the answer.
    bool (*answers)(const QUrl& address, int timeoutMs);
    // Starts a GET by a network manager that `owner` owns, so that an owner
    // deleted before the answer drops the request and tells nothing;
    // otherwise `finished` is called once with the reply.
    void (*get)(QObject* owner, const GetRequest& request, const std::function<void(QNetworkReply*)>& finished);
    // How a finished reply ended, with up to `largest` bytes of it; the
    // reply and its manager are deleted once control returns to the event
    // loop.
    Answer (*settle)(QNetworkReply* reply, qint64 largest);
    // Whether the text is a numeric address of this machine's loopback
    // (127.0.0.1, ::1 and their like).
    bool (*isLoopback)(const QString& host);
};

// Changes whenever the table does; a library of another version is not
// used.
inline constexpr int kTableVersion = 1;
inline constexpr const char* kLibraryFile = "libOrvindaleWebRequests.so";
inline constexpr const char* kTableFunction = "OrvindaleWebRequestsTable";

// The library's table, opened on the first call; null, with one warning on
// stderr, when the library cannot be opened or is of another version.
const Table* Library();

// The table's functions, each failing as the request would when the
// library cannot be opened: Answers false, Get calls `finished` with a null
// reply at once, Settle of a null reply answers Failed, IsLoopback false.
bool Answers(const QUrl& address, int timeoutMs);
void Get(QObject* owner, const GetRequest& request, const std::function<void(QNetworkReply*)>& finished);
Answer Settle(QNetworkReply* reply, qint64 largest);
bool IsLoopback(const QString& host);

} // namespace webrequests
