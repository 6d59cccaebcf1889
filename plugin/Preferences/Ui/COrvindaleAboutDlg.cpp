/*
 * Fills the About box and answers its buttons. The version and the library line are set at
 * construction, each legal text opens in a fresh text viewer, and links go to the desktop's
 * handler. The update check takes the address from the settings store, or the built-in default
 * when no store is open, and refuses it unless MayAsk allows it. It sends one GET owned by this
 * dialog. On the answer it either alerts or hands the served text to CUpdatesDlg, and accepting
 * that dialog opens the updates page.
 */
#include "Preferences/Ui/COrvindaleAboutDlg.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "Libraries/WebRequests/WebRequests.h"
#include "Services/COrvindalePrefs.h"
#include "Preferences/Ui/CTextPanelDlg.h"
#include "Preferences/Ui/CUpdatesDlg.h"
#include "Preferences/Engine/LegalTexts.h"
#include "Preferences/Ui/PreferencesResources.h"
#include "Preferences/Engine/UpdateVersion.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "host/library_versions.h"
#include "ui_COrvindaleAboutDlg.h"

namespace {

// "Runs on qpdf 11.3.0, poppler 22.12.0, Qt 6.4.2 and FreeType 2.12.1".
QString LibrariesLine()
{
    // With no libraries the line is "Runs on " alone. One library gives just its entry, two are
    // joined by "and", and three or more take commas before the last.
    QStringList parts;
    for (const host::LibraryVersion& library : host::libraryVersions())
        parts << QString::fromStdString(library.name + " " + library.version);
    const QString last = parts.isEmpty() ? QString() : parts.takeLast();
    const QString listed = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("Runs on ") + listed;
}

QUrl VersionAddress()
{
    // smOrvindalePreferences is null when no store is open, and the default address is used then.
    // White space around the stored setting is dropped before parsing.
    const QString address = smOrvindalePreferences ? smOrvindalePreferences->UpdGetVersionAddress()
                                                   : QString::fromLatin1(COrvindalePrefs::kDefaultVersionAddress);
    return QUrl(address.trimmed());
}

} // namespace

COrvindaleAboutDlg::COrvindaleAboutDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_OrvindaleAboutDlg>())
{
    // Before setupUi, so the form's pictures resolve.
    RegisterPreferencesResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->versionLabel->setText(QString::fromLatin1(updatecheck::kBuiltInVersion));
    ui->librariesLabel->setText(LibrariesLine());
}

COrvindaleAboutDlg::~COrvindaleAboutDlg() = default;

void COrvindaleAboutDlg::doOpenLicenseAgreement()
{
    ShowLegalText(QString::fromLatin1(legaltexts::kLicenseAgreement),
                  QStringLiteral("Tolvek PDF Orvindale End User License Agreement"));
}

void COrvindaleAboutDlg::doOpenLegalNotices()
{
    ShowLegalText(QString::fromLatin1(legaltexts::kLegalNotices), QStringLiteral("Legal Notices"));
}

// Each press makes a viewer of its own, which stays a hidden child of this
// dialog until it closes.
void COrvindaleAboutDlg::ShowLegalText(const QString& fileName, const QString& title)
{
    auto* viewer = new CTextPanelDlg(this);
    // Read gives kNotFound when neither folder has the file, and the viewer shows that text.
    viewer->setText(legaltexts::Read(fileName));
    viewer->setWindowTitle(title);
    viewer->ExecModal();
}

void COrvindaleAboutDlg::doVisitLink(QString inLinkString) { QDesktopServices::openUrl(QUrl(inLinkString)); }

void COrvindaleAboutDlg::doCheckForUpdates() { CheckForUpdates(); }

void COrvindaleAboutDlg::CheckForUpdates()
{
    const QUrl address = VersionAddress();
    // An address that may not be asked gets the server-trouble alert, not the no-connection one,
    // and no request is sent.
    if (!updatecheck::MayAsk(address)) {
        UOrvindaleUtils::AlertNoteWithTitle(QString::fromLatin1(updatecheck::kAlertTitle),
                                            updatecheck::kServerTroubleMessage);
        return;
    }
    // The request goes with this dialog: closing it drops an unanswered
    // request, and nothing is shown for it. A redirection is followed only
    // to an address that may be asked too.
    webrequests::GetRequest request;
    request.address = address;
    request.timeoutMs = updatecheck::smTimeoutMs;
    request.largestAnswer = updatecheck::kLargestAnswer;
    request.mayFollow = &updatecheck::MayAsk;
    // Get returns at once; the lambda runs later, when the reply has finished.
    webrequests::Get(this, request, [this](QNetworkReply* reply) { doRequestFinnished(reply); });
}

void COrvindaleAboutDlg::doRequestFinnished(QNetworkReply* inReply)
{
    // Settle reduces the reply to an outcome and a body, capped at kLargestAnswer.
    const webrequests::Answer answer = webrequests::Settle(inReply, updatecheck::kLargestAnswer);
    // Only NoConnection has its own message; every other outcome but Answered shows the
    // server-trouble text.
    if (answer.outcome != webrequests::Outcome::Answered) {
        UOrvindaleUtils::AlertNoteWithTitle(QString::fromLatin1(updatecheck::kAlertTitle),
                                            answer.outcome == webrequests::Outcome::NoConnection
                                                ? updatecheck::kNoConnectionMessage
                                                : updatecheck::kServerTroubleMessage);
        return;
    }
    const QString served = updatecheck::ServedText(answer.body);
    // CUpdatesDlg judges by itself whether the text names a newer version. This method only opens
    // the page when the user accepts.
    auto* updates = new CUpdatesDlg(served, this);
    if (updates->ExecModal() == QDialog::Accepted)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(updatecheck::kUpdatesPage)));
}
