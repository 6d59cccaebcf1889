/*
 * Holds the callbacks of the Bookmarks submenu. Most execute procedures only open their dialog;
 * DeleteBookmarksCommand asks which bookmarks to delete and then deletes them. The enable
 * procedures decide from the front document. Secure asks the host for modify permission, and
 * MayChangeFront both stores the front document in its argument and requires Secure to answer 0.
 */
#include "Radidezive/Ui/UBCallbacks.h"

#include <string_view>

#include "Libraries/Corvale/Run/HostJob.h"
#include "Radidezive/Engine/BookmarkActionCheck.h"
#include "Radidezive/Ui/BookmarkDialogs.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Ui/BuildBookmarksDialogs.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Ui/CFolderBookmarkDlg.h"
#include "host/outlines.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

constexpr const char* kDeleteCode = "BmkDelete";

bool MayChangeFront(host::PDDoc& doc)
{
    // The argument is overwritten with the front document even when false is returned.
    doc = host::activePDDoc();
    return !doc.isNull() && UBCallbacks::Secure(doc) == 0;
}

} // namespace

void UBCallbacks::FindBookmarksCommand(void*) { ShowFindBookmarksDialog(); }
void UBCallbacks::SortBookmarksPageCommand(void*) { ShowSortBookmarksDialog(); }
void UBCallbacks::BookmarkPropertiesCommand(void*) { ShowBookmarkPropertiesDialog(); }
void UBCallbacks::CollapseExpandCommand(void*) { RunCollapseExpandDialog(); }
void UBCallbacks::FolderBookmarksCommand(void*) { RunFolderBookmarkDialog(); }
void UBCallbacks::AddBookmarksCommand(void*) { ShowAddBookmarksDialog(); }

void UBCallbacks::BuildBookmarksCommand(void*) { ShowBuildBookmarksDialog(); }

void UBCallbacks::DeleteBookmarksCommand(void*)
{
    LogBookmarkLine(kDeleteCode, "Started");
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return;
    host::AlertRequest request;
    request.message = "What type of links do you want to delete?";
    request.icon = host::AlertIconNone;
    request.buttons = {"All", "Cancel", "Dead"};
    // The cases read the answer as the 1-based position in `buttons`: 1 is "All" and 3 is "Dead",
    // while 2 or any other answer ends without deleting anything.
    switch (host::alert(request)) {
    case 1: {
        run::HostJob job;
        DeleteAllBookmarks(doc, &job);
        // A cancelled delete-all returns before the refresh.
        if (job.CancelRequested()) {
            LogBookmarkLine(kDeleteCode, "Finished with Reject");
            return;
        }
        LogBookmarkLine(kDeleteCode, "Finished with Delete All");
        break;
    }
    case 3:
        DeleteDeadBoomarks(host::outlineRoot(doc), doc);
        LogBookmarkLine(kDeleteCode, "Finished with Delete Dead");
        break;
    default:
        LogBookmarkLine(kDeleteCode, "Finished with Reject");
        return;
    }
    // This is reached only after a delete, so the pane shows the changed outline.
    bookmarkpane::Refresh(doc);
}

// The command is enabled whatever document is in front.
bool UBCallbacks::Enable_BMKFolder(void*) { return true; }

bool UBCallbacks::Enable_Radidezive(void*)
{
    host::PDDoc doc;
    return MayChangeFront(doc);
}

bool UBCallbacks::Enable_BMKFind(void*)
{
    host::PDDoc doc;
    if (!MayChangeFront(doc))
        return false;
    try {
        // If the outline root has no children, or reading it raises a host error, the command is
        // disabled.
        return host::bookmarkHasChildren(host::outlineRoot(doc));
    } catch (const std::exception&) {
        return false;
    }
}

int UBCallbacks::Secure(const host::PDDoc& doc)
{
    try {
        if (!host::hasSecurityData(doc))
            return 0;
        // Only documents under the "Standard" security handler are asked for permission; any other
        // handler counts as allowing changes.
        if (std::string_view(host::atomToString(host::securityHandler(doc))) != "Standard")
            return 0;
        const int answer = host::permissionRequest(doc, host::permissionrequest::Document,
                                                   host::permissionrequest::Modify);
        return answer == host::PermissionGranted ? 0 : 1;
    } catch (const std::exception&) {
        // Any host exception gives -1, which MayChangeFront treats as a refusal.
        return -1;
    }
}
