#include "Imposition/Ui/UIMPCallbacks.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <memory>

#include "Imposition/Engine/UImposition.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/ImpositionWindowTitle.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UnattendedRun.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

// The run's progress and questions through the viewer.
class ViewerImpositionJob : public ImpositionJob {
public:
    ViewerImpositionJob()
    {
        mMonitor = host::documentProgressMonitor(&mMonitorData);
        mCancel = host::cancelProc(&mCancelData);
    }
    void ProgressBegin(int duration) override
    {
        if (mMonitor && mMonitor->setDuration)
            mMonitor->setDuration(duration, mMonitorData);
        if (mMonitor && mMonitor->beginOperation)
            mMonitor->beginOperation(mMonitorData);
    }
    void ProgressSet(int value) override
    {
        if (mMonitor && mMonitor->setCurrValue)
            mMonitor->setCurrValue(value, mMonitorData);
    }
    void ProgressEnd() override
    {
        if (mMonitor && mMonitor->endOperation)
            mMonitor->endOperation(mMonitorData);
    }
    bool CheckForCancel() override { return mCancel && mCancel(mCancelData); }
    bool AskYesNo(const std::string& question) override { return host::alertConfirm(question); }
    void ReportFailure(const std::string& message) override { mFailure = message; }
    void Note(const std::string& message) override { host::alertNote(message); }

    const std::string& Failure() const { return mFailure; }

private:
    host::ASProgressMonitor mMonitor = nullptr;
    void* mMonitorData = nullptr;
    host::ASCancelProc mCancel = nullptr;
    void* mCancelData = nullptr;
    std::string mFailure;
};

// The last-used settings as they were before the dialog's OK rewrote them:
// a run the engine refuses is not remembered, so that the next run does not
// start from the values that failed.
class LastUsedBefore {
public:
    LastUsedBefore() : mPath(CImpositionMainDlg::LastUsedFile())
    {
        QFile file(mPath);
        mExisted = file.open(QIODevice::ReadOnly);
        if (mExisted)
            mBytes = file.readAll();
    }
    void PutBack() const
    {
        if (!mExisted) {
            QFile::remove(mPath);
            return;
        }
        QSaveFile file(mPath);
        if (file.open(QIODevice::WriteOnly) && file.write(mBytes) == mBytes.size())
            file.commit();
    }

private:
    QString mPath;
    bool mExisted = false;
    QByteArray mBytes;
};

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
    auto settings = std::make_unique<host::ASCab>();
    const LastUsedBefore lastUsed;
    {
        auto dialog = std::make_unique<CImpositionMainDlg>();
        if (dialog->ExecModal() != QDialog::Accepted)
            return;
        dialog->SaveToCab(settings.get());
    }
    const host::PDDoc source = host::activePDDoc();
    if (source.isNull())
        return;
    UImposition engine;
    engine.LoadFromCab(*settings);
    ViewerImpositionJob job;
    const int result = engine.Create(source, job);
    if (result == kImpFailed) {
        lastUsed.PutBack();
        UOrvindaleUtils::EndWithNothingDone("Imposition", QString::fromStdString(job.Failure()));
        return;
    }
    host::PDDoc output = engine.TakeOutput();
    if (result == kImpDeclined || output.isNull()) {
        // Nothing made, as the user chose. Unattended, the run ends as
        // cancelled and says why.
        if (unattendedrun::Active()) {
            host::requestCancel();
            host::alertNote("The imposition was cancelled: the blank pages it needs were not added, so nothing was "
                            "made.");
        }
        return;
    }
    const int sides = host::pageCount(output);
    // Save As first offers the source's folder.
    if (const host::ASPathName from = host::documentPath(source); !from.isNull())
        host::setDocumentSaveFolder(output, std::filesystem::path(from.path()).parent_path().string());
    if (host::AVDoc* window = host::openDocFromPDDoc(output, FreeWindowTitle(kNewImpositionTitle, WindowTitles()))) {
        if (window->pageView())
            window->pageView()->zoomTo(host::ZoomFitPage, 0);
    } else {
        host::closeDocument(output);
    }
    if (result == kImpCancelled)
        host::alertNote("The imposition was cancelled. The new document holds the " + std::to_string(sides)
                        + " sheet side(s) made before.");
}
