/*
 * Provides the menu callbacks for the mail merge. The enable check requires a front document whose
 * permissions include editing. The exec callback reads that document's form fields, ends with a
 * message if there are none, and otherwise shows the options dialog modally. Running out of memory
 * while reading the fields or building the dialog ends the command with a message naming the stage
 * that was under way.
 */
#include "UDCallbacks.h"

#include <QStringList>
#include <memory>
#include <new>
#include <string>

#include "COptionsDlg.h"
#include "Dataleaf/Engine/CDataMerger.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "host/view_documents.h"

void UDCallbacks::DataleafExec(void*)
{
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return;
    std::unique_ptr<COptionsDlg> dialog;
    // This text is updated before each stage, so the catch names the stage that ran out of memory.
    std::string ranOutWhen = "while it read the form's fields";
    try {
        // This catalogue is used only to test for fields; the dialog builds its own from the
        // active document.
        CFieldsArray fields(doc);
        fields.FillArray();
        QStringList names;
        fields.GetAsQStringList(&names);
        if (names.isEmpty()) {
            UOrvindaleUtils::EndWithNothingDone("Error", "The current PDF does not contain any recognized form "
                                                         "fields. Please open a PDF which contains form fields and "
                                                         "try again.");
            return;
        }
        ranOutWhen = "while it opened its dialog";
        dialog = std::make_unique<COptionsDlg>();
    } catch (const std::bad_alloc&) {
        // What the stage held is let go by now: the words can be made.
        UOrvindaleUtils::EndWithNothingDone("Mail Merge", QString::fromStdString(OutOfMemoryMessage(ranOutWhen)));
        return;
    }
    dialog->ExecModal();
    // Unattended, a run that failed with its settings taken fails the item.
    if (!dialog->RunFailure().empty())
        UOrvindaleUtils::EndWithNothingDone("Mail Merge", QString::fromStdString(dialog->RunFailure()));
}

bool UDCallbacks::DataleafEnabled(void*)
{
    const host::PDDoc doc = host::activePDDoc();
    // Enabled only when the document's permission bits include Edit.
    return !doc.isNull() && (host::documentPermissions(doc) & host::permissions::Edit) != 0;
}
