/*
 * Wraps a host cabinet pointer with an ownership flag: only a cabinet made by the default
 * constructor is deleted, and copies and assignments always borrow. File and document storage go
 * through the free functions of CabinetFiles.
 */
#include "Libraries/Corvale/Acrobat/CAcroASCab.h"

#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"

CAcroASCab::CAcroASCab() : mCabinet(new host::ASCab), mOwned(true) {}

CAcroASCab::CAcroASCab(host::ASCabinet cabinet) : mCabinet(cabinet), mOwned(false) {}

CAcroASCab::CAcroASCab(const CAcroASCab& other) : mCabinet(other.mCabinet), mOwned(false) {}

CAcroASCab::~CAcroASCab()
{
    if (mOwned)
        delete mCabinet;
}

CAcroASCab& CAcroASCab::operator=(const CAcroASCab& other)
{
    mCabinet = other.mCabinet;
    mOwned = false;
    return *this;
}

const char* CAcroASCab::GetString(const char* key) const { return mCabinet ? mCabinet->getString(key) : nullptr; }

void CAcroASCab::PutString(const char* key, const char* value)
{
    if (!mCabinet)
        return;
    // Removing first lets a string replace an entry of another kind under the same key; a null
    // value is stored as empty text.
    mCabinet->remove(key);
    mCabinet->putString(key, value ? value : "");
}

bool CAcroASCab::SaveToFile(TFileSpecifier& file) { return SaveAsCabToFile(mCabinet, file); }

bool CAcroASCab::LoadFromFile(TFileSpecifier& file) { return LoadAsCabFromFile(mCabinet, file); }

bool CAcroASCab::ASCabPutPDF(const char* key, host::PDDoc doc) { return ::ASCabPutPDF(mCabinet, key, doc); }

host::PDDoc CAcroASCab::ASCabGetPDF(const char* key, TFileSpecifier& file, host::PDDoc)
{
    host::PDDoc doc = ::ASCabGetPDF(mCabinet, key, file);
    // The open document no longer needs the file.
    DeleteTempFile(file);
    return doc;
}
