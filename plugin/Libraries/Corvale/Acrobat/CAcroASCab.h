// A host cabinet that the wrapper owns (made by it) or borrows.
#pragma once

#include "Platform/TFileSpecifier.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CAcroASCab {
public:
    // A new empty cabinet, destroyed with the wrapper.
    CAcroASCab();
    // Borrows the cabinet (null allowed); never destroys it.
    CAcroASCab(host::ASCabinet cabinet);
    // A copy borrows: a cabinet never gets two owners.
    CAcroASCab(const CAcroASCab& other);
    virtual ~CAcroASCab();

    // Takes the other's cabinet as a borrowed one. The cabinet held before is
    // neither destroyed nor kept.
    CAcroASCab& operator=(const CAcroASCab& other);
    operator host::ASCabinet() const { return mCabinet; }

    // The cabinet's own text (valid while the entry lives), or null.
    const char* GetString(const char* key) const;
    // Replaces any entry under the key, of whatever kind, with a copy of value.
    void PutString(const char* key, const char* value);

    bool SaveToFile(TFileSpecifier& file);
    bool LoadFromFile(TFileSpecifier& file);
    bool ASCabPutPDF(const char* key, host::PDDoc doc);
    // As the free function, but the temporary file is gone as soon as the
    // document is open (the document stays usable); `file` still names it.
    // The third argument is not used.
    host::PDDoc ASCabGetPDF(const char* key, TFileSpecifier& file, host::PDDoc doc = {});

private:
    host::ASCabinet mCabinet;
    bool mOwned;
};
