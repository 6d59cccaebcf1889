// Where one contents entry's link goes. Every item of a contents tree
// carries one, created with new, under item data role kTocDataRole; the
// holder of the tree deletes them (UTocUtils::ReleasePayloads) before the
// tree goes.
#pragma once

#include <cstdint>

#include "Platform/CString.h"
#include "host/fixed.h"

class CTocData {
public:
    // What the entry's link does.
    enum EActionKind : int32_t {
        kNone = 0,
        kPageHere = 1,      // a page of the document that receives the contents
        kPageElsewhere = 2, // a page of the PDF file mTarget
        kOpenFile = 3,
        kWebLink = 4,
    };

    int32_t mActionKind = kNone;
    CString mTarget;
    host::ASFixedRect mDestRect{};
    bool mIsNamedDest = false;
    int32_t mPageNum = 0;
    float mZoom = 100.0f;
    CString mNamedDest;
    int32_t mFitType = 0;
};
