// The web-request library: the only part of the plug-in over Qt Network.
// Opened by Libraries/WebRequests/WebRequests.cpp when the first request is
// made; it exports its table alone.
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "Libraries/WebRequests/WebRequests.h"

namespace {

// Refused means HEAD drew 405 or 501, and the caller retries with GET; Bad covers network errors,
// the timeout and error statuses.
enum class HeadAnswer { Good, Refused, Bad };

// One request; a GET is cut as soon as its headers arrive.
HeadAnswer Ask(QNetworkAccessManager& manager, const QUrl& url, bool head, int timeoutMs)
{
    QNetworkRequest request(url);
    // Qt follows redirects itself under this policy, except one from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = head ? manager.head(request) : manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    int status = 0;
    // The timer bounds the whole wait, including redirects, while Qt's transfer timeout fires only
    // after a spell with no data.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // For a GET, the loop stops as soon as a non-redirect status arrives, so the body is not
    // downloaded; 3xx statuses keep waiting while Qt follows them.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 0 && !head && (status < 300 || status >= 400))
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (status == 0)
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt also sets error() for HTTP error statuses, so a known status decides instead; only a
    // failure with no status counts as a network error.
    const bool networkError = reply->isFinished() && reply->error() != QNetworkReply::NoError && status == 0;
    reply->abort();
    reply->deleteLater();
    if (timedOut && status == 0)
        return HeadAnswer::Bad;
    if (networkError || status == 0)
        return HeadAnswer::Bad;
    if (head && (status == 405 || status == 501))
        return HeadAnswer::Refused;
    // Example: 204 gives Good and 404 gives Bad.
    return status < 400 ? HeadAnswer::Good : HeadAnswer::Bad;
}

bool Answers(const QUrl& address, int timeoutMs)
{
    QNetworkAccessManager manager;
    const HeadAnswer head = Ask(manager, address, true, timeoutMs);
    if (head != HeadAnswer::Refused)
        return head == HeadAnswer::Good;
    return Ask(manager, address, false, timeoutMs) == HeadAnswer::Good;
}

void Get(QObject* owner, const webrequests::GetRequest& wanted, const std::function<void(QNetworkReply*)>& finished)
{
    // The manager is a child of owner, so deleting owner deletes it with its reply and finished
    // never fires.
    auto* manager = new QNetworkAccessManager(owner);
    QObject::connect(manager, &QNetworkAccessManager::finished, manager, finished);
    QNetworkRequest request(wanted.address);
    request.setTransferTimeout(wanted.timeoutMs);
    // Under this policy Qt emits redirected and waits; redirectAllowed continues, while abort ends
    // the reply with an error that Settle reports as Failed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    reply->setReadBufferSize(wanted.largestAnswer);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, mayFollow = wanted.mayFollow](const QUrl& target) {
        if (mayFollow && mayFollow(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
}

webrequests::Answer Settle(QNetworkReply* reply, qint64 largest)
{
    // Deletion is deferred, so the caller may still use the reply until control returns to the
    // event loop.
    reply->deleteLater();
    reply->manager()->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return {webrequests::Outcome::Answered, reply->read(largest)};
    const bool noConnection =
        error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::HostNotFoundError;
    return {noConnection ? webrequests::Outcome::NoConnection : webrequests::Outcome::Failed, {}};
}

bool IsLoopback(const QString& host)
{
    // QHostAddress parses numeric text only, so a name such as "localhost" yields a null address
    // and false.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The member order has to match the field order of webrequests::Table.
constexpr webrequests::Table kTable = {webrequests::kTableVersion, &Answers, &Get, &Settle, &IsLoopback};

} // namespace

// The exported C name is what the loader looks up with dlsym under kTableFunction; it returns the
// address of the static table.
extern "C" __attribute__((visibility("default"))) const webrequests::Table* OrvindaleWebRequestsTable()
{
    return &kTable;
}
