#include "Libraries/Corvale/CrossPlatform/TempFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Libraries/Corvale/CrossPlatform/CBridgeFile.h"
#include "host/core.h"
#include "host/files.h"

namespace {

// A million names per prefix: this many collisions in a row means the folder
// is unusable, not unlucky.
constexpr int kTempNameAttempts = 64;

} // namespace

QString UOrvindaleUtils::GetTempFilePath(const QString& prefix)
{
    // The shared temporary folder is open to every user: the file is created
    // here and now (never through an existing name or link), so nobody can
    // plant a file or link under the name between this call and its use.
    const QString folder = QFile::decodeName(host::temporaryFolder().c_str());
    const QString base = folder + QLatin1Char('/') + prefix;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const quint32 number = QRandomGenerator::system()->bounded(1000000u);
        const QString path = base + QStringLiteral("%1.tmp").arg(number, 6, 10, QLatin1Char('0'));
        const int descriptor = ::open(QFile::encodeName(path).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        // Said of the folder, not of the name drawn: every file of a run
        // meets the same reason in the same words.
        if (errno != EEXIST)
            host::raise(host::errors::FileOpen, "no temporary file can be created in \"" + folder.toStdString()
                                                    + "\": " + std::strerror(errno));
    }
    host::raise(host::errors::FileOpen, "no free temporary file name for " + base.toStdString());
}

void UOrvindaleUtils::WriteTempFile(const QString& path, const void* bytes, size_t size)
{
    const QByteArray name = QFile::encodeName(path);
    int error = 0;
    const int descriptor = ::open(name.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
    } else {
        error = host::writeAll(descriptor, bytes, size);
        if (::close(descriptor) != 0 && error == 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0)
        return;
    ::unlink(name.constData());
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? path.left(slash) : QStringLiteral("/");
    host::raise(host::errors::FileWrite, "a temporary file could not be written in \"" + folder.toStdString()
                                             + "\": " + std::strerror(error));
}

void GetTempName(TFileSpecifier& spec) { CBridgeFile::GetTempFileSpec("pdf", spec, false); }

void DeleteTempFile(TFileSpecifier& spec)
{
    if (CBridgeFile::DoesFileExist(spec))
        CBridgeFile::RemoveFile(spec);
}
