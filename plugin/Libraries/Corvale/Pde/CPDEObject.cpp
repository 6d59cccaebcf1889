/*
 * Implements the reference rule of the content-object wrappers and the host calls common to them
 * all. SetPDEObject takes a reference when the hold flag is 1. The destructor gives that reference
 * back under the same flag unless SetDontReleaseOnDestruct was set. Tags are attached under the
 * plug-in's own owner id, and Dump routes the host's description line by line through DumpProc.
 */
#include "Libraries/Corvale/Pde/CPDEObject.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/view_alerts.h"
#include "host/core.h"

const int32_t gExtensionID = 0x4F525644; // "ORVD"

CPDEObject::CPDEObject() = default;

CPDEObject::CPDEObject(host::PDEObject object, unsigned char hold) { SetPDEObject(object, hold); }

CPDEObject::~CPDEObject()
{
    // A wrapper with hold 0 never took a reference, so it gives none back.
    if (mDontRelease == 0 && mHold == 1)
        host::releaseInDestructor([this] { Release(); });
}

void CPDEObject::SetPDEObject(host::PDEObject object, unsigned char hold)
{
    // Any object held before is not released here.
    mObject = object;
    mHold = hold;
    if (hold == 1)
        Acquire();
}

void CPDEObject::SetDontReleaseOnDestruct(unsigned char dontRelease) { mDontRelease = dontRelease; }

void CPDEObject::Acquire()
{
    // A wrapper with no object does nothing, so default-built wrappers are destroyed without a
    // host call.
    if (!mObject)
        return;
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdeAcquire(mObject);
}

void CPDEObject::Release()
{
    if (!mObject)
        return;
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    host::pdeRelease(mObject);
}

int32_t CPDEObject::GetType()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeGetType(mObject);
}

void CPDEObject::AddTag(unsigned int tag, void* data)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // Tags are keyed by gExtensionID and `tag`, so the same tag number under another owner is a
    // separate entry.
    host::pdeAddTag(mObject, gExtensionID, tag, data);
}

void CPDEObject::RemoveTag(unsigned int tag)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdeRemoveTag(mObject, gExtensionID, tag);
}

void* CPDEObject::GetTag(unsigned int tag)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeGetTag(mObject, gExtensionID, tag);
}

void CPDEObject::Dump(long level, void* file)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    // The host calls back once per line, and the lambda carries `file` through to DumpProc.
    host::pdeDump(mObject, static_cast<int>(level),
                  [&](const std::string& line) { DumpProc(mObject, line.c_str(), file); });
}

void CPDEObject::DumpProc(host::PDEObject, const char* line, void* file)
{
    if (file) {
        std::fputs(line, static_cast<std::FILE*>(file));
        std::fputc('\n', static_cast<std::FILE*>(file));
    } else {
        host::alertNote(line);
    }
}
