#include "SM/Engine/Split/SplitOutputFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace SplitOutputFiles {

bool EntryExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FreeFileName(const std::string& planned, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(planned))
        return planned;
    const QFileInfo info(QString::fromUtf8(planned.c_str()));
    QString folder = QDir::fromNativeSeparators(info.absolutePath());
    if (!folder.endsWith('/'))
        folder += '/';
    const QString base = info.completeBaseName();
    for (long counter = 2;; ++counter) {
        const std::string candidate = (folder + base + "(" + QString::number(counter) + ").pdf").toStdString();
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace SplitOutputFiles
