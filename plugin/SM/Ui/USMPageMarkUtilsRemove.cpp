// "Remove Page Marks": every mark of the front document.
#include <QProgressDialog>
#include <optional>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

constexpr const char* kNoMarks = "There are no page marks in this document; nothing was removed.";
constexpr const char* kConfirmation =
    "Remove all the marks for splitting in this document?  This cannot be undone.";

// Removes every mark after asking; answers whether every page was
// cleaned, or nothing when the user declined.
std::optional<bool> RemoveAfterAsking(const host::PDDoc& doc)
{
    const int count = host::pageCount(doc);
    if (!host::alertConfirm(kConfirmation))
        return std::nullopt;
    QProgressDialog progress(QStringLiteral("Removing Page Marks..."), QStringLiteral("Cancel"), 0, count);
    // Modal, so that each new value lets the Cancel button be pressed.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setValue(1);
    // Cancel stops after the page being cleaned; pages cleaned by then stay
    // without marks.
    return pagemark::RemoveAllMarks(doc, [&](int page) {
        if (progress.wasCanceled())
            return false;
        progress.setValue(page + 1);
        return true;
    });
}

} // namespace

void USMPageMarkUtils::RemoveMarks()
{
    using namespace pagemark::log;
    bool noMarks = false;
    try {
        ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
        host::AVDoc* front = host::activeDoc();
        if (!front)
            return;
        noMarks = !pagemark::HasAnyMark(front->pdDoc());
        if (!noMarks)
            if (const std::optional<bool> allPages = RemoveAfterAsking(front->pdDoc()))
                Write(kRemove, *allPages ? kSucceeded : kFailed);
    } catch (const host::HostError&) {
        Write(kRemove, kFailed);
    }
    // A document without marks: nothing is removed, and the user is told.
    if (noMarks) {
        Write(kRemove, kFailed);
        UOrvindaleUtils::EndWithNothingDone(QStringLiteral("Remove Page Marks"), QString::fromUtf8(kNoMarks));
    }
}
