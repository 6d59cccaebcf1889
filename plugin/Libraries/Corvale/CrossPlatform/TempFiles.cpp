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
        if (errno != EEXIST)
            host::raise(host::errors::FileOpen, "cannot create a temporary file " + path.toStdString() + ": "
                                                    + std::strerror(errno));
    }
    host::raise(host::errors::FileOpen, "no free temporary file name for " + base.toStdString());
}

void GetTempName(TFileSpecifier& spec) { CBridgeFile::GetTempFileSpec("pdf", spec, false); }

void DeleteTempFile(TFileSpecifier& spec)
{
    if (CBridgeFile::DoesFileExist(spec))
        CBridgeFile::RemoveFile(spec);
}
