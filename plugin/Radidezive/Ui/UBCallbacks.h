// The execute and enable procedures of the Bookmarks submenu.
#pragma once

#include "host/pd.h"

class UBCallbacks {
public:
    static void DeleteBookmarksCommand(void* clientData);
    static void FindBookmarksCommand(void* clientData);
    static void SortBookmarksPageCommand(void* clientData);
    static void BookmarkPropertiesCommand(void* clientData);
    static void CollapseExpandCommand(void* clientData);
    static void BuildBookmarksCommand(void* clientData);
    static void FolderBookmarksCommand(void* clientData);
    static void AddBookmarksCommand(void* clientData);

    static bool Enable_BMKFolder(void* clientData);
    // A front document whose security lets its bookmarks be changed.
    static bool Enable_Radidezive(void* clientData);
    // As Enable_Radidezive, and the document has bookmarks.
    static bool Enable_BMKFind(void* clientData);

    // 1 when the document's Standard security refuses changes, 0 when it
    // allows them (or has no Standard security), -1 after a host error.
    static int Secure(const host::PDDoc& doc);
};
