/*
 * Connects the host's tool records to C++ objects. Each CAcroTool fills its own record with shared
 * static procedures and stores its own address in the record's computeEnabledData. Each procedure
 * casts that field back to the object and calls the matching virtual. The procedure pointers are
 * set once, on the first construction, and every later record reuses them. The constructor fills
 * and registers the record and the destructor unregisters it, so the record must stay at one
 * address for the object's life, which the deleted copy operations keep.
 */
#include "CAcroTool.h"

#include "HostVersion.h"

decltype(host::AVToolRec::activate) CAcroTool::smActivateCallback = nullptr;
decltype(host::AVToolRec::deactivate) CAcroTool::smDeactivateCallback = nullptr;
decltype(host::AVToolRec::doClick) CAcroTool::smDoClickCallback = nullptr;
decltype(host::AVToolRec::doRightClick) CAcroTool::smDoRightClickCallback = nullptr;
decltype(host::AVToolRec::doKeyDown) CAcroTool::smDoKeyDownCallback = nullptr;
decltype(host::AVToolRec::adjustCursor) CAcroTool::smAdjustCursorCallback = nullptr;
decltype(host::AVToolRec::getType) CAcroTool::smGetTypeCallback = nullptr;
decltype(host::AVToolRec::isPersistent) CAcroTool::smIsPersistentCallback = nullptr;
decltype(host::AVToolRec::computeEnabled) CAcroTool::smComputeEnabledCallback = nullptr;

namespace {

// computeEnabledData doubles as the back pointer: Initialize stores `this` there, and the
// computeEnabled procedure ignores it.
CAcroTool* ToolOf(host::AVTool record) { return static_cast<CAcroTool*>(record->computeEnabledData); }

// The host's bool becomes the 1 or 0 the virtual takes.
void CAcroTool_ActivateProc(host::AVTool record, bool persistent) { ToolOf(record)->Activate(persistent ? 1 : 0); }

void CAcroTool_DeactivateProc(host::AVTool record) { ToolOf(record)->Deactivate(); }

bool CAcroTool_DoClickProc(host::AVTool record, host::AVPageView* pageView, host::AVDevCoord x, host::AVDevCoord y,
                           int16_t flags, int16_t clickCount)
{
    return ToolOf(record)->DoClick(pageView, x, y, flags, clickCount);
}

bool CAcroTool_DoRightClickProc(host::AVTool record, host::AVPageView* pageView, host::AVDevCoord x,
                                host::AVDevCoord y, int16_t flags, int16_t clickCount)
{
    return ToolOf(record)->DoRightClick(pageView, x, y, flags, clickCount);
}

bool CAcroTool_DoKeyDownProc(host::AVTool record, uint16_t key, int16_t flags)
{
    return ToolOf(record)->DoKeyDown(key, flags);
}

bool CAcroTool_AdjustCursorProc(host::AVTool record, host::AVPageView* pageView, host::AVDevCoord x,
                                host::AVDevCoord y)
{
    return ToolOf(record)->AdjustCursor(pageView, x, y);
}

host::ASAtom CAcroTool_GetTypeProc(host::AVTool record) { return ToolOf(record)->GetType(); }

bool CAcroTool_IsPersistentProc(host::AVTool record) { return ToolOf(record)->IsPersistent(); }

// Every tool of the system is always enabled; the virtual operation is not
// asked.
bool CAcroTool_AVComputeEnabledProc(void*) { return true; }

} // namespace

CAcroTool::CAcroTool(const char* typeName, long)
{
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "ASAtomFromString");
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVAppRegisterTool");
    mType = host::atomFromString(typeName ? typeName : "");
    // Initialize must run before registerTool, since the host gets the record as filled.
    Initialize();
    host::registerTool(&mTool);
}

CAcroTool::~CAcroTool() { host::unregisterTool(&mTool); }

void CAcroTool::Initialize()
{
    // The statics are null only before the first tool is built, so the whole set is filled at
    // once, and afterwards every record shares the same procedures.
    if (!smActivateCallback) {
        smActivateCallback = &CAcroTool_ActivateProc;
        smDeactivateCallback = &CAcroTool_DeactivateProc;
        smDoClickCallback = &CAcroTool_DoClickProc;
        smDoRightClickCallback = &CAcroTool_DoRightClickProc;
        smDoKeyDownCallback = &CAcroTool_DoKeyDownProc;
        smAdjustCursorCallback = &CAcroTool_AdjustCursorProc;
        smGetTypeCallback = &CAcroTool_GetTypeProc;
        smIsPersistentCallback = &CAcroTool_IsPersistentProc;
        smComputeEnabledCallback = &CAcroTool_AVComputeEnabledProc;
    }
    // Zeroing first leaves every field not set below empty.
    mTool = host::AVToolRec{};
    mTool.size = sizeof(host::AVToolRec);
    mTool.activate = smActivateCallback;
    mTool.deactivate = smDeactivateCallback;
    mTool.doKeyDown = smDoKeyDownCallback;
    mTool.getType = smGetTypeCallback;
    mTool.isPersistent = smIsPersistentCallback;
    mTool.computeEnabled = smComputeEnabledCallback;
    mTool.computeEnabledData = this;
    mTool.doClick = smDoClickCallback;
    mTool.adjustCursor = smAdjustCursorCallback;
    mTool.doRightClick = smDoRightClickCallback;
}

void CAcroTool::Activate(unsigned char) {}
void CAcroTool::Deactivate() {}
bool CAcroTool::ComputeEnabled(void*) { return true; }
// The event defaults answer false, leaving the event to the host, and IsPersistent answers true.
bool CAcroTool::DoClick(AVPageViewObj*, long, long, short, short) { return false; }
bool CAcroTool::DoRightClick(AVPageViewObj*, long, long, short, short) { return false; }
bool CAcroTool::DoKeyDown(unsigned short, short) { return false; }
bool CAcroTool::AdjustCursor(AVPageViewObj*, long, long) { return false; }
host::ASAtom CAcroTool::GetType() { return mType; }
bool CAcroTool::IsPersistent() { return true; }
