// A small HTTP server on the loopback interface for the web-address checks:
// "/ok..." answers 200, "/head-refused" refuses HEAD with 405 and answers a
// GET with 200, "/redirect/PATH" sends the client on to "/PATH" (302),
// "/silent" never answers, a path listed in `bodies` answers 200 with its
// body, anything else answers 404. It runs
// in the test's thread, served by the event loop the check itself runs.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <string>

class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer();
    std::string Url(const std::string& path) const;
    // The request lines received so far ("HEAD /ok HTTP/1.1").
    QStringList requests;
    // Paths answered with a body of their own ("/version" -> "11.2.1.36\n").
    QMap<QString, QByteArray> bodies;
};
