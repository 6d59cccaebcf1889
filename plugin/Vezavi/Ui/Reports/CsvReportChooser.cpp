/*
 * Shows a save dialog for a CSV report over the active window and returns the chosen path, or an
 * empty string. It starts in the folder DialogStartFolder picks for the given one, with
 * kCsvInitialName as the file name.
 */
#include "Vezavi/Ui/Reports/CsvReportChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QString>

#include "Services/DialogStartFolder.h"
#include "Libraries/Reports/HLXLog.h"

std::string ChooseCsvReport(const std::string& folder)
{
    const QDir start(DialogStartFolder(QString::fromStdString(folder)));
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Save Report"),
                                                        start.filePath(QString::fromUtf8(kCsvInitialName)),
                                                        QStringLiteral("CSV files (*.csv)"));
    return chosen.toStdString();
}
