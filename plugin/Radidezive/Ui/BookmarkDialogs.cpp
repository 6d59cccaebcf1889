/*
 * Runs the bookmark dialogs in two ways. The Find, Sort and Properties dialogs are allocated
 * without a parent and shown modelessly, while Collapse/Expand and the batch variants run modally
 * on the stack. The batch functions give the dialog a duplicate of the command's parameters in
 * mCabinet. On Accept they return a further duplicate of what the dialog left there, and on any
 * other result they return null.
 */
#include "Radidezive/Ui/BookmarkDialogs.h"

#include <QComboBox>
#include <QRadioButton>

#include "Radidezive/Ui/CBookmarkPropertiesDlg.h"
#include "Radidezive/Ui/CCollapseExpandDlg.h"
#include "Radidezive/Ui/CFindBookmarksDlg.h"
#include "Radidezive/Ui/CSortBookmarksDlg.h"

void ShowFindBookmarksDialog()
{
    auto* dialog = new CFindBookmarksDlg(nullptr, {});
    dialog->show();
}

void ShowSortBookmarksDialog()
{
    auto* dialog = new CSortBookmarksDlg(nullptr, {});
    dialog->show();
}

void ShowBookmarkPropertiesDialog()
{
    auto* dialog = new CBookmarkPropertiesDlg(nullptr, {});
    dialog->show();
}

void RunCollapseExpandDialog()
{
    CCollapseExpandDlg dialog(nullptr, {});
    dialog.ExecModal();
}

std::unique_ptr<host::ASCab> RunSortBookmarksForCommand(const host::ASCab& params)
{
    CSortBookmarksDlg dialog(nullptr, {});
    dialog.mCabinet = params.duplicate();
    // For a batch command, the predefined sort and the level choice are unavailable.
    dialog.predefinedRadioButton()->setEnabled(false);
    dialog.levelComboBox()->setEnabled(false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return dialog.mCabinet->duplicate();
}

std::unique_ptr<host::ASCab> RunFindBookmarksForCommand(const host::ASCab& params)
{
    CFindBookmarksDlg dialog(nullptr, {});
    dialog.mCabinet = params.duplicate();
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return dialog.mCabinet->duplicate();
}
