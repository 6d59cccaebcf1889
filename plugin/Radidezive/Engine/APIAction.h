// Builds the action a new bookmark receives: a go-to action to a page of its
// own document, or a remote go-to action to a page of another PDF file.
#pragma once

#include "Platform/CString.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/files.h"
#include "host/fixed.h"
#include "host/pd.h"

class CAPIAction {
public:
    CAPIAction();

    // A GoTo to the 0-based page of mDoc. False when no action could be
    // built (no document, no such page, no valid destination).
    bool CreateGoTo(long page);
    // A GoToR to the 0-based page of the PDF file at `path`, its file
    // specification relative to the base path when one is set.
    bool CreateRemoteGoTo(CString path, long page);
    // Sets the base path of later remote actions; an empty text clears it.
    bool Set_AbsolutePath(CString path);

    host::ASAtom mFitType;
    host::ASFixed mZoom = host::NoZoom;
    host::ASFixedRect mDestRect{};
    char mErrorText[256] = {};
    host::ASPathName mAbsolutePath;
    host::PDAction mAction;
    host::PDDoc mDoc;

private:
    void Record(const std::exception& error);
};
