// A merge's progress in a progress dialog beside the merge dialog, whose
// Cancel button stops the merge.
#pragma once

#include <QProgressDialog>

#include "SM/Engine/Merge/MergeProgress.h"

class MergeProgressDialog : public MergeProgress {
public:
    explicit MergeProgressDialog(QWidget* parent);

    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    bool CancelRequested() override;

    QProgressDialog& Dialog() { return mDialog; }

private:
    QProgressDialog mDialog;
};
