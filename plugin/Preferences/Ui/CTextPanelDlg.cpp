/*
 * Builds the viewer from its form, with the pictures registered first and the context-help button
 * removed. setText replaces the pane's whole content.
 */
#include "Preferences/Ui/CTextPanelDlg.h"

#include "Preferences/Ui/PreferencesResources.h"
#include "ui_CTextPanelDlg.h"

CTextPanelDlg::CTextPanelDlg(QWidget* parent) : CHostModalDlg(parent), ui(std::make_unique<Ui_TextPanelDlg>())
{
    RegisterPreferencesResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CTextPanelDlg::~CTextPanelDlg() = default;

void CTextPanelDlg::setText(const QString& text) { ui->textEdit->setPlainText(text); }
