/*
 * Lets the user set or remove the front document's base URL and, if asked, put it in front of the
 * document's web links. doValidateUrl gathers the controls into a settings cabinet, and doAccept
 * builds that cabinet again before acting on it. Unattended runs fill the same controls through
 * TakeUnattendedValues and then take the OK path.
 */
#include "Vezavi/Ui/Properties/CSetBaseUrlDlg.h"

#include <string>

#include "Vezavi/Engine/Properties/CSetBaseUrl.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/view_documents.h"
#include "ui_CSetBaseUrlDlg.h"

namespace {

constexpr const char* kLogCode = "LnkUrl";

} // namespace

CSetBaseUrlDlg::CSetBaseUrlDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_SetBaseUrlDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okButton, &QPushButton::clicked, this, &CSetBaseUrlDlg::doAccept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CSetBaseUrlDlg::reject);
    // An empty field with "Set base URL for document" on removes the base
    // URL: the field starts with the one the document has.
    const host::PDDoc doc = host::activePDDoc();
    std::string present;
    if (!doc.isNull() && CSetBaseUrl::GetBaseURL(doc, present))
        ui->setUrlLineEdit->setText(QString::fromUtf8(present.c_str()));
    // Builds mSettings now, so Settings() and doAccept never dereference a null cabinet, even if
    // no control changes.
    doValidateUrl();
    ULUtils::Log(kLogCode, "Started");
}

CSetBaseUrlDlg::~CSetBaseUrlDlg() = default;

void CSetBaseUrlDlg::doValidateUrl()
{
    // Each call makes a fresh cabinet from the current controls and replaces the previous one
    // whole.
    auto settings = std::make_unique<host::ASCab>();
    settings->putString(kPILBaseURL, ui->setUrlLineEdit->text().toUtf8().toStdString());
    settings->putBoolean(kPILBaseURLDoc, ui->setUrlForDocumentCheckBox->isChecked());
    settings->putBoolean(kPILBaseURLAppend, ui->appendUrlCheckBox->isChecked());
    mSettings = std::move(settings);
}

void CSetBaseUrlDlg::doAccept()
{
    // Reads the controls again, so text typed since the last validation is what gets applied.
    doValidateUrl();
    const std::string url = mSettings->getString(kPILBaseURL, "");
    const host::PDDoc doc = host::activePDDoc();
    if (!doc.isNull()) {
        // The base URL is stored even when it is empty, which is how an empty field removes it;
        // appending needs a non-empty URL. With no front document nothing is written, but the
        // dialog still closes as accepted.
        if (mSettings->getBoolean(kPILBaseURLDoc, false))
            CSetBaseUrl::SetBaseURL(doc, url.c_str());
        if (mSettings->getBoolean(kPILBaseURLAppend, false) && !url.empty())
            CSetBaseUrl::AppendURLToWebLinksInDoc(doc, url.c_str());
    }
    accept();
}

void CSetBaseUrlDlg::doCancel() { reject(); }

const run::KeyTable* CSetBaseUrlDlg::UnattendedKeys() const { return &BaseUrlKeys(); }

bool CSetBaseUrlDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // Keys missing from the values leave the controls as they are: the URL is set only when given,
    // and each check box defaults to its present state.
    if (const char* url = values.getString(kPILBaseURL, nullptr))
        ui->setUrlLineEdit->setText(QString::fromUtf8(url));
    ui->setUrlForDocumentCheckBox->setChecked(values.getBoolean(kPILBaseURLDoc, ui->setUrlForDocumentCheckBox->isChecked()));
    ui->appendUrlCheckBox->setChecked(values.getBoolean(kPILBaseURLAppend, ui->appendUrlCheckBox->isChecked()));
    return true;
}

bool CSetBaseUrlDlg::AcceptUnattended()
{
    doAccept();
    return true;
}

void CSetBaseUrlDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    CHostModalDlg::accept();
}

void CSetBaseUrlDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    CHostModalDlg::reject();
}
