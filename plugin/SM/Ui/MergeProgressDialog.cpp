/*
 * Drives a QProgressDialog for a merge. Begin sets its maximum, Advance and Reach move its value,
 * SetText changes its label, and CancelRequested pumps events so that a press on Cancel is
 * noticed.
 */
#include "SM/Ui/MergeProgressDialog.h"

#include <QCoreApplication>

#include "SM/Engine/Merge/MergeMessages.h"

// The range stays 0..0 until Begin sets the maximum.
MergeProgressDialog::MergeProgressDialog(QWidget* parent)
    : mDialog(QString::fromUtf8(MergeMessages::kMergingFiles), QString::fromUtf8(MergeMessages::kCancel), 0, 0, parent)
{
}

void MergeProgressDialog::Begin(long steps, const std::string& text)
{
    mDialog.setMaximum(static_cast<int>(steps));
    if (!text.empty())
        SetText(text);
}

void MergeProgressDialog::Advance(long steps) { mDialog.setValue(mDialog.value() + static_cast<int>(steps)); }

void MergeProgressDialog::Reach(long value) { mDialog.setValue(static_cast<int>(value)); }

void MergeProgressDialog::SetText(const std::string& text) { mDialog.setLabelText(QString::fromStdString(text)); }

bool MergeProgressDialog::CancelRequested()
{
    // Without this, a click on Cancel would not reach the dialog while the merge keeps the thread
    // busy.
    QCoreApplication::processEvents();
    return mDialog.wasCanceled();
}
