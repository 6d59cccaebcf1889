/*
 * Picks one of two faces at construction, from IsNewer: an offer naming the served version, or a
 * note naming the built-in one with only a Close button. The Yes slot accepts, so the caller
 * learns the choice from the dialog's result.
 */
#include "Preferences/Ui/CUpdatesDlg.h"

#include "Preferences/Ui/PreferencesResources.h"
#include "Preferences/Engine/UpdateVersion.h"
#include "ui_CUpdatesDlg.h"

CUpdatesDlg::CUpdatesDlg(const QString& served, QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_updatesDialog>())
{
    RegisterPreferencesResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (updatecheck::IsNewer(served)) {
        // The line break a version file ends with stays out of the sentence.
        ui->textLabel->setText(QStringLiteral("Version ") + served.trimmed()
                               + QStringLiteral(" is available. Do you wish to download the latest version now?"));
        return;
    }
    // A served text that is not well formed, such as a web page, also lands here. With nothing to
    // accept, Yes is hidden and No becomes Close.
    ui->yesBtn->hide();
    ui->textLabel->setText(QStringLiteral("You are using the latest version (")
                           + QLatin1String(updatecheck::kBuiltInVersion)
                           + QStringLiteral("). There are no new updates currently available."));
    ui->noBtn->setText(QStringLiteral("Close"));
}

CUpdatesDlg::~CUpdatesDlg() = default;

void CUpdatesDlg::doDownloadUpdate() { accept(); }
