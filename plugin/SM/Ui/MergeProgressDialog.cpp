#include "SM/Ui/MergeProgressDialog.h"

#include <QCoreApplication>

#include "SM/Engine/Merge/MergeMessages.h"

MergeProgressDialog::MergeProgressDialog(QWidget* parent)
    : mDialog(QString::fromUtf8(MergeMessages::kMergingFiles), QString::fromUtf8(MergeMessages::kCancel), 0, 0, parent)
{
}

void MergeProgressDialog::SetMaximum(int maximum) { mDialog.setMaximum(maximum); }

void MergeProgressDialog::SetValue(int value) { mDialog.setValue(value); }

bool MergeProgressDialog::CancelRequested()
{
    QCoreApplication::processEvents();
    return mDialog.wasCanceled();
}
