// The outcome of an update check that got an answer: a newer version is
// offered with "Yes" and "No" ("Yes" accepts, and the caller opens the
// maker's updates page), otherwise the version in use is said to be the
// latest, with "Close". Nothing is downloaded or run.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class Ui_updatesDialog;

class CUpdatesDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // `served`: the text the update server answered.
    explicit CUpdatesDlg(const QString& served, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CUpdatesDlg() override;

    const std::unique_ptr<Ui_updatesDialog> ui;

public slots:
    void doDownloadUpdate();
};
