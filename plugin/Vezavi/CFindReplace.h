// Rewriting the destinations of actions. What is here is the conversion of
// the go-to actions of a document's bookmarks that name a destination into
// go-to actions to the page it resolves to, and the replacement of text in
// the file names of go-to-remote and launch actions (a set of documents
// moved or renamed). The other replacements and conversions come with the
// find-and-replace module; asking for them raises NotImplemented.
#pragma once

#include <cstdint>

#include "host/actions.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

// Keys of the find settings cabinet.
inline constexpr const char* kPILFindType = "kPILFindType";
inline constexpr const char* kPILConvTo = "kPILConvTo";
inline constexpr const char* kPILFindAll = "kPILFindAll";
inline constexpr const char* kPILFindBmks = "kPILFindBmks";
inline constexpr const char* kPILFindLinks = "kPILFindLinks";
inline constexpr const char* kPILFindFields = "kPILFindFields";
inline constexpr const char* kPILStrFind = "kPILStrFind";
inline constexpr const char* kPILStrRepl = "kPILStrRepl";
inline constexpr const char* kPILMatchCase = "kPILMatchCase";
inline constexpr const char* kPILMatchAll = "kPILMatchAll";

// "kPILFindType" 0: the files that actions open.
inline constexpr int32_t kFindExternalFile = 0;

// "kPILFindType" 3: named destinations.
inline constexpr int32_t kFindNamedDestination = 3;

class CFindReplace {
public:
    // One action; true when `action` now holds a new action to store.
    static bool ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc);
    // The bookmarks below `parent`, parents before children.
    static void BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                              const host::ASCab& settings);
    static void ChangeBookmarkActionCommand(const host::ASCab& settings, const host::PDDoc& doc);
    // One run over the whole document (`selection` false).
    // The links and form fields of one page, adding to the two counts.
    static void ChangeAnnotActionCommandOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                               int& changed, int& failed);
    static void ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings, uint16_t selection);

    // Actions changed and actions whose change failed in the last run.
    static int sCounterOK;
    static int sCounterFail;
};
