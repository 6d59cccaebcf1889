#include "UDCallbacks.h"

#include <QStringList>

#include "COptionsDlg.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "host/view_documents.h"

void UDCallbacks::DataleafExec(void*)
{
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return;
    CFieldsArray fields(doc);
    fields.FillArray();
    QStringList names;
    fields.GetAsQStringList(&names);
    if (names.isEmpty()) {
        UOrvindaleUtils::EndWithNothingDone("Error",
                                            "The current PDF does not contain any recognized form fields. Please open a "
                                            "PDF which contains form fields and try again.");
        return;
    }
    COptionsDlg dialog;
    dialog.ExecModal();
    // Unattended, a run that failed with its settings taken fails the item.
    if (!dialog.RunFailure().empty())
        UOrvindaleUtils::EndWithNothingDone("Mail Merge", QString::fromStdString(dialog.RunFailure()));
}

bool UDCallbacks::DataleafEnabled(void*)
{
    const host::PDDoc doc = host::activePDDoc();
    return !doc.isNull() && (host::documentPermissions(doc) & host::permissions::Edit) != 0;
}
