// The base class of the plug-in's host tools. Each instance owns one host
// tool record, registers it at construction and routes every host callback
// to a virtual operation, whose defaults leave every event to the host.
// A tool class derives from it and overrides what it handles.
#pragma once

#include <cstdint>

#include "host/core.h"
#include "host/view_tools.h"

using AVPageViewObj = host::AVPageView;

class CAcroTool {
public:
    // `typeName` names the tool's type; the second argument is not used.
    CAcroTool(const char* typeName, long);
    // Takes the record back from the host, which otherwise would call a
    // tool that no longer exists.
    virtual ~CAcroTool();
    CAcroTool(const CAcroTool&) = delete;
    CAcroTool& operator=(const CAcroTool&) = delete;

    virtual void Activate(unsigned char persistent);
    virtual void Deactivate();
    virtual bool ComputeEnabled(void* clientData);
    virtual bool DoClick(AVPageViewObj* pageView, long x, long y, short flags, short clickCount);
    virtual bool DoRightClick(AVPageViewObj* pageView, long x, long y, short flags, short clickCount);
    virtual bool DoKeyDown(unsigned short key, short flags);
    virtual bool AdjustCursor(AVPageViewObj* pageView, long x, long y);
    virtual host::ASAtom GetType();
    virtual bool IsPersistent();

    // The record the host knows the tool by.
    host::AVTool GetAVTool() { return &mTool; }

    // The procedures every tool's record carries, made once per process.
    static decltype(host::AVToolRec::activate) smActivateCallback;
    static decltype(host::AVToolRec::deactivate) smDeactivateCallback;
    static decltype(host::AVToolRec::doClick) smDoClickCallback;
    static decltype(host::AVToolRec::doRightClick) smDoRightClickCallback;
    static decltype(host::AVToolRec::doKeyDown) smDoKeyDownCallback;
    static decltype(host::AVToolRec::adjustCursor) smAdjustCursorCallback;
    static decltype(host::AVToolRec::getType) smGetTypeCallback;
    static decltype(host::AVToolRec::isPersistent) smIsPersistentCallback;
    static decltype(host::AVToolRec::computeEnabled) smComputeEnabledCallback;

protected:
    void Initialize();

private:
    host::ASAtom mType;
    host::AVToolRec mTool;
};
