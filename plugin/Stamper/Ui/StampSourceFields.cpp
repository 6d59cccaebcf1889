/*
 * Handles the source-file and scale fields shared by image and PDF-page stamps. ImageFilter builds
 * the chooser filter from StampSource's readable image types. BrowseInto runs the file chooser
 * from the folder remembered under the Browse's key. Read and Write move both fields to and from
 * the stamp's cabinet, converting the path between its stored form and the shown full path.
 */
#include "Stamper/Ui/StampSourceFields.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>

#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/DialogStartFolder.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampSource.h"
#include "host/text.h"

QString stampsource::ImageFilter()
{
    QStringList all;
    QStringList each;
    for (const StampSource::ImageType& type : StampSource::ReadableImageTypes()) {
        all += type.patterns;
        // A type named "PNG" with pattern *.png adds "PNG (*.png)", and `all` gathers every
        // pattern for the leading entry.
        each << type.name + QStringLiteral(" (") + type.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    each.prepend(QStringLiteral("All supported types  (") + all.join(QLatin1Char(' ')) + QLatin1Char(')'));
    return each.join(QStringLiteral(";;"));
}

void stampsource::BrowseInto(QWidget* parent, QLineEdit* field, const Browse& browse)
{
    const QString key = QString::fromLatin1(browse.folderKey);
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString::fromLatin1(browse.caption),
                                     DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(key)),
                                     browse.filterOf ? browse.filterOf() : QString::fromLatin1(browse.filter));
    // This is called with the chooser's result whether or not the user cancelled, so a cancelled
    // chooser passes an empty path here.
    UOrvindaleUtils::SaveLastVisitedLocation(key, chosen);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void stampsource::Read(const host::ASCab& cabinet, QLineEdit* file, QSpinBox* scale)
{
    const host::ASText* stored = cabinet.getText(StampParams::kSelectFile);
    // A missing text reads as an empty path. The stored form is turned back into a full path
    // before it is shown.
    file->setText(UOrvindaleUtils::GetRelativePath(stored ? QString::fromStdString(stored->utf8()) : QString()));
    // A stamp with no stored scale shows 100.
    scale->setValue(cabinet.getInteger(StampParams::kScale, 100));
}

void stampsource::Write(host::ASCab& cabinet, const QLineEdit* file, const QSpinBox* scale)
{
    const QString stored = UOrvindaleUtils::SetRelativePath(file->text());
    cabinet.putText(StampParams::kSelectFile, host::ASText::fromUtf8(stored.toUtf8().toStdString()));
    cabinet.putInteger(StampParams::kScale, scale->value());
}
