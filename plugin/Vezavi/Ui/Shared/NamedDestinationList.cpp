/*
 * Empties the box and then fills it from the document's name tree. It caps the count when a limit
 * is set and drives the progress monitor when asked.
 */
#include "Vezavi/Ui/Shared/NamedDestinationList.h"

#include <QComboBox>
#include <QString>

#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "host/view_cursors.h"

void LoadNamedDestToList(QComboBox* box, const host::PDDoc& doc, unsigned short showProgress, long limit)
{
    if (!box)
        return;
    // The box is cleared before the checks below, so a closed document or a tree that fails to
    // load leaves it empty rather than holding an earlier document's names.
    box->clear();
    if (!host::isDocumentOpen(doc))
        return;
    CPDFNameTree tree(doc);
    if (!tree.Load())
        return;
    const long names = tree.GetCount();
    // With 250 names and a limit of 100, 100 names are inserted and "more..." becomes the 101st
    // entry. A limit of 0 or less loads every name.
    const bool cut = limit > 0 && names > limit;
    const long load = cut ? limit : names;
    if (showProgress) {
        UProgressMonitor::StartProcess(static_cast<short>(host::cursors::SystemWatch), load);
        UProgressMonitor::SetText("Loading named destinations");
    }
    for (long i = 0; i < load; ++i) {
        if (showProgress)
            UProgressMonitor::UpdateProgress(i);
        box->insertItem(static_cast<int>(i), QString::fromUtf8(static_cast<const char*>(tree.GetNameByIndex(i))));
    }
    if (showProgress)
        UProgressMonitor::EndProcess();
    if (cut)
        box->addItem("more...");
}
