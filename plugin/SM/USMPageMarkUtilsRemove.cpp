// "Remove Page Marks": every mark of the front document.
#include <QProgressDialog>
#include <memory>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/PageMarkDocument.h"
#include "SM/PageMarkLog.h"
#include "SM/USMPageMarkUtils.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

constexpr const char* kConfirmation =
    "Remove all the marks for splitting in this document?  This cannot be undone.";

} // namespace

void USMPageMarkUtils::RemoveMarks()
{
    using namespace pagemark::log;
    std::unique_ptr<QProgressDialog> progress;
    try {
        ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
        host::AVDoc* front = host::activeDoc();
        if (!front)
            return;
        const host::PDDoc doc = front->pdDoc();
        const int count = host::pageCount(doc);
        if (!host::alertConfirm(kConfirmation))
            return;
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Removing Page Marks..."), QStringLiteral("Cancel"),
                                                     0, count);
        // Modal, so that each new value lets the Cancel button be pressed.
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setValue(1);
        // Cancel stops after the page being cleaned; pages cleaned by then
        // stay without marks.
        const bool allPages = pagemark::RemoveAllMarks(doc, [&](int page) {
            if (progress->wasCanceled())
                return false;
            progress->setValue(page + 1);
            return true;
        });
        Write(kRemove, allPages ? kSucceeded : kFailed);
    } catch (const host::HostError&) {
        Write(kRemove, kFailed);
    }
}
