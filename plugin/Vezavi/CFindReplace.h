// Rewriting the destinations of actions. What is here is the conversion the
// split asks for: go-to actions of a document's bookmarks that name a
// destination become go-to actions to the page it resolves to, so that the
// bookmarks keep their targets when pages move into other files. Text
// replacement and the other conversions, and links and form fields, come
// with the find-and-replace module; asking for them raises NotImplemented.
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
    static void ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings, uint16_t selection);

    // Actions changed and actions whose change failed in the last run.
    static int sCounterOK;
    static int sCounterFail;
};

// Turns the named destinations of the document's bookmarks into explicit
// page destinations (the settings the split passes).
void ConvertBookmarkNamedDestinations(const host::PDDoc& doc);
