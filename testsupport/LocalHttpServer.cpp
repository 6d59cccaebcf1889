/*
 * Serves fixed answers on an automatically chosen loopback port, so tests can check URLs without
 * the network. Each accepted socket gets a readyRead handler that parses only the request line,
 * records it in `requests` and picks the status by path. It then writes one reply and closes the
 * connection. `Url` builds addresses from the port `listen` chose.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Loops because one newConnection signal can stand for several queued connections.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Waits until the whole request line has arrived; any header lines after it are
                // never parsed.
                if (!socket->canReadLine())
                    return;
                const QString line = QString::fromLatin1(socket->readLine()).trimmed();
                requests << line;
                const QStringList parts = line.split(' ');
                const QString method = parts.value(0);
                const QString path = parts.value(1);
                // The request is recorded, but nothing is written and the socket stays open, so
                // the client waits until its own timeout.
                if (path == "/silent")
                    return;
                QByteArray status = "404 Not Found";
                QByteArray headers;
                QByteArray body;
                // Checked first, so a path listed in `bodies` wins over the prefix rules below.
                if (bodies.contains(path)) {
                    status = "200 OK";
                    body = bodies.value(path);
                } else if (path.startsWith("/redirect/")) {
                    status = "302 Found";
                    // Drops the nine characters "/redirect" and keeps the slash: "/redirect/ok"
                    // sends the client to "/ok".
                    headers = "Location: " + path.mid(9).toLatin1() + "\r\n";
                } else if (path.startsWith("/ok"))
                    status = "200 OK";
                else if (path == "/head-refused")
                    status = method == "HEAD" ? "405 Method Not Allowed" : "200 OK";
                // Content-Length is the body's size even for HEAD, which gets the headers without
                // the body.
                socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                              + (method == "HEAD" ? QByteArray() : body));
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(serverPort()) + path;
}
