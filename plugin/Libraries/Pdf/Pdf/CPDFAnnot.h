// One annotation of a page. The wrapper never owns its annotation: dropping
// it leaves the annotation in its document. Wrappers are copied freely.
//
// Only SetAction and GetAction catch host errors; every other operation
// lets them reach the caller, who wraps its calls in its own error frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/actions.h"
#include "host/annotations.h"
#include "host/color.h"
#include "host/cos.h"
#include "host/pd.h"

class CPDFAnnot {
public:
    // The annotation flag that locks it against moving and resizing.
    static constexpr uint32_t kLockedFlag = host::annotflags::Locked;
    // The rectangle a new annotation starts with, in raw fixed-point units
    // (not points): its creator sets the real one.
    static constexpr host::ASFixedRect kNewAnnotRect{0, 0, 10, 10};
    static constexpr size_t kErrorStringSize = 256;

    explicit CPDFAnnot(const host::CosObj& annot);
    explicit CPDFAnnot(const host::PDAnnot& annot);
    // A new annotation of `subtype` for the page, not yet in its list.
    CPDFAnnot(const host::PDPage& page, host::ASAtom subtype);

    operator host::CosObj() const { return mAnnot.cosObj(); }
    operator host::PDAnnot() const { return mAnnot; }

    bool IsValidAnnot() const;
    host::ASAtom GetSubType() const;
    host::ASFixedRect GetBBox() const;
    void SetBBox(const host::ASFixedRect& rect);
    void SetColor(const host::PDColorValue& color);
    bool GetLocked() const;
    // Writes the flags only when the lock changes; every other flag stays.
    void SetLocked(bool lock);
    // The /A dictionary; else, for a link, the link's action; else (and on
    // a host error) the null action.
    host::PDAction GetAction() const;
    // False on a host error.
    bool SetAction(const host::PDAction& action);

protected:
    // Runs host calls that answer true; a host error answers false and
    // keeps the host's text of it for whoever debugs.
    template <typename Calls>
    bool RecordingErrors(Calls&& calls)
    {
        try {
            return calls();
        } catch (const host::HostError& error) {
            RecordError(error);
            return false;
        }
    }
    void RecordError(const host::HostError& error);

    host::PDAnnot mAnnot;
    char mErrorString[kErrorStringSize] = {};
};
