// A text in a pane the user can scroll but not edit or select, with a
// "Close" button: the About box shows the licence agreement and the legal
// notices in it. The caller gives the text and the title and runs it.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class Ui_TextPanelDlg;

class CTextPanelDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CTextPanelDlg(QWidget* parent = nullptr);
    ~CTextPanelDlg() override;

    // Shown as written: line breaks kept, markup shown as it stands.
    void setText(const QString& text);

    const std::unique_ptr<Ui_TextPanelDlg> ui;
};
