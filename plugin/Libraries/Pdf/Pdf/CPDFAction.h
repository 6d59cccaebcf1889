// One action of a link, bookmark, form field or contents entry, with a
// decoded view of where it leads; and the creators of new actions.
//
// The wrapper never owns its action: dropping it, or replacing the action
// it wraps, leaves every action in its document as it was.
//
// Reading: construct from the action, then use the readers. Creating:
// construct for the document, set fit type, zoom and rectangle as wanted,
// call one creator, then hand the action to a link or bookmark. Creators
// and ResolveAction replace the wrapped action and keep the decoded members.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Platform/CString.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/fixed.h"
#include "host/pd.h"

class GoToTargets;

class CPDFAction {
public:
    // Fit-type codes as callers, dialogs and stored settings use them.
    // Codes 0 and 1 share "XYZ": 0 without a zoom, 1 with one.
    static constexpr int32_t kFitTypeCount = 9;
    static constexpr size_t kFitTypeNameSize = 10;
    static const char smFitTypes[kFitTypeCount][kFitTypeNameSize];
    enum EFitType : int32_t {
        kFitXYZ = 0,
        kFitXYZZoom = 1,
        kFitH = 2,
        kFitV = 3,
        kFit = 4,
        kFitB = 5,
        kFitR = 6,
        kFitBH = 7,
        kFitBV = 8,
    };
    // The zoom of a destination that keeps the current magnification.
    static constexpr host::ASFixed kNoZoom = host::NoZoom;
    static constexpr size_t kErrorStringSize = 256;
    // The longest file path LoadFromAction takes, terminator included.
    static constexpr size_t kPathTextSize = 1024;

    // An empty action for the document (which may be null).
    explicit CPDFAction(const host::PDDoc& doc);
    // SetPDAction(action, no document).
    explicit CPDFAction(const host::CosObj& action);
    explicit CPDFAction(const host::PDAction& action);

    operator host::CosObj() const { return mAction.cosObj(); }
    operator host::PDAction() const { return mAction; }

    // Wraps the action, resets the decoded members and loads them; the
    // document becomes the one that owns the action. False when a host
    // error interrupted; an invalid action stays wrapped (true).
    bool SetPDAction(const host::PDAction& action, const host::PDDoc& doc);
    // Decodes the action into the members it finds; false for an invalid
    // action.
    bool LoadFromAction();
    bool IsPDActionValid() const;

    // Makes a "GoTo" whose destination is a named one (or a page of
    // another document) into a new "GoTo" to the explicit page it resolves
    // to. The replaced action is left as it was: other links, bookmarks or
    // chains may share it; the caller gives its item the new action. True,
    // changing nothing, for other actions; false when the destination does
    // not resolve.
    bool ResolveAction();
    // Writes a new named destination into a "GoTo" or "GoToR" that has
    // one. Host errors reach the caller.
    bool SetNamedDest(CString name);
    // Writes a new file path or web address into the action; keeps the text
    // as the decoded destination even when the action cannot take it.
    bool SetDestination(CString text);
    CString GetNamedDest() const { return mNamedDest; }

    // False, nothing changed, for a code outside 0 to 8; code 0 clears the
    // zoom.
    bool SetFitType(int32_t code);
    // Percent divided by 100; false, nothing changed, when not above 0.
    bool SetZoom(float zoom);
    // The code of a fit name: "XYZ" is 1 with a zoom and 0 without; a name
    // not in the table is 0.
    static int32_t GetFitTypeIndex(host::ASAtom fitType, host::ASFixed zoom);
    // All four coordinates 0 mean no rectangle.
    bool SetDestRect(const host::ASFixedRect& rect);
    void GetDestRect(host::ASFixedRect& rect) const { rect = mDestRect; }

    // The creators answer false without a document, and on a host error
    // (an action already made by then stays wrapped).
    // A "GoTo" to a 0-based page; without a rectangle the page's media box
    // becomes the rectangle.
    bool CreateGoTo(int32_t page);
    // The same, the page and its media box taken from `targets` (one of the
    // same document), which reads each page once for many actions.
    bool CreateGoTo(int32_t page, GoToTargets& targets);
    // A "GoTo" whose /D is the name (the dictionary holds /D and /S only).
    bool CreateGoTo(CString name);
    // A "GoToR" to a page of the file at path, written relative to base
    // (which may be null); its destination is [page /Fit].
    bool CreateGoToR(const host::ASPathName& path, int32_t page, const host::ASPathName& base);
    bool CreateGoToR(const host::ASPathName& path, CString name, const host::ASPathName& base);
    // A "GoToR" to a page of the file given as path text (kept as given,
    // relative or not, less leading spaces), with the set fit type, zoom
    // and rectangle; false for an empty path.
    bool CreateGoToR(CString path, int32_t page);
    bool CreateGoToR(CString path, CString name);
    bool CreateLaunch(CString path);
    bool CreateURI(CString address);
    // A new direct {/F (path) /Type /Filespec}; host errors reach the caller.
    host::CosObj GetSimpleFileSpecsCosFromPath(const char* path);

    // Readers of the decoded members.
    // Asked of the host at every call; an invalid action raises its error.
    host::ASAtom GetSubtype() const;
    bool GetIsNamedDest() const { return mIsNamedDest; }
    int32_t GetPageNum() const { return mPageNum; }
    CString GetDestination() const { return mDestination; }
    // Through single precision; -32768.0 when no zoom is set.
    double GetZoom() const;
    int32_t GetFitType() const { return GetFitTypeIndex(mFitType, mZoom); }

private:
    void ResetDecoded();
    // The creators' error frame: keeps the host's text of the error.
    template <typename Calls>
    bool Creating(Calls&& calls);
    // A creator's input: a document, and a text that is not empty once
    // its leading spaces are removed.
    bool TakesText(CString& text) const;
    // A new "GoToR" in the document with its /F and /D.
    void NewGoToR(const host::CosObj& fileSpec, const host::CosObj& dest);
    // The named creators' second step: /D becomes the name.
    bool PutNamedDestination(const CString& name);
    // The coordinates and zoom that follow the fit name in a "GoToR" by
    // path text.
    void AppendFitParameters(const host::CosObj& array, const host::CosDoc& doc) const;

    host::PDAction mAction;
    host::PDDoc mPDDoc;
    host::ASAtom mFitType = host::NullAtom;
    host::ASFixed mZoom = kNoZoom;
    host::ASFixedRect mDestRect{};
    int32_t mPageNum = 0;
    CString mDestination;
    bool mIsNamedDest = false;
    CString mNamedDest;
    char mErrorString[kErrorStringSize] = {};
};
