// A merge's job in the merge dialog: its progress in a progress dialog
// beside the merge dialog, whose Cancel button stops the merge; notes and
// failures in the merge's alerts.
#pragma once

#include <QProgressDialog>

#include "SM/Engine/Merge/MergeHostJob.h"

class MergeProgressDialog : public MergeHostJob {
public:
    explicit MergeProgressDialog(QWidget* parent);

    void Begin(long steps, const std::string& text = {}) override;
    void Advance(long steps = 1) override;
    void Reach(long value) override;
    void SetText(const std::string& text) override;
    void End() override {}
    bool CancelRequested() override;

    QProgressDialog& Dialog() { return mDialog; }

private:
    QProgressDialog mDialog;
};
