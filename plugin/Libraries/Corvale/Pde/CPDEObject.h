// The base of the page-content wrappers: one host content object and the
// rule by which the wrapper gives back its reference.
//
// A wrapper built with the hold flag set takes one reference and drops it
// when destroyed, unless told not to by SetDontReleaseOnDestruct; built
// with the flag clear it leaves the object's count as it found it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "host/pde.h"

// The owner under which the plug-in keeps its tags on content objects.
extern const int32_t gExtensionID;

class CPDEObject {
public:
    // No object, hold flag 1.
    CPDEObject();
    CPDEObject(host::PDEObject object, unsigned char hold);
    virtual ~CPDEObject();
    CPDEObject(const CPDEObject&) = delete;
    CPDEObject& operator=(const CPDEObject&) = delete;

    virtual void SetDontReleaseOnDestruct(unsigned char dontRelease);
    virtual void Acquire();
    virtual void Release();
    virtual int32_t GetType();
    virtual void AddTag(unsigned int tag, void* data);
    virtual void RemoveTag(unsigned int tag);
    virtual void* GetTag(unsigned int tag);
    // The host's description of the object, `level` deep, a line at a time
    // into `file` (a FILE*), or one note alert per line without one.
    virtual void Dump(long level, void* file);

    host::PDEObject GetPDEObject() const { return mObject; }
    operator host::PDEObject() const { return mObject; }

protected:
    // Stores the object and the flag; takes a reference when the flag is 1.
    void SetPDEObject(host::PDEObject object, unsigned char hold);
    // Replaces the held object without giving anything back.
    void OverwritePDEObject(host::PDEObject object) { mObject = object; }

private:
    static void DumpProc(host::PDEObject object, const char* line, void* file);

    host::PDEObject mObject = nullptr;
    unsigned char mHold = 1;
    unsigned char mDontRelease = 0;
};
