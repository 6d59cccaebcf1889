// The About box: the product's picture, name and version, the maker, the
// libraries this build runs on, two web links, the licence agreement and the
// legal notices (each in a text viewer), and the update check, which asks
// the address of the settings store for the latest version's number only
// when the user presses "Check for updates".
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class QNetworkReply;
class Ui_OrvindaleAboutDlg;

class COrvindaleAboutDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit COrvindaleAboutDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~COrvindaleAboutDlg() override;

    // Sends one request and returns at once; the answer arrives in
    // doRequestFinnished while the dialog is open.
    void CheckForUpdates();

    const std::unique_ptr<Ui_OrvindaleAboutDlg> ui;

public slots:
    void doOpenLicenseAgreement();
    void doOpenLegalNotices();
    void doVisitLink(QString inLinkString);
    void doCheckForUpdates();
    void doRequestFinnished(QNetworkReply* inReply);

private:
    void ShowLegalText(const QString& fileName, const QString& title);
};
