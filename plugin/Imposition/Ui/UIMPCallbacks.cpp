#include "Imposition/Ui/UIMPCallbacks.h"

#include <memory>

#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/ImpositionWindowTitle.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UnattendedRun.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

std::vector<std::string> WindowTitles()
{
    std::vector<std::string> titles;
    for (host::AVDoc* doc : host::openDocs())
        titles.push_back(doc->title());
    return titles;
}

} // namespace

bool UIMPCallbacks::ImpositionEnabled(void*)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    const host::PDDoc front = host::activePDDoc();
    return !front.isNull() && (host::documentPermissions(front) & host::permissions::Edit) != 0;
}

void UIMPCallbacks::ImpositionExec(void*)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::ASCab settings;
    auto dialog = std::make_unique<CImpositionMainDlg>();
    if (dialog->ExecModal() != QDialog::Accepted)
        return;
    dialog->SaveToCab(&settings);
    const host::PDDoc source = host::activePDDoc();
    if (source.isNull())
        return;
    run::HostJob job;
    ImpositionOutcome outcome = imposition::RunImposition({&settings, source}, job);
    const run::Result& result = outcome.result;
    if (result.outcome == run::Outcome::Failed) {
        UOrvindaleUtils::EndWithNothingDone("Imposition", QString::fromStdString(result.Message()));
        return;
    }
    const bool cancelled = result.outcome == run::Outcome::Cancelled;
    const bool unattended = unattendedrun::Active();
    // Unattended, a run that ends cancelled (stopped while it imposed, or
    // since, or while it waited for the custom media file's lock) stores
    // none of its settings: neither the sheet it named among the user's
    // sizes nor the last-used settings.
    const auto endsCancelled = [&] { return cancelled || host::cancelRequested(); };
    // Values the engine refused are not what the next run starts from. (In
    // the dialog, OK has kept the user's sizes already.)
    bool keptUnattended = false;
    if (!unattended || !endsCancelled()) {
        // The sheet kept among the user's sizes and the last-used settings
        // that name it are written as one state: a dialog opening beside
        // this run reads both before or both after.
        const CustomMediaHold hold(UOrvindaleUtils::GetSettingsFolder());
        // A sheet size given to the run is kept among the user's sizes
        // once the run has used it (a sheet that cannot be kept is not
        // remembered as the last used: RememberSettings).
        keptUnattended = unattended && !endsCancelled();
        if (keptUnattended)
            dialog->SaveCustomMedia();
        if (!unattended || !endsCancelled())
            CImpositionMainDlg::RememberSettings(settings);
    }
    if (keptUnattended && !dialog->UnattendedNote().empty())
        host::alertNote(dialog->UnattendedNote());
    if (cancelled && unattended) {
        // Unattended, a cancelled run writes nothing (the sides made before
        // are dropped with the outcome), ends as cancelled and says why.
        host::requestCancel();
        host::alertNote(result.Message());
        return;
    }
    // Declined blank pages: nothing made, as the user chose.
    host::PDDoc output = outcome.TakeDocument();
    if (output.isNull())
        return;
    if (host::AVDoc* window = host::openDocFromPDDoc(output, FreeWindowTitle(kNewImpositionTitle, WindowTitles()))) {
        if (window->pageView())
            window->pageView()->zoomTo(host::ZoomFitPage, 0);
    } else {
        host::closeDocument(output);
    }
    if (cancelled)
        host::alertNote(result.Message());
}
