#include "Libraries/WebRequests/WebRequests.h"

#include <dlfcn.h>

#include <cstdio>

namespace webrequests {

namespace {

const Table* Open()
{
    // Called from here, the loader searches the plug-in's own library path,
    // where its host library is.
    void* library = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Web requests are not available: %s\n", ::dlerror());
        return nullptr;
    }
    using TableFunction = const Table* (*)();
    const auto table = reinterpret_cast<TableFunction>(::dlsym(library, kTableFunction));
    if (!table || !table() || table()->version != kTableVersion) {
        std::fprintf(stderr, "Web requests are not available: %s is of another version\n", kLibraryFile);
        return nullptr;
    }
    // Never closed: Qt Network keeps state of its own until the process ends.
    return table();
}

} // namespace

const Table* Library()
{
    static const Table* const table = Open();
    return table;
}

bool Answers(const QUrl& address, int timeoutMs)
{
    const Table* table = Library();
    return table && table->answers(address, timeoutMs);
}

void Get(QObject* owner, const GetRequest& request, const std::function<void(QNetworkReply*)>& finished)
{
    if (const Table* table = Library())
        table->get(owner, request, finished);
    else
        finished(nullptr);
}

Answer Settle(QNetworkReply* reply, qint64 largest)
{
    const Table* table = Library();
    if (!table || !reply)
        return {};
    return table->settle(reply, largest);
}

bool IsLoopback(const QString& host)
{
    const Table* table = Library();
    return table && table->isLoopback(host);
}

} // namespace webrequests
