#include "Services/DesktopOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <utility>

namespace desktopopen {

void Open(const QString& path, std::function<void()> notShown)
{
    // The desktop's own opener is run, not asked through
    // QDesktopServices: that counts the opener started as the file shown,
    // though the opener may find no program for the file and give up.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            notShown();
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Told once, whichever way the opener fails.
    auto tell = std::make_shared<std::function<void()>>(std::move(notShown));
    QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && *tell)
            std::exchange(*tell, nullptr)();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (*tell)
            std::exchange(*tell, nullptr)();
        process->deleteLater();
    });
    process->start();
}

} // namespace desktopopen
