#include "Vezavi/Ui/Reports/CsvReportChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QString>

#include "Services/DialogStartFolder.h"
#include "Libraries/Reports/HLXLog.h"

bool HLXOpenLogFile(const std::string& folder)
{
    HLXAbandonLogFile();
    const QDir start(DialogStartFolder(QString::fromStdString(folder)));
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Save Report"),
                                                        start.filePath(QString::fromUtf8(kCsvInitialName)),
                                                        QStringLiteral("CSV files (*.csv)"));
    if (chosen.isEmpty())
        return false;
    // The dialog has asked before the user chose an existing file.
    return HLXOpenLogFileAt(chosen.toStdString(), true);
}
